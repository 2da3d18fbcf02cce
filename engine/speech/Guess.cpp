// Letter-to-sound rules for words the dictionary lacks: the first rule whose
// letters match at the current position wins, a doubled consonant letter
// sounds once and a final e after two or more letters is silent.

#include "engine/speech/Lexicon.h"

#include <cstring>

namespace Swashels::speech
{
namespace
{
struct Rule
{
    const char* letters;
    const char* phones;
};

// Longer spellings first so that "tion" wins over "t".
const Rule rules[53] = {
    { "tion", "SH AX0 N" }, { "sion", "ZH AX0 N" }, { "ough", "AO1" }, { "igh", "AY1" },
    { "tch", "CH" }, { "ch", "CH" }, { "sh", "SH" }, { "th", "TH" }, { "ph", "F" },
    { "ng", "NG" }, { "ck", "K" }, { "qu", "K W" }, { "wh", "W" },
    { "ee", "IY1" }, { "ea", "IY1" }, { "oo", "UW1" }, { "ou", "AW1" }, { "ow", "OW1" },
    { "ai", "EY1" }, { "ay", "EY1" }, { "oi", "OY1" }, { "oy", "OY1" },
    { "er", "ER0" }, { "ar", "AA1 R" }, { "or", "AO1 R" }, { "ir", "ER1" }, { "ur", "ER1" },
    { "a", "AE1" }, { "b", "B" }, { "c", "K" }, { "d", "D" }, { "e", "EH1" }, { "f", "F" },
    { "g", "G" }, { "h", "HH" }, { "i", "IH1" }, { "j", "JH" }, { "k", "K" }, { "l", "L" },
    { "m", "M" }, { "n", "N" }, { "o", "AA1" }, { "p", "P" }, { "q", "K" }, { "r", "R" },
    { "s", "S" }, { "t", "T" }, { "u", "AH1" }, { "v", "V" }, { "w", "W" }, { "x", "K S" },
    { "y", "IY0" }, { "z", "Z" },
};

const Rule* matchAt (const std::string& word, std::size_t pos)
{
    for (const auto& rule : rules)
    {
        const auto k = std::strlen (rule.letters);
        if (k <= word.size() - pos && word.compare (pos, k, rule.letters) == 0)
            return &rule;
    }
    return nullptr;
}

bool isVowelLetter (char c)
{
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
}
} // namespace

std::string Lexicon::guess (const std::string& word)
{
    const auto length = word.size();
    const bool silentE = length >= 3 && word.back() == 'e';

    std::string result;
    std::size_t pos = 0;
    while (pos < length)
    {
        if (silentE && pos == length - 1)
            break;

        const auto* rule = matchAt (word, pos);
        if (rule == nullptr)
        {
            ++pos;
            continue;
        }

        const bool oneLetter = rule->letters[1] == '\0';
        if (oneLetter && pos > 0 && word[pos - 1] == word[pos] && ! isVowelLetter (word[pos]))
        {
            ++pos;
            continue;
        }

        if (! result.empty())
            result += ' ';
        result += rule->phones;
        pos += std::strlen (rule->letters);
    }
    return result;
}
} // namespace Swashels::speech

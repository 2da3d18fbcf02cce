// Cuts a word's pronunciation into syllables, one per vowel, and maps each
// onto the word's characters: a cut falls at the proportional position,
// moved onto a nearby consonant letter when the syllable opens with one.

#include "engine/Field.h"

#include "engine/speech/Phones.h"
#include "engine/speech/SpokenLetters.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Swashels
{
namespace
{
bool isNucleus (const speech::Token& token)
{
    return token.phone != nullptr && token.phone->kind <= 1;
}

const char* nameOf (const speech::Token& token)
{
    return token.phone != nullptr ? token.phone->name : "";
}

bool isOneOf (const char* name, std::initializer_list<const char*> names)
{
    for (const auto* n : names)
        if (std::strcmp (name, n) == 0)
            return true;
    return false;
}

// Two consonants that may open a syllable together: "pl", "tr", "sp", "sn"...
bool isOnset (const char* x, const char* y)
{
    if (isOneOf (y, { "L", "R", "W", "Y" }) && ! isOneOf (x, { "L", "R", "W", "Y", "M", "N", "NG" }))
        return true;
    return std::strcmp (x, "S") == 0 && isOneOf (y, { "P", "T", "K", "M", "N" });
}

// Characters outside the word have no spelling, so a cut never looks at the
// next word or past the text.
bool spellsConsonant (const std::u32string& chars, int index, int end)
{
    if (index >= end)
        return true;
    const auto spelling = speech::spokenLetters (chars[(size_t) index]);
    return spelling.empty() || std::strchr ("aeiouy", spelling[0]) == nullptr;
}
} // namespace

void Field::addSyllables (Text& text, const std::vector<speech::Token>& word, int first, int end)
{
    const int count = (int) word.size();
    if (count == 0)
        return;

    // Token starts: a single consonant between two vowels opens the second
    // syllable, as do two that form an onset; otherwise all but one of them.
    std::vector<int> tokenStarts { 0 };
    int previous = -1;
    for (int b = 0; b < count; ++b)
    {
        if (! isNucleus (word[(size_t) b]))
            continue;
        if (previous >= 0)
        {
            const int between = b - previous - 1;
            int t = between;
            if (between >= 2)
                t = isOnset (nameOf (word[(size_t) b - 2]), nameOf (word[(size_t) b - 1])) ? 2 : between - 1;
            tokenStarts.push_back (b - t);
        }
        previous = b;
    }

    // Character starts.
    const int length = end - first;
    std::vector<int> charStarts { first };
    for (size_t k = 1; k < tokenStarts.size(); ++k)
    {
        const int s = tokenStarts[k];
        const int g = first + (int) std::lround ((double) s / (double) count * (double) length);
        const int previousStart = charStarts.back();

        int pos = g;
        if (! isNucleus (word[(size_t) s]) && ! spellsConsonant (text.chars, g, end))
        {
            for (int offset = 1; offset <= 3; ++offset)
            {
                if (g - offset > previousStart && spellsConsonant (text.chars, g - offset, end))
                {
                    pos = g - offset;
                    break;
                }
                if (g + offset < end && spellsConsonant (text.chars, g + offset, end))
                {
                    pos = g + offset;
                    break;
                }
            }
        }

        int start = pos <= previousStart ? previousStart + 1
                                         : std::min (pos, std::max (end - 1, previousStart + 1));
        // More syllables than characters: the rest start at the word's end.
        charStarts.push_back (std::min (start, end));
    }
    charStarts.push_back (end);

    for (size_t k = 0; k < tokenStarts.size(); ++k)
    {
        const int from = tokenStarts[k];
        const int to = k + 1 < tokenStarts.size() ? tokenStarts[k + 1] : count;
        if (to <= from)
            continue;

        Text::Syllable syllable;
        syllable.tokens.assign (word.begin() + from, word.begin() + to);
        syllable.tokens.back().boundary = true;
        syllable.begin = charStarts[k];
        syllable.end = std::max (charStarts[k], charStarts[k + 1]);
        text.syllables.push_back (std::move (syllable));
    }
}
} // namespace Swashels

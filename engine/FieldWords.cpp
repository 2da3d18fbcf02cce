// The word stage of Field::makeText: splits the text into words (runs of
// letters of any alphabet the robot can spell, joined by inner apostrophes;
// every digit a word of its own), pronounces each word and cuts it into
// syllables; and lists the characters that are the robot's Letters and
// Babble units.

#include "engine/Field.h"

#include "engine/speech/LetterName.h"
#include "engine/speech/Lexicon.h"
#include "engine/speech/Parse.h"
#include "engine/speech/SpokenLetters.h"

namespace Swashels
{
namespace
{
bool isApostrophe (char32_t c)
{
    return c == U'\'' || c == U'\u2019';
}

bool isDigit (char32_t c)
{
    return c >= U'0' && c <= U'9';
}
} // namespace

void Field::addWords (Text& text) const
{
    const auto& chars = text.chars;
    const int len = (int) chars.size();
    const auto& lexicon = speech::sharedLexicon();

    // A pronunciation costs a hash lookup at best and the spelling of a
    // character a call, so each character is spelled once.
    std::vector<std::string> spellings ((size_t) len);
    for (int i = 0; i < len; ++i)
        if (! isDigit (chars[(size_t) i]))
            spellings[(size_t) i] = speech::spokenLetters (chars[(size_t) i]);

    for (int k = 0; k < len; ++k)
    {
        if (isDigit (chars[(size_t) k]) || ! spellings[(size_t) k].empty())
            text.letterUnits.push_back (k);
        if (chars[(size_t) k] != U' ')
            text.babbleUnits.push_back (k);
    }

    std::string word;
    int i = 0;
    while (i < len)
    {
        const auto c = chars[(size_t) i];
        const int number = (int) text.words.size();

        if (isDigit (c))
        {
            text.wordOf[(size_t) i] = number;
            text.wordStart[(size_t) i] = 1;
            text.words.push_back (speech::parse (speech::letterName (c)));
            text.wordLength.push_back (1);
            addSyllables (text, text.words.back(), i, i + 1);
            ++i;
            continue;
        }

        if (spellings[(size_t) i].empty())
        {
            ++i;
            continue;
        }

        // An apostrophe belongs to the word only between two spelled
        // characters ("don't", "rock'n'roll"); otherwise it ends it.
        word.clear();
        bool hasLowerAscii = false;
        int end = i;
        while (end < len)
        {
            const auto e = chars[(size_t) end];
            if (! spellings[(size_t) end].empty())
            {
                word += spellings[(size_t) end];
                hasLowerAscii = hasLowerAscii || (e >= U'a' && e <= U'z');
            }
            else if (isApostrophe (e) && end + 1 < len && ! spellings[(size_t) end + 1].empty())
            {
                word += '\'';
            }
            else
            {
                break;
            }
            ++end;
        }

        const int n = end - i;
        for (int k = i; k < end; ++k)
            text.wordOf[(size_t) k] = number;
        text.wordStart[(size_t) i] = 1;

        const bool acronym = ! hasLowerAscii && n >= 2;
        text.words.push_back (speech::parse (lexicon.pronounceWord (word, acronym)));
        text.wordLength.push_back (n);
        addSyllables (text, text.words.back(), i, end);
        i = end;
    }
}
} // namespace Swashels

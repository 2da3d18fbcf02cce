// Syllable cuts: where a word's pronunciation is split and which characters
// each syllable covers.

#include "PhoneText.h"

#include "engine/Field.h"
#include "engine/speech/LoadWords.h"
#include "engine/speech/Parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Swashels::Field;
using namespace Swashels::speech;
using testsupport::phoneText;

namespace
{
// Each syllable as "begin-end:phones".
std::vector<std::string> syllablesOf (const Field::Text& text)
{
    std::vector<std::string> result;
    for (const auto& s : text.syllables)
        result.push_back (std::to_string (s.begin) + "-" + std::to_string (s.end) + ":" + phoneText (s.tokens));
    return result;
}

class Syllables : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        loadWords();
        field = std::make_unique<Field>();
    }
    static void TearDownTestSuite() { field.reset(); }

    static inline std::unique_ptr<Field> field;
};
} // namespace

TEST_F (Syllables, wordsAreCutBeforeTheirConsonantOnsets)
{
    struct Case
    {
        std::u32string text;
        std::vector<std::string> syllables;
    };
    const Case cases[] = {
        { U"stone", { "0-5:S T OW1 N" } },
        { U"river", { "0-2:R IH1", "2-5:V ER0" } },                      // one consonant opens the next
        { U"over", { "0-1:OW1", "1-4:V ER0" } },
        { U"every", { "0-1:EH1", "1-4:V ER0", "4-5:IY0" } },              // a vowel after a vowel
        { U"remembers", { "0-2:R IH0", "2-5:M EH1 M", "5-9:B ER0 Z" } },  // m b is no onset
        { U"window", { "0-3:W IH1 N", "3-6:D OW0" } },                    // moved back onto the d
        { U"apply", { "0-1:AX0", "1-5:P L AY1" } },                        // p l is an onset
        { U"restore", { "0-2:R IH0", "2-7:S T AO1 R" } },                 // so is s t
        { U"7", { "0-1:S EH1", "1-1:V AX0 N" } },                          // empty range at the digit's end
        { U"a 7", { "0-1:AX0", "2-3:S EH1", "3-3:V AX0 N" } },
    };
    for (const auto& c : cases)
    {
        const auto text = field->makeText (c.text);
        EXPECT_EQ (syllablesOf (*text), c.syllables) << std::string (c.text.begin(), c.text.end());
    }
}

TEST_F (Syllables, shortWordsNeverSpillIntoTheNextWordOrPastTheText)
{
    // "w" is "D AH1 B AX0 L Y UW0": three syllables on one letter.
    const std::vector<std::string> alone { "0-1:D AH1", "1-1:B AX0 L", "1-1:Y UW0" };
    EXPECT_EQ (syllablesOf (*field->makeText (U"w")), alone);

    const auto followed = field->makeText (U"w ab");
    const auto all = syllablesOf (*followed);
    ASSERT_GE (all.size(), 3u);
    EXPECT_EQ (std::vector<std::string> (all.begin(), all.begin() + 3), alone);

    for (const auto& s : followed->syllables)
        EXPECT_LE (s.begin, s.end);
}

TEST_F (Syllables, eachSyllableEndsOnABoundaryAndTheWordKeepsItsTokens)
{
    const auto text = field->makeText (U"remembers");
    for (const auto& s : text->syllables)
    {
        ASSERT_FALSE (s.tokens.empty());
        EXPECT_TRUE (s.tokens.back().boundary);
        for (size_t i = 0; i + 1 < s.tokens.size(); ++i)
            EXPECT_FALSE (s.tokens[i].boundary);
    }

    // The word's own tokens are marked only at their end, as parsed.
    const auto& word = text->words[0];
    for (size_t i = 0; i + 1 < word.size(); ++i)
        EXPECT_FALSE (word[i].boundary) << i;
    EXPECT_TRUE (word.back().boundary);
}

TEST (AddSyllables, cutsMapOntoCharacters)
{
    struct Case
    {
        const char32_t* chars;
        const char* phones;
        int first, end;
        std::vector<std::string> syllables;
    };
    const Case cases[] = {
        // Proportional position 1 is a vowel letter: the nearest consonant
        // letter after it is taken, since none lies before it.
        { U"eeab", "IY1 B AA1", 0, 4, { "0-3:IY1", "3-4:B AA1" } },
        // No consonant letter within three: the proportional position.
        { U"eeee", "IY1 B IY1", 0, 4, { "0-1:IY1", "1-4:B IY1" } },
        // A syllable starting on a vowel ignores the letters.
        { U"bbbb", "IY1 IY1", 0, 4, { "0-2:IY1", "2-4:IY1" } },
        // A start at the word's end moves back to its last character.
        { U"ab", "B B B AA1 AA1", 0, 2, { "0-1:B B B AA1", "1-2:AA1" } },
        // A word inside a text: positions count from its first character.
        { U"xx over", "OW1 V ER0", 3, 7, { "3-4:OW1", "4-7:V ER0" } },
        // Nothing to say, nothing to cut.
        { U"abc", "", 0, 3, {} },
        // More syllables than characters: the rest sit at the word's end.
        { U"ae", "AA1 AA1 AA1 AA1", 0, 1, { "0-1:AA1", "1-1:AA1", "1-1:AA1", "1-1:AA1" } },
    };
    for (const auto& c : cases)
    {
        Field::Text text;
        text.chars = c.chars;
        Field::addSyllables (text, parse (c.phones), c.first, c.end);
        EXPECT_EQ (syllablesOf (text), c.syllables) << c.phones;
    }
}

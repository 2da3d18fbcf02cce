// The word stage of a text model: how the text splits into words and how
// each word is pronounced, across apostrophes, digits, capitals and the
// Greek and Cyrillic alphabets.

#include "PhoneText.h"

#include "engine/Field.h"
#include "engine/speech/Lexicon.h"
#include "engine/speech/LoadWords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Swashels::Field;
using namespace Swashels::speech;
using testsupport::phoneText;

namespace
{
// The fixture shares one Field among all tests of the suite. The word list is loaded before the
// Field is made, and the Field is released once the suite ends.
class WordStage : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        loadWords();
        field = std::make_unique<Field>();
    }
    static void TearDownTestSuite() { field.reset(); }

    static std::unique_ptr<Field::Text> make (const std::u32string& text) { return field->makeText (text); }

    // Each word as "first+length:phones".
    static std::vector<std::string> wordsOf (const Field::Text& text)
    {
        std::vector<std::string> result;
        for (size_t i = 0; i < text.chars.size(); ++i)
            if (text.wordStart[i] != 0)
            {
                const auto number = (size_t) text.wordOf[i];
                result.push_back (std::to_string (i) + "+" + std::to_string (text.wordLength[number]) + ":"
                                  + phoneText (text.words[number]));
            }
        return result;
    }

    static inline std::unique_ptr<Field> field;
};
} // namespace

TEST_F (WordStage, splitsTextIntoPronouncedWords)
{
    struct Case
    {
        std::u32string text;
        std::vector<std::string> words;
    };
    // Positions and lengths count input characters, so leading punctuation shifts them.
    // All-capital words without vowels are spelled letter by letter, while a pronounceable capital
    // word reads like its lower-case form.
    const Case cases[] = {
        { U"the river", { "0+3:DH AX0", "4+5:R IH1 V ER0" } },
        { U"Rock'n'roll", { "0+11:R AA1 K AX0 N R OW1 L" } },
        { U"don't!", { "0+5:D OW1 N T" } },
        { U"don\u2019t", { "0+5:D OW1 N T" } },      // a typographic apostrophe too
        { U"'twas", { "1+4:T W AH1 Z" } },            // the word starts at the t
        { U"dogs' bone", { "0+4:D AA1 G Z", "6+4:B OW1 N" } }, // a trailing apostrophe ends it
        { U"it'7", { "0+2:IH1 T", "3+1:S EH1 V AX0 N" } },      // so does one before a digit
        { U"rock''n", { "0+4:R AA1 K", "6+1:EH1 N" } },        // and one before another
        { U"abc123", { "0+3:EY1 B IY2 S IY2", "3+1:W AH1 N", "4+1:T UW1", "5+1:TH R IY1" } },
        { U"hello, and", { "0+5:HH EH0 L OW1", "7+3:AE0 N D" } },
        { U"BCDF DVD", { "0+4:B IY1 S IY1 D IY1 EH1 F", "5+3:D IY2 V IY2 D IY1" } },
        { U"FLUBBER flubber", { "0+7:F L AH1 B ER0", "8+7:F L AH1 B ER0" } },
        { U"B", { "0+1:B IY1" } }, // one capital letter is a word, not an acronym
        { U"soooo hmmmm", { "0+5:S OW1", "6+5:HH M" } },
        { U"xyzzye", { "0+6:K S IY0 Z IY0" } },
        { U"... !?", {} },
    };
    for (const auto& c : cases)
    {
        const auto text = make (c.text);
        // The u32string is narrowed one character at a time only to label a failing case.
        EXPECT_EQ (wordsOf (*text), c.words) << std::string (c.text.begin(), c.text.end());
    }
}

TEST_F (WordStage, everyCharacterOfAWordCarriesItsNumber)
{
    const auto text = make (U"'twas ab1 don't!");
    // Index 0 is the leading apostrophe and 5, 9 and 15 are space, space and '!'. These belong to
    // no word, while the apostrophe in "don't" at 13 carries word 3. The digit at 8 is a word
    // apart from "ab".
    const std::vector<int> wordOf { -1, 0, 0, 0, 0, -1, 1, 1, 2, -1, 3, 3, 3, 3, 3, -1 };
    const std::vector<unsigned char> wordStart { 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0 };
    EXPECT_EQ (text->wordOf, wordOf);
    EXPECT_EQ (text->wordStart, wordStart);
    EXPECT_EQ (text->wordLength, (std::vector<int> { 4, 2, 1, 5 }));
    EXPECT_EQ (text->words.size(), 4u);
}

TEST_F (WordStage, greekAndCyrillicWordsAreSpelledInLatinLettersFirst)
{
    const auto& lexicon = sharedLexicon();
    struct Case
    {
        std::u32string text;
        std::string latin;
        int length;
    };
    const Case cases[] = {
        { U"\u041c\u043e\u0441\u043a\u0432\u0430", "moskva", 6 },                // Москва
        { U"\u0429\u0438", "shchi", 2 },                                           // Щи
        { U"\u0401\u0436", "yozh", 2 },                                            // Ёж
        { U"\u03b1\u03b8\u03b7\u03bd\u03b1", "athina", 5 },                        // αθηνα
        { U"\u03a8\u03a5\u03a7\u0397", "psichi", 4 },                               // ΨΥΧΗ
        { U"\u0434\u0440\u0443\u0433", "drug", 4 },                                  // друг
    };
    for (const auto& c : cases)
    {
        const auto text = make (c.text);
        // The expected length counts the original characters, not the Latin letters: "Щи" is 2
        // although it spells "shchi".
        ASSERT_EQ (text->words.size(), 1u) << c.latin;
        EXPECT_EQ (text->wordLength[0], c.length) << c.latin;
        // No lower-case ASCII letter: these words carry the acronym flag.
        EXPECT_EQ (phoneText (text->words[0]), lexicon.pronounceWord (c.latin, c.length >= 2)) << c.latin;
        EXPECT_FALSE (text->words[0].empty()) << c.latin;
    }

    // The hard and soft signs have no spelling and so split a word.
    const auto split = make (U"\u043e\u0431\u044a\u0435\u043c"); // объем
    // In "объем" the hard sign at index 2 belongs to no word, which leaves "об" and "ем", two
    // characters each.
    EXPECT_EQ (split->wordLength, (std::vector<int> { 2, 2 }));
    EXPECT_EQ (split->wordOf[2], -1);
}

TEST_F (WordStage, lettersWithDiacriticsFoldToTheirBaseLetters)
{
    const auto text = make (U"caf\u00e9 na\u00efve");
    ASSERT_EQ (text->words.size(), 2u);
    // The folded text must match the dictionary entry of the plain spelling exactly.
    EXPECT_EQ (phoneText (text->words[0]), sharedLexicon().find ("cafe"));
    EXPECT_EQ (phoneText (text->words[1]), sharedLexicon().find ("naive"));
}

TEST_F (WordStage, digitsAreWordsOfTheirOwn)
{
    const char* const names[] = { "Z IH1 R OW0", "W AH1 N",  "T UW1",         "TH R IY1", "F AO1 R",
                                  "F AY1 V",     "S IH1 K S", "S EH1 V AX0 N", "EY1 T",    "N AY1 N" };
    // Adjacent digits are never joined into a number; each digit is a word of its own, so word d
    // sits at character d.
    const auto text = make (U"0123456789");
    ASSERT_EQ (text->words.size(), 10u);
    for (int d = 0; d < 10; ++d)
    {
        EXPECT_EQ (phoneText (text->words[(size_t) d]), names[d]) << d;
        EXPECT_EQ (text->wordLength[(size_t) d], 1);
        EXPECT_EQ (text->wordOf[(size_t) d], d);
        EXPECT_EQ (text->wordStart[(size_t) d], 1);
    }
}

TEST_F (WordStage, longTextsSplitWithoutLimit)
{
    std::u32string long_;
    for (int i = 0; i < 400; ++i)
        long_ += U"stone ";
    const auto text = make (long_);
    EXPECT_EQ (text->words.size(), 400u);
    EXPECT_EQ (text->syllables.size(), 400u);
    // `wordOf` has one entry per character, here 2400, including the spaces. Each "stone" adds one
    // word and one syllable.
    EXPECT_EQ (text->wordOf.size(), long_.size());
}

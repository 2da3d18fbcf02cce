// The dictionary as loaded, the phone-string parser, letter names and the
// pronunciation chain with its fallbacks.

#include "PhoneText.h"

#include "engine/speech/LetterName.h"
#include "engine/speech/Lexicon.h"
#include "engine/speech/LoadWords.h"
#include "engine/speech/Parse.h"
#include "engine/speech/Phones.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <unordered_map>

using namespace Swashels::speech;
using testsupport::phoneText;

namespace
{
class Pronunciation : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { loadWords(); }
    const Lexicon& lexicon = sharedLexicon();
};
} // namespace

TEST_F (Pronunciation, loadedDictionaryHoldsTheWholeFirstEntryOfEachWord)
{
    EXPECT_GT (lexicon.size(), 120000u);
    EXPECT_EQ (lexicon.find ("river"), "R IH1 V ER0");
    EXPECT_EQ (lexicon.find ("zywicki"), "Z IH0 W IH1 K IY0"); // the last line
    EXPECT_EQ (lexicon.find ("'bout"), "B AW1 T");              // the first line
}

TEST_F (Pronunciation, loadingSkipsAlternatesCommentsAndStoresAh0AsAx0)
{
    EXPECT_EQ (lexicon.find ("a"), "AX0");
    EXPECT_EQ (lexicon.find ("a(2)"), "");
    EXPECT_EQ (lexicon.find ("aalborg"), "AO1 L B AO0 R G"); // "# place, danish" dropped
    EXPECT_EQ (lexicon.find ("'cause"), "K AX0 Z");
    EXPECT_EQ (lexicon.find ("but"), "B AH1 T"); // only the unstressed AH0 becomes AX0
    EXPECT_EQ (lexicon.find ("hello"), "HH AX0 L OW1");     // the dictionary's own first entry
}

TEST_F (Pronunciation, loadingTwiceChangesNothing)
{
    const auto before = lexicon.size();
    loadWords();
    EXPECT_EQ (lexicon.size(), before);
}

TEST (LexiconMap, answersLikeAPlainMapAndKeepsTheFirstEntry)
{
    Lexicon lexicon;
    std::unordered_map<std::string, std::string> reference;
    std::mt19937 random (7);

    // Far more entries than the initial capacity, so the table rehashes.
    for (int i = 0; i < 20000; ++i)
    {
        std::string word, phones;
        const int length = 1 + (int) (random() % 8);
        for (int k = 0; k < length; ++k)
            word += (char) ('a' + random() % 4);
        phones = "P" + std::to_string (i);
        EXPECT_EQ (lexicon.insert (word, phones), reference.emplace (word, phones).second);
    }

    EXPECT_EQ (lexicon.size(), reference.size());
    for (const auto& [word, phones] : reference)
        EXPECT_EQ (lexicon.find (word), phones) << word;
    EXPECT_EQ (lexicon.find ("abcdabcdx"), "");
    EXPECT_EQ (lexicon.find ("e"), "");
    EXPECT_EQ (lexicon.find (""), "");
}

TEST (LexiconMap, emptyLexiconFindsNothing)
{
    Lexicon lexicon;
    EXPECT_EQ (lexicon.find ("a"), "");
    EXPECT_EQ (lexicon.pronounceWord ("bcdf", true), "B IY1 S IY1 D IY1 EH1 F");
    EXPECT_EQ (lexicon.pronounceWord ("flubber", false), "F L AH1 B ER0");
}

TEST (Parse, namesStressesAndBreaks)
{
    struct Case
    {
        const char* phones;
        const char* expected;
    };
    const Case cases[] = {
        { "HH EH0 L OW1", "HH EH0 L OW1" },
        { "hh  eh0   l ow1", "HH EH0 L OW1" }, // lower case, runs of spaces
        { "S EH1 V AX0 N", "S EH1 V AX0 N" },
        { "AY1, S IY1. OW1", "AY1 , S IY1 . OW1" },
        { "K AE1 T|D AO1 G", "K AE1 T D AO1 G" },
        { "B QQ2 IY1 XYZ", "B IY1" }, // unknown names are dropped
        { "", "" },
        { " , ", "," },
    };
    for (const auto& c : cases)
        EXPECT_EQ (phoneText (parse (c.phones)), c.expected) << c.phones;
}

TEST (Parse, tokensCarryStressPausesAndBoundaries)
{
    const auto tokens = parse ("K AE1 T, D AO2 G. HH|IY0");
    ASSERT_EQ (tokens.size(), 10u);

    EXPECT_STREQ (tokens[0].phone->name, "K");
    EXPECT_EQ (tokens[0].stress, 1); // consonants carry no digit
    EXPECT_EQ (tokens[1].stress, 1);
    EXPECT_EQ (tokens[5].stress, 2);

    // A comma: boundary on the T, then a 260 ms pause.
    EXPECT_TRUE (tokens[2].boundary);
    EXPECT_EQ (tokens[3].phone, nullptr);
    EXPECT_EQ (tokens[3].pause, 260.0f);
    EXPECT_EQ (tokens[3].stress, 1);
    EXPECT_FALSE (tokens[3].boundary);

    // A full stop: boundary on the G, then 120 ms.
    EXPECT_TRUE (tokens[6].boundary);
    EXPECT_EQ (tokens[7].pause, 120.0f);

    // A bar marks a boundary without a pause; the string's end marks the last.
    EXPECT_TRUE (tokens[8].boundary);
    EXPECT_STREQ (tokens[9].phone->name, "IY");
    EXPECT_EQ (tokens[9].stress, 0);
    EXPECT_TRUE (tokens[9].boundary);

    for (int i : { 0, 1, 4, 5 })
        EXPECT_FALSE (tokens[(size_t) i].boundary) << i;
    for (const auto& token : tokens)
        EXPECT_TRUE (token.phone == nullptr || token.pause == 0.0f);
}

TEST (Phones, tableHasFortyDistinctPhonesWithGlidesOnlyOnDiphthongs)
{
    for (int i = 0; i < phoneCount; ++i)
    {
        const auto& phone = phones[i];
        for (int j = 0; j < i; ++j)
            EXPECT_STRNE (phone.name, phones[j].name);
        EXPECT_EQ (phone.f1End != 0.0f, phone.kind == 1) << phone.name;
        EXPECT_GT (phone.duration, 0.0f) << phone.name;
    }
    EXPECT_STREQ (phones[0].name, "IY");
    EXPECT_STREQ (phones[11].name, "EY");
    EXPECT_EQ (phones[11].f2End, 2200.0f);
    EXPECT_STREQ (phones[31].name, "HH");
    EXPECT_EQ (phones[31].kind, 7);
    EXPECT_STREQ (phones[38].name, "CH");
    EXPECT_EQ (phones[38].band1Level, 2.0f);
    EXPECT_EQ (phones[36].band1Level, 0.748f);
}

TEST (LetterName, lettersOfEitherCaseAndDigits)
{
    struct Case
    {
        char32_t c;
        const char* expected;
    };
    const Case cases[] = {
        { U'a', "EY1" }, { U'A', "EY1" }, { U'h', "EY1 CH" }, { U'W', "D AH1 B AX0 L Y UW0" },
        { U'z', "Z EH1 D" }, { U'0', "Z IH1 R OW0" }, { U'7', "S EH1 V AX0 N" }, { U'9', "N AY1 N" },
        { U' ', "" }, { U'\u00e9', "" }, { U'!', "" }, { U'\u0410', "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (letterName (c.c), c.expected) << (int) c.c;
}

TEST_F (Pronunciation, chainTakesTheFirstStepThatAnswers)
{
    struct Case
    {
        const char* word;
        bool acronym;
        const char* expected;
    };
    const Case cases[] = {
        // british overrides beat the dictionary
        { "hello", false, "HH EH0 L OW1" },
        { "and", false, "AE0 N D" },
        // the dictionary
        { "river", false, "R IH1 V ER0" },
        { "twas", false, "T W AH1 Z" },
        { "rock'n'roll", false, "R AA1 K AX0 N R OW1 L" },
        { "dvd", true, "D IY2 V IY2 D IY1" },
        // stretched words: runs cut to one letter, or to two for the sounds
        { "soooo", false, "S OW1" },
        { "hmmmm", false, "HH M" },
        // two dictionary words, the longest known prefix first
        { "sunboat", false, "S AH1 N B OW1 T" },
        // capitals without a vowel letter are spelled
        { "bcdf", true, "B IY1 S IY1 D IY1 EH1 F" },
        { "b'cdf", true, "B IY1 S IY1 D IY1 EH1 F" },
        // the same letters typed in lower case are guessed
        { "bcdf", false, "B K D F" },
        // guessed: a doubled consonant sounds once, "er" is one rule
        { "flubber", false, "F L AH1 B ER0" },
        { "flubber", true, "F L AH1 B ER0" }, // a vowel letter: guessed, not spelled
        // the final e is silent, doubled z sounds once
        { "xyzzye", false, "K S IY0 Z IY0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lexicon.pronounceWord (c.word, c.acronym), c.expected) << c.word;
}

TEST_F (Pronunciation, compoundSplitsIntoUpToThreeKnownWords)
{
    // Built from the dictionary's own entries, so the test follows the data.
    const std::string sun (lexicon.find ("sun")), boat (lexicon.find ("boat")), house (lexicon.find ("house"));
    ASSERT_FALSE (sun.empty() || boat.empty() || house.empty());

    EXPECT_EQ (lexicon.compound ("sunboat", 0), sun + " " + boat);
    EXPECT_FALSE (lexicon.compound ("sunboathouse", 0).empty());
    EXPECT_EQ (lexicon.compound ("sunboat", 3), "");     // too deep
    EXPECT_EQ (lexicon.compound ("sun", 0), "");          // too short to split
    EXPECT_EQ (lexicon.compound ("qxzvqxzv", 0), "");    // no known prefix
}

TEST_F (Pronunciation, unstretchPrefersSingleLettersExceptForSounds)
{
    EXPECT_EQ (lexicon.unstretch ("soooo"), lexicon.find ("so"));
    EXPECT_EQ (lexicon.unstretch ("hmmmm"), lexicon.find ("hmm"));
    EXPECT_EQ (lexicon.unstretch ("qqqqxx"), "");
}

TEST (Guess, lettersToSounds)
{
    struct Case
    {
        const char* word;
        const char* expected;
    };
    const Case cases[] = {
        { "nation", "N AE1 SH AX0 N" },
        { "thought", "TH AO1 T" },
        { "night", "N AY1 T" },
        { "quick", "K W IH1 K" },
        { "fee", "F IY1" },    // "ee" is one rule, taken before the final e is reached
        { "be", "B EH1" },     // two letters: the e is sounded
        { "ee", "IY1" },
        { "abba", "AE1 B AE1" },
        { "aab", "AE1 AE1 B" }, // doubled vowels sound twice
        { "it's", "IH1 T S" },  // apostrophes are silent
        { "", "" },
        { "'", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Lexicon::guess (c.word), c.expected) << c.word;
}

// Spoken names and babble syllables of the 256 character codes.

#include "PhoneText.h"

#include "engine/speech/BabbleSyllable.h"
#include "engine/speech/CharacterSpeech.h"

#include <gtest/gtest.h>

using namespace Swashels::speech;
using testsupport::phoneText;

// The babbleSyllable function and the prebuilt babble table must give the same syllable for each
// code. The table is compared as text through phoneText, and the function's result is compared
// directly.
TEST (Babble, hashPicksTheSameSyllableForTheSameCode)
{
    struct Case
    {
        int code;
        const char* expected;
    };
    const Case cases[] = {
        { 0, "B IY1 B" }, { 1, "R OW1" }, { 32, "M AO1" }, { 65, "R AE1 K" }, { 97, "Y AE1" }, { 255, "JH AH1" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (babbleSyllable (c.code), c.expected) << c.code;
        EXPECT_EQ (phoneText (characterSpeech().babble[(size_t) c.code]), c.expected) << c.code;
    }
}

// Every one of the 256 entries must be a consonant (kind 2 or more), then a stressed vowel (kind 0
// or 1), then an optional stop (kind 5), with a boundary on the last token.
TEST (Babble, everyCodeBabblesOneStressedSyllableEndingOnABoundary)
{
    int closed = 0;
    for (int code = 0; code < 256; ++code)
    {
        const auto& tokens = characterSpeech().babble[(size_t) code];
        ASSERT_TRUE (tokens.size() == 2 || tokens.size() == 3) << code;
        EXPECT_GE (tokens[0].phone->kind, 2) << code; // a consonant
        EXPECT_LE (tokens[1].phone->kind, 1) << code; // a stressed vowel
        EXPECT_EQ (tokens[1].stress, 1);
        // The index works out to 1 for a two-token entry and 2 for a three-token one, so it always
        // names the last token.
        EXPECT_EQ (tokens[2 - (tokens.size() == 2)].boundary, true) << code;
        if (tokens.size() == 3)
        {
            ++closed;
            EXPECT_EQ (tokens[2].phone->kind, 5) << code; // closed by a stop
        }
    }
    // One code in four on average.
    EXPECT_GT (closed, 32);
    // The window 33 to 99 closed syllables brackets the expected 64 of 256 codes.
    EXPECT_LT (closed, 100);
}

// Upper and lower case letters share a name. Any code that is not an ASCII letter or digit, such
// as 0xE9, space, '!', 0 or 255, has an empty spoken entry.
TEST (CharacterSpeech, lettersAndDigitsAreSpokenByName)
{
    struct Case
    {
        int code;
        const char* expected;
    };
    const Case cases[] = {
        { 'a', "EY1" }, { 'A', "EY1" }, { 'w', "D AH1 B AX0 L Y UW0" }, { 'Z', "Z EH1 D" },
        { '7', "S EH1 V AX0 N" }, { '0', "Z IH1 R OW0" },
        { 0xE9, "" }, { ' ', "" }, { '!', "" }, { 0, "" }, { 255, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (phoneText (characterSpeech().spoken[(size_t) c.code]), c.expected) << c.code;

    // The spoken name must end on a boundary so that the next name starts a new word.
    EXPECT_TRUE (characterSpeech().spoken['a'].back().boundary);
}

TEST (CharacterSpeech, isBuiltOncePerProcess)
{
    // Two calls return the same address, so the speech tables are built once and shared.
    EXPECT_EQ (&characterSpeech(), &characterSpeech());
}

// What the robot can say (its units for Words, Letters and Babble) and how each
// of its six characters sounds.

#include "RobotFixture.h"

#include "engine/CharacterCode.h"
#include "engine/RobotCharacter.h"
#include "engine/speech/CharacterSpeech.h"
#include "engine/speech/SpokenLetters.h"

#include <cmath>

using namespace enginetest;
using Swashels::Engine;
using testsupport::phoneText;

namespace
{
// Fixture helper that turns every unit into one string, so a whole robot's output can be checked
// with a single vector comparison.
class RobotUnits : public RobotFixture
{
protected:
    // Each unit as "first-end:phones".
    std::vector<std::string> units()
    {
        std::vector<std::string> list;
        // Walks only indices 0 to unitCount() − 1, because unitAt outside that range returns null
        // tokens.
        for (int n = 0; n < engine->unitCount(); ++n)
        {
            const auto u = engine->unitAt (n);
            EXPECT_NE (u.tokens, nullptr);
            // A null token list fails the test but is then skipped, so phoneText never reads
            // through a null pointer.
            if (u.tokens != nullptr)
                list.push_back (std::to_string (u.first) + "-" + std::to_string (u.end) + ":" + phoneText (*u.tokens));
        }
        return list;
    }
};
} // namespace

TEST_F (RobotUnits, wordsAreTheSyllablesOfTheTextInOrder)
{
    // The robot arguments are robot 1, sing timing and the mode; in these tests 0 gives Words, 1
    // gives Letters and 2 gives Babble.
    robot (1, Timing::sing, 0);
    setText (U"hello, river 7");
    const auto& syllables = engine->field.text->syllables;
    ASSERT_EQ (engine->unitCount(), (int) syllables.size());
    for (int n = 0; n < engine->unitCount(); ++n)
    {
        const auto u = engine->unitAt (n);
        // This compares addresses: each Words unit points at the syllable's own token list in the
        // text model, not at a copy.
        EXPECT_EQ (u.tokens, &syllables[(size_t) n].tokens) << n;
        EXPECT_EQ (u.first, syllables[(size_t) n].begin);
        EXPECT_EQ (u.end, syllables[(size_t) n].end);
    }
    // "hello," splits at character 3 and ends at 5. The comma and space are skipped, so river
    // starts at 7. The digit at 13 gives two syllables, and the second is the empty range 14-14 at
    // the digit's end.
    EXPECT_EQ (units(), (std::vector<std::string> { "0-3:HH EH0", "3-5:L OW1", "7-9:R IH1", "9-12:V ER0",
                                                    "13-14:S EH1", "14-14:V AX0 N" }));
}

TEST_F (RobotUnits, lettersAreTheSpelledCharactersAndDigitsByTheirNames)
{
    robot (1, Timing::sing, 1);
    // é is spelled e, Ж zh (said as its first letter), the symbols say nothing.
    setText (U"a-B 7é!Ж");
    // Indices are a 0, - 1, B 2, space 3, 7 4, é 5, ! 6 and Ж 7. Only 0, 2, 4, 5 and 7 become
    // units, each one character wide, and the digit is spoken by its name.
    EXPECT_EQ (units(), (std::vector<std::string> { "0-1:EY1", "2-3:B IY1", "4-5:S EH1 V AX0 N", "5-6:IY1",
                                                    "7-8:Z EH1 D" }));
}

TEST_F (RobotUnits, babbleIsEveryNonSpaceCharacterWithFlipAndShiftApplied)
{
    robot (1, Timing::sing, 2);
    setText (U"ab !");
    // Babble indexes one shared table of token lists by the character code after flipAndShift with
    // the current xorMask and rotate.
    const auto& babble = Swashels::speech::characterSpeech().babble;
    struct Case { int xorMask; int rotate; };
    for (const Case c : { Case { 0, 0 }, Case { 0x21, 0 }, Case { 0, 3 }, Case { 0xFF, 7 } })
    {
        // The settings change after robot() and are checked at once, so unitAt applies the mask
        // and rotation current at each call.
        settings().xorMask = c.xorMask;
        settings().rotate = c.rotate;
        ASSERT_EQ (engine->unitCount(), 3);
        // In "ab !" the space at index 2 is dropped, so the three units cover characters 0, 1 and
        // 3.
        const int index[3] = { 0, 1, 3 };
        for (int n = 0; n < 3; ++n)
        {
            const auto u = engine->unitAt (n);
            const int code = Swashels::flipAndShift ((int) engine->field.text->chars[(size_t) index[n]], c.xorMask,
                                                     c.rotate);
            EXPECT_EQ (u.tokens, &babble[(size_t) code]) << "xor " << c.xorMask << " rotate " << c.rotate;
            EXPECT_EQ (u.first, index[n]);
            EXPECT_EQ (u.end, index[n] + 1);
        }
    }
}

TEST_F (RobotUnits, noUnitOutsideTheCount)
{
    setText (U"go 1");
    // The same text runs under all three modes. Index −1 and index count give null tokens, while
    // the last valid index does not.
    for (int says = 0; says < 3; ++says)
    {
        robot (2, Timing::arp, says);
        const int count = engine->unitCount();
        ASSERT_GT (count, 0);
        EXPECT_EQ (engine->unitAt (-1).tokens, nullptr);
        EXPECT_EQ (engine->unitAt (count).tokens, nullptr);
        EXPECT_NE (engine->unitAt (count - 1).tokens, nullptr);
    }

    // Punctuation alone gives no syllables and no letters, but Babble takes each of its five
    // non-space characters.
    setText (U"?! ...");
    robot (2, Timing::arp, 0);
    EXPECT_EQ (engine->unitCount(), 0);
    robot (2, Timing::arp, 1);
    EXPECT_EQ (engine->unitCount(), 0);
    robot (2, Timing::arp, 2);
    EXPECT_EQ (engine->unitCount(), 5);
}

// The text model lists the Letters and Babble units when it is built, so the
// audio thread never scans the text; the lists must equal such a scan.
TEST_F (RobotUnits, letterAndBabbleListsMatchAScanOfTheText)
{
    // The texts cover punctuation, digits, non-Latin letters, a lone symbol, tabs between runs of
    // spaces, and 3000 characters.
    for (const std::u32string& text : { std::u32string (U"The river: 12 stones, ÆØ, Москва!"), std::u32string (U"."),
                                       std::u32string (U"  a\t\tb  "), std::u32string (3000, U'x') })
    {
        setText (text);
        const auto& model = *engine->field.text;
        std::vector<int> letters, babble;
        for (int i = 0; i < (int) model.chars.size(); ++i)
        {
            const char32_t c = model.chars[(size_t) i];
            // In the reference scan, a character is a letter unit if it is an ASCII digit or has a
            // spelling. It is a babble unit if it is anything but a plain space, so tabs count.
            if ((c >= U'0' && c <= U'9') || ! Swashels::speech::spokenLetters (c).empty())
                letters.push_back (i);
            if (c != U' ')
                babble.push_back (i);
        }
        EXPECT_EQ (model.letterUnits, letters);
        EXPECT_EQ (model.babbleUnits, babble);
    }
}

TEST (RobotCharacters, eachCharacterFillsItsSoundSettings)
{
    struct Row
    {
        int robot;
        const char* name;
        int source;
        double effect;
        bool combAtPitch;
        double ringRate;
        double noiseCeiling;
        bool lofi;
        double formantScale, jitter, shimmer, breath, levelFactor;
        int lowest;
    };
    // The last row checks that robot 9 gets the same character and settings as robot 6.
    const Row rows[] = {
        { 1, "Doris", 0, 0.0, false, 0.0, 20000.0, false, 1.0, 0.7, 0.6, 0.35, 0.6, 48 },
        { 2, "Bazza", 1, 1.0, true, 0.0, 20000.0, false, 1.0, 0.3, 0.3, 0.0, 0.88, 36 },
        { 3, "Clive", 1, 1.0, true, 55.0, 20000.0, false, 1.0, 0.25, 0.25, 0.0, 1.8, 36 },
        { 4, "Reginald", 1, 1.0, false, 30.0, 20000.0, false, 1.0, 0.25, 0.25, 0.0, 1.62, 36 },
        { 5, "Little Kevin", 0, 0.0, false, 0.0, 3400.0, true, 1.0, 0.0, 0.0, 0.0, 0.6, 48 },
        { 6, "Big Norman", 1, 0.6, false, 0.0, 20000.0, false, 0.78, 0.5, 0.4, 0.2, 1.24, 21 },
        { 9, "Big Norman", 1, 0.6, false, 0.0, 20000.0, false, 0.78, 0.5, 0.4, 0.2, 1.24, 21 }, // above 6 acts as 6
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto& character = Swashels::robotCharacter (row.robot);
        EXPECT_STREQ (character.name, row.name);
        EXPECT_EQ (character.lowestSungNote, row.lowest);

        // Level and robot level of 1.0 leave the gain as the character's level factor times
        // 0.1592428.
        const auto s = Swashels::robotSettings (row.robot, 1.0, 1.0);
        EXPECT_EQ (s.source, row.source);
        // Every character in the table leaves noiseSource at 0.
        EXPECT_EQ (s.noiseSource, 0);
        EXPECT_DOUBLE_EQ (s.robot, row.effect);
        EXPECT_EQ (s.combAtPitch, row.combAtPitch);
        EXPECT_DOUBLE_EQ (s.ringRate, row.ringRate);
        EXPECT_DOUBLE_EQ (s.noiseCeiling, row.noiseCeiling);
        EXPECT_EQ (s.lofi, row.lofi);
        EXPECT_DOUBLE_EQ (s.formantScale, row.formantScale);
        EXPECT_DOUBLE_EQ (s.jitter, row.jitter);
        EXPECT_DOUBLE_EQ (s.shimmer, row.shimmer);
        EXPECT_DOUBLE_EQ (s.breath, row.breath);
        // Shaped per utterance, not by the character.
        EXPECT_DOUBLE_EQ (s.speed, 1.0);
        EXPECT_DOUBLE_EQ (s.lilt, 0.0);
        EXPECT_EQ (s.ending, 0);
        EXPECT_NEAR (s.gain, row.levelFactor * 0.1592428, 1e-12);
    }
}

TEST (RobotCharacters, gainFollowsVelocityAndRobotLevel)
{
    struct Case { double level; double robotLevel; double velocity; };
    // These velocities fit 10^(−24.9·(1−level)^1.75/20) with level held to 0..1. Level 1 gives 1,
    // level 0 gives 10^(−1.245) ≈ 0.0569, and 3.0 is held at 1.
    const Case cases[] = {
        { 1.0, 0.8, 1.0 },
        { 0.0, 1.0, 0.05688529308438416 },
        { -0.5, 1.0, 0.05688529308438416 }, // a level below 0 counts as 0
        { 0.5, 0.5, std::pow (10.0, -24.9 * std::pow (0.5, 1.75) / 20.0) },
        { 3.0, 1.0, 1.0 },
    };
    for (const auto& c : cases)
    {
        const auto s = Swashels::robotSettings (3, c.level, c.robotLevel);
        // Robot 3's level factor of 1.8 multiplies velocity and robot level. For example, level 1
        // with robot level 0.8 expects 1.8 × 0.8 × 0.1592428 ≈ 0.2293.
        EXPECT_NEAR (s.gain, 1.8 * c.velocity * c.robotLevel * 0.1592428, 1e-12) << "level " << c.level;
    }
}

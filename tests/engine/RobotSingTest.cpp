// The robot singing (Sing, Sing early): one unit per chord at the keys'
// pitches, the final consonants carried into the next syllable, the cuts and
// quick releases of the voices still singing, the printout's reports, and the
// release of a sung voice when its reader ends.

#include "RobotFixture.h"

#include <cmath>

using namespace enginetest;
using Swashels::Engine;

namespace
{
double hz (double note)
{
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

class RobotSing : public RobotFixture
{
protected:
    // Character reports of one reader (its sung units).
    std::vector<Swashels::ReadEvent> sungBy (int reader) const { return readsOf (reader); }
};
} // namespace

TEST_F (RobotSing, aChordSingsOneUnitOnEachOfItsVoicesAndTheNextChordTheNextUnit)
{
    robot (1, Timing::sing);
    setText (U"hello world");
    const int keys[3] = { 60, 64, 67 };
    for (int k = 0; k < 3; ++k)
    {
        engine->noteOn (keys[k], keys[k], 1.0);
        render (samples (0.014)); // 28 ms over the chord: still one chord
    }
    EXPECT_EQ (engine->unitCursor, 0);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (engine->voiceOwner[(size_t) k], keys[k]);
        EXPECT_EQ (engine->readers[(size_t) k].voiceSlot, k);
        EXPECT_EQ (charactersOf (sungBy (keys[k])), U"hel");
    }
    EXPECT_TRUE (voice (0).isSinging());

    renderSeconds (0.3);
    for (int k = 0; k < 3; ++k)
        engine->noteOn (keys[k] + 2, keys[k] + 2, 1.0);
    EXPECT_EQ (engine->unitCursor, 1);
    for (int k = 0; k < 3; ++k)
    {
        const auto& u = lastQueued (3 + k);
        EXPECT_EQ (phonesOf (u), "L OW1");
        EXPECT_TRUE (u.sing);
        EXPECT_TRUE (u.accent);
        EXPECT_NEAR (u.pitchHz, hz (keys[k] + 2), 1e-9);
        EXPECT_DOUBLE_EQ (u.targetLength, 0.0);
        EXPECT_DOUBLE_EQ (u.settings.lilt, 0.0);
        EXPECT_EQ (u.onsetBudget, 4080);
        EXPECT_EQ (charactersOf (sungBy (keys[k] + 2)), U"lo");
    }
    // The first chord's voices end their vowels quickly: nothing carries over
    // from "HH EH0".
    EXPECT_EQ (engine->carriedCount, 0);
    for (int v = 0; v < 3; ++v)
    {
        EXPECT_FALSE (voice (v).isSinging()) << v;
        EXPECT_GE (voice (v).cutPoint, 0);
    }
}

TEST_F (RobotSing, keysMoreThan30msApartSingSuccessiveUnitsAndTheCursorWraps)
{
    robot (2, Timing::sing, 1);
    setText (U"a b");
    const int keys[4] = { 50, 52, 53, 55 };
    const int expected[4] = { 0, 1, 0, 1 };
    for (int k = 0; k < 4; ++k)
    {
        engine->noteOn (keys[k], keys[k], 1.0);
        EXPECT_EQ (engine->unitCursor, expected[k]);
        render (samples (0.031));
    }
}

TEST_F (RobotSing, finalConsonantsCarryIntoTheNextSyllable)
{
    struct Case
    {
        const char* name;
        bool releaseFirst;
        double gap;        // seconds between the first key's release (or press) and the second key
        std::string sung;  // what the second key sings
    };
    const Case cases[] = {
        { "first key still singing", false, 0.2, "T D AO1 G" },
        { "first key released just before", true, 0.03, "T D AO1 G" },
        { "first key released long before", true, 0.08, "D AO1 G" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        robot (1, Timing::sing);
        setText (U"cat dog");
        engine->noteOn (60, 60, 1.0);
        renderSeconds (0.3);
        ASSERT_TRUE (voice (0).isSinging());
        const int held = voice (0).heldIndex;
        const int64_t tailBefore = voice (0).segments.back().length;
        if (c.releaseFirst)
            engine->noteOff (60);
        renderSeconds (c.gap);

        engine->noteOn (62, 62, 1.0);
        EXPECT_EQ (phonesOf (lastQueued (1)), c.sung);
        if (c.sung[0] == 'T')
        {
            EXPECT_EQ (engine->carriedCount, 1);
            // The first voice is cut: its coda goes, its tail stays.
            for (size_t j = (size_t) held + 1; j + 1 < voice (0).segments.size(); ++j)
                EXPECT_EQ (voice (0).segments[j].length, 0) << j;
            EXPECT_EQ (voice (0).segments.back().length, tailBefore);
            EXPECT_EQ (voice (0).heldIndex, -1);
            EXPECT_EQ (voice (0).cutPoint, -1);
        }
        else
        {
            EXPECT_EQ (engine->carriedCount, 0);
        }
    }
}

TEST_F (RobotSing, singEarlySingsTheVowelALookaheadLaterAndSchedulesTheCuts)
{
    robot (1, Timing::singEarly);
    setText (U"cat dog");
    render (1000);
    const int64_t at = engine->clock;
    engine->noteOn (60, 60, 1.0);

    const int lookahead = 5760; // 0.12 s at 48 kHz
    EXPECT_EQ (engine->voiceStart[0], at + lookahead);
    const auto& u = lastQueued (0);
    EXPECT_EQ (u.onsetBudget, lookahead);
    EXPECT_GT (u.startOffset, 0);
    EXPECT_LT (u.startOffset, lookahead);
    for (const auto& e : sungBy (60))
        EXPECT_EQ (e.time, at + lookahead);

    renderSeconds (0.3);
    engine->noteOn (62, 62, 1.0); // carries the t: the first voice's cut waits for the lookahead
    EXPECT_EQ (voice (0).cutAt, lookahead);
    EXPECT_TRUE (voice (0).isSinging());

    renderSeconds (0.3);
    engine->noteOn (64, 64, 1.0); // "dog" carries the g
    EXPECT_EQ (voice (1).cutAt, lookahead);

    // Without carried consonants the others get a quick release, also later.
    SetUp();
    robot (1, Timing::singEarly);
    setText (U"hello");
    engine->noteOn (60, 60, 1.0);
    renderSeconds (0.3);
    engine->noteOn (62, 62, 1.0);
    EXPECT_EQ (voice (0).releaseAt, lookahead);
    EXPECT_TRUE (voice (0).quickRelease);
}

TEST_F (RobotSing, sungPitchIsTheKeyLiftedToTheCharacterAndFoldedInto21To74)
{
    struct Case { int robot; int note; bool keyLock; int shown; };
    const Case cases[] = {
        { 5, 40, false, 52 }, // Little Kevin reaches up to his lowest note 48
        { 1, 90, false, 66 }, // folded down below 74
        { 6, 21, false, 21 },
        { 2, 30, false, 42 },
        { 1, 61, true, 60 },  // C sharp snapped into C major
        { 1, 74, false, 74 },
    };
    for (const auto& c : cases)
    {
        SetUp();
        robot (c.robot, Timing::sing);
        settings().keyLock = c.keyLock;
        setText (U"go");
        engine->noteOn (c.note, c.note, 1.0);
        EXPECT_NEAR (lastQueued (0).pitchHz, hz (c.shown), 1e-9) << c.robot << " " << c.note;
        const auto sung = sungBy (c.note);
        ASSERT_FALSE (sung.empty());
        EXPECT_EQ (sung[0].note, c.shown);
        EXPECT_EQ (sung[0].readerNote, c.note);
    }
}

TEST_F (RobotSing, printUnitReportsTheUnitsCharactersAtTheirCells)
{
    robot (1, Timing::sing);
    setText (U"the cat");
    const auto& text = *engine->field.text;
    const int column = 30;
    listener.events.clear();
    engine->printUnit (engine->unitAt (1), 7, column, 0.5, 60, 64, 1234);

    const auto events = listener.events;
    ASSERT_EQ (charactersOf (events), U" cat");
    EXPECT_EQ (events[0].cell, -1);
    EXPECT_EQ (events[0].kind, -1);
    EXPECT_EQ (events[0].note, 60);
    for (size_t k = 0; k < events.size(); ++k)
    {
        const auto& e = events[k];
        EXPECT_EQ (e.time, 1234);
        EXPECT_EQ (e.reader, 7);
        EXPECT_EQ (e.readerNote, 60);
        EXPECT_EQ (e.column, column);
        EXPECT_DOUBLE_EQ (e.level, 0.5);
        EXPECT_FALSE (e.started || e.ended || e.changed);
        if (k == 0)
            continue;
        const int i = 3 + (int) k;
        EXPECT_EQ (e.cell, text.orders[(size_t) column].cells[(size_t) i]);
        EXPECT_EQ (e.code, (int) text.chars[(size_t) i]);
        EXPECT_EQ (e.kind, e.code >> 5);
        EXPECT_EQ (e.note, 64);
        EXPECT_EQ (e.wordStart, 4);
    }

    // The first unit has no space before it; letters take the Voice's kind.
    listener.events.clear();
    settings().voice = 3;
    engine->printUnit (engine->unitAt (0), 7, column, 0.5, 60, 64, 99);
    ASSERT_EQ (charactersOf (listener.events), U"the");
    for (const auto& e : listener.events)
    {
        EXPECT_EQ (e.kind, 10);
        EXPECT_EQ (e.wordStart, 0);
    }

    // No listener, no unit: nothing.
    listener.events.clear();
    engine->printUnit (engine->unitAt (9), 7, column, 0.5, 60, 64, 99);
    engine->listener = nullptr;
    engine->printUnit (engine->unitAt (1), 7, column, 0.5, 60, 64, 99);
    EXPECT_TRUE (listener.events.empty());
}

TEST_F (RobotSing, releasingASungKeyReleasesItsVoice)
{
    robot (1, Timing::sing);
    setText (U"cat");
    engine->noteOn (60, 60, 1.0);
    renderSeconds (0.3);
    ASSERT_TRUE (voice (0).isSinging());
    engine->noteOff (60);
    EXPECT_FALSE (voice (0).isSinging());
    EXPECT_EQ (engine->lastCutVoice, 0);
    EXPECT_EQ (engine->lastCutAt, engine->clock);
    EXPECT_TRUE (engine->readers[0].done);
}

// A sung reader ended by the active limit releases its voice as a key release would.
TEST_F (RobotSing, aSungReaderEndedByTheActiveLimitReleasesItsVoice)
{
    for (const bool early : { false, true })
    {
        SCOPED_TRACE (early ? "sing early" : "sing");
        SetUp();
        robot (1, early ? Timing::singEarly : Timing::sing);
        setText (U"cat dog");
        engine->noteOn (40, 40, 1.0);
        renderSeconds (0.3);
        ASSERT_TRUE (voice (0).isSinging());

        // Ten more readers, reading letters with the robot off, push the sung one out.
        settings().robot = 0;
        for (int k = 0; k < 10; ++k)
            engine->noteOn (60 + k, 60 + k, 1.0);
        EXPECT_TRUE (engine->readers[0].done);
        EXPECT_FALSE (engine->readers[0].held);
        EXPECT_EQ (engine->lastCutVoice, 0);
        EXPECT_EQ (engine->lastCutAt, engine->clock);
        if (early)
        {
            EXPECT_EQ (voice (0).releaseAt, 5760);
            EXPECT_FALSE (voice (0).quickRelease);
        }
        else
        {
            EXPECT_FALSE (voice (0).isSinging());
        }
    }
}

TEST_F (RobotSing, aTextWithoutUnitsSingsNothing)
{
    robot (1, Timing::sing);
    setText (U"?! ...");
    engine->noteOn (60, 60, 1.0);
    EXPECT_EQ (engine->unitCursor, -1);
    for (int v = 0; v < Engine::robotVoiceCount; ++v)
        EXPECT_EQ (voice (v).pendingCount, 0);
    EXPECT_TRUE (sungBy (60).empty());
    EXPECT_TRUE (engine->readers[0].sung);
}

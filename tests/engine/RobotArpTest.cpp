// The robot's arpeggio (Arp): one unit per step upward through the held
// notes, on the step grid, steps started ahead, the take-back of a step a
// quick chord change caught, and the glide of a step to a key pressed before
// its vowel.

#include "RobotFixture.h"

#include <cmath>

using namespace enginetest;
using Swashels::Engine;

namespace
{
constexpr int64_t step120 = 6000; // 1/16 at 120 bpm, 48 kHz

double hz (double note)
{
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

class RobotArp : public RobotFixture
{
protected:
    void SetUp() override
    {
        RobotFixture::SetUp();
        robot (2, Timing::arp, 1); // Bazza spelling letters: one character per step
        settings().spread = 0.0;
        setText (U"abcdefghijklmnop");
    }

    // The sung characters in report order: "reader:character@time".
    std::vector<std::string> sung() const
    {
        std::vector<std::string> list;
        for (const auto& e : listener.events)
            if (! e.started && ! e.ended && ! e.changed && e.character != U' ')
                list.push_back (std::to_string (e.reader) + ":" + std::string (1, (char) e.character) + "@"
                                + std::to_string (e.time));
        return list;
    }

    static std::string at (int reader, char c, int64_t time)
    {
        return std::to_string (reader) + ":" + std::string (1, c) + "@" + std::to_string (time);
    }
};
} // namespace

TEST_F (RobotArp, stepsWalkUpThroughTheHeldNotesOneUnitEach)
{
    for (int key : { 67, 60, 64 }) // pressed in any order, sung by note
        engine->noteOn (key, key, 1.0);
    renderUntil (5 * step120 + 100);
    EXPECT_EQ (sung(), (std::vector<std::string> { at (60, 'a', 0), at (64, 'b', step120), at (67, 'c', 2 * step120),
                                                   at (60, 'd', 3 * step120), at (64, 'e', 4 * step120),
                                                   at (67, 'f', 5 * step120) }));
    EXPECT_EQ (engine->voices.events.size(), 0u); // sung keys play no letters
}

TEST_F (RobotArp, eachStepIsAnAccentedUtteranceFittedToTheStep)
{
    engine->noteOn (48, 48, 1.0);
    render (64);
    // The first step started at once; the second one waits on the next voice.
    ASSERT_EQ (voice (1).pendingCount, 1);
    const auto& u = voice (1).pending[0];
    EXPECT_EQ (phonesOf (u), "B IY1");
    EXPECT_FALSE (u.sing);
    EXPECT_TRUE (u.accent);
    EXPECT_EQ (u.onsetBudget, 4800); // at least 100 ms
    EXPECT_GE (u.targetLength, 0.125 * 0.92);
    EXPECT_NEAR (u.pitchHz, hz (48), 1e-9);
    EXPECT_EQ (engine->arpAhead.voice, 1);
    EXPECT_EQ (engine->arpAhead.time, step120);
    EXPECT_EQ (engine->arpAheadAt, 0.125);
}

TEST_F (RobotArp, lockedArpWaitsForTheGridUnlessPressedJustAfterAGridPoint)
{
    struct Case { int64_t pressAt; int64_t first; int64_t second; };
    const Case cases[] = {
        { samples (0.30), samples (0.375), samples (0.5) },  // 50 ms late: waits
        { samples (0.26), samples (0.26), samples (0.375) }, // 10 ms late: at once, then back on the grid
        { samples (0.25), samples (0.25), samples (0.375) }, // on the grid
    };
    for (const auto& c : cases)
    {
        SetUp();
        settings().timing = 1;
        renderUntil (c.pressAt);
        listener.events.clear();
        engine->noteOn (60, 60, 1.0);
        renderUntil (c.second + 10);
        EXPECT_EQ (sung(), (std::vector<std::string> { at (60, 'a', c.first), at (60, 'b', c.second) })) << c.pressAt;
    }

    // "Lock, play at once" starts at once.
    SetUp();
    settings().timing = 1;
    settings().playAtOnce = true;
    renderUntil (samples (0.30));
    listener.events.clear();
    engine->noteOn (60, 60, 1.0);
    renderUntil (samples (0.375) + 10);
    EXPECT_EQ (sung(), (std::vector<std::string> { at (60, 'a', samples (0.30)), at (60, 'b', samples (0.375)) }));
}

TEST_F (RobotArp, aStepCaughtByAQuickChordChangeIsReplayedWithTheNewChord)
{
    settings().timing = 1;
    for (int key : { 60, 64, 67 })
        engine->noteOn (key, key, 1.0);
    renderUntil (step120 + 480, 32); // E sang "b" 10 ms ago; G's "c" is on its way
    ASSERT_EQ (engine->arpStep.reader, 64);
    ASSERT_GT (engine->arpAheadAt, -1e29);
    const int aheadVoice = engine->arpAhead.voice;
    ASSERT_GT (voice (aheadVoice).pendingCount + (int) voice (aheadVoice).hasCurrentSegment(), 0);

    engine->noteOff (64);
    renderUntil (step120 + 960, 32);
    engine->noteOn (65, 65, 1.0); // within 25 ms of the step and of the release
    EXPECT_TRUE (engine->arpStep.takenBack);
    EXPECT_EQ (engine->arpAheadAt, -1e30);
    EXPECT_EQ (voice (aheadVoice).pendingCount, 0); // the step started ahead is cancelled
    const int replayVoice = engine->arpStep.voice;

    renderUntil (3 * step120 + 10, 32);
    EXPECT_EQ (sung(), (std::vector<std::string> { at (60, 'a', 0), at (64, 'b', step120),
                                                   at (65, 'b', step120 + 960), at (67, 'c', 2 * step120),
                                                   at (60, 'd', 3 * step120) }));
    EXPECT_EQ (engine->voiceStart[(size_t) replayVoice], step120 + 960); // replayed on the same voice

    // Released 30 ms after the step, nothing is taken back.
    SetUp();
    settings().timing = 1;
    for (int key : { 60, 64, 67 })
        engine->noteOn (key, key, 1.0);
    renderUntil (step120 + 1440, 32);
    engine->noteOff (64);
    engine->noteOn (65, 65, 1.0);
    EXPECT_FALSE (engine->arpStep.takenBack);
}

TEST_F (RobotArp, aKeyPressedBeforeAStepsVowelTakesTheStepOver)
{
    engine->noteOn (60, 60, 1.0);
    engine->noteOn (67, 67, 1.0);
    render (64);
    // C sang "a"; G's "b" is started ahead for the next step.
    ASSERT_EQ (engine->arpAhead.reader, 67);
    const int v = engine->arpAhead.voice;
    renderUntil (1000);

    engine->noteOn (64, 64, 1.0); // E now comes first above C
    EXPECT_EQ (engine->arpAhead.reader, 64);
    EXPECT_EQ (engine->arpAhead.note, 64);
    EXPECT_EQ (engine->arpAhead.shownNote, 64);
    EXPECT_TRUE (engine->arpAhead.takenBack);
    EXPECT_EQ (engine->lastArpNote, 64);
    EXPECT_EQ (engine->voiceOwner[(size_t) v], 64);
    EXPECT_EQ (engine->readers[2].voiceSlot, v);
    for (int q = 0; q < voice (v).pendingCount; ++q)
        EXPECT_NEAR (voice (v).pending[(size_t) q].pitchHz, hz (64), 1e-9);
    EXPECT_NEAR (voice (v).pitchHz, hz (64), 1e-9);

    renderUntil (2 * step120 + 10);
    EXPECT_EQ (sung(), (std::vector<std::string> { at (60, 'a', 0), at (64, 'b', step120), at (67, 'c', 2 * step120) }));

    // Once the vowel has sounded for more than 3 ms, a new key changes nothing.
    renderUntil (3 * step120 + 2000);
    const auto before = engine->arpStep;
    ASSERT_EQ (before.reader, 60);
    engine->noteOn (62, 62, 1.0);
    EXPECT_EQ (engine->arpStep.reader, 60);
    EXPECT_FALSE (engine->arpStep.takenBack);
}

TEST_F (RobotArp, releasingEveryKeyStopsTheArpAndCancelsTheStepStartedAhead)
{
    engine->noteOn (60, 60, 1.0);
    engine->noteOn (64, 64, 1.0);
    render (64);
    const int v = engine->arpAhead.voice;
    ASSERT_EQ (voice (v).pendingCount, 1);
    engine->noteOff (60);
    engine->noteOff (64);
    render (64);
    EXPECT_EQ (voice (v).pendingCount, 0);
    EXPECT_EQ (engine->arpNext, -1e30);
    EXPECT_EQ (engine->arpAheadAt, -1e30);
    EXPECT_EQ (engine->lastArpNote, -1);

    // Pressed again, the arpeggio starts over from its lowest key with the next unit.
    listener.events.clear();
    engine->noteOn (64, 64, 1.0);
    engine->noteOn (60, 60, 1.0);
    const int64_t start = engine->clock;
    render (64);
    EXPECT_EQ (sung(), (std::vector<std::string> { at (60, 'c', start) }));
}

TEST_F (RobotArp, aFastArpeggioKeepsToItsGrid)
{
    settings().tempo = 240.0;
    settings().stepBeats = 1.0 / 64.0; // 3.9 ms: 187.5 samples a step
    for (int key : { 48, 55, 60, 64 })
        engine->noteOn (key, key, 1.0);
    renderUntil (samples (1.0), 2048);
    const auto list = reads();
    ASSERT_EQ (list.size(), 256u);
    const int keys[4] = { 48, 55, 60, 64 };
    for (int k = 0; k < 256; ++k)
    {
        const auto& e = list[(size_t) k];
        EXPECT_EQ (e.reader, keys[k % 4]) << k;
        EXPECT_EQ (e.character, (char32_t) ('a' + k % 16)) << k;
        // Half-sample step times may round either way.
        EXPECT_NEAR ((double) e.time, k * 187.5, 0.5) << k;
    }
}

TEST_F (RobotArp, aTextWithoutUnitsKeepsTheArpeggioSilentButOnTime)
{
    setText (U"?!");
    engine->noteOn (60, 60, 1.0);
    renderUntil (3 * step120 + 10);
    EXPECT_TRUE (sung().empty());
    setText (U"ab");
    renderUntil (4 * step120 + 10);
    // Steps go on at their times: the next one sings, nothing piles up.
    EXPECT_EQ (sung(), (std::vector<std::string> { at (60, 'a', 4 * step120) }));
}

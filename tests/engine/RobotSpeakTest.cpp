// The robot speaking on the readers' steps (On the beat and Natural): what it
// says for a step, how long and at which pitch, where its first vowel falls,
// Natural's pauses after punctuation, and the placing of an utterance.

#include "RobotFixture.h"
#include "VoiceTestSupport.h"

#include "engine/CharacterCode.h"
#include "engine/speech/CharacterSpeech.h"

#include <cmath>

using namespace enginetest;
using Swashels::Engine;
using testsupport::phoneText;

namespace
{
constexpr double stepAt120 = 0.125; // 1/16 at 120 bpm

double hz (double note)
{
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}

class RobotSpeak : public RobotFixture
{
protected:
    Engine::Reader reader = handMadeReader (60, 60);
    int word = -1;

    // The robot's take on one step of `reader` onto `cell`, as speak asks for it.
    int take (int cell, int offset = 0, bool alreadyStarted = false)
    {
        const auto& text = *engine->field.text;
        const auto sound = engine->stepSound (reader, cell);
        word = -1;
        return engine->robotTakes (reader, cell, text.cellChar[(size_t) cell], sound.code, sound.frequency, sound.pan,
                                   offset, word, alreadyStarted);
    }

    // Samples before the first vowel of what the voice will build from `u`.
    int64_t leadOf (const Swashels::speech::Voice::Utterance& u)
    {
        Swashels::speech::Voice probe;
        probe.prepare (rate);
        std::vector<Swashels::speech::Segment> segments;
        segments.reserve (Swashels::speech::Voice::segmentCapacity);
        probe.build (segments, u.tokens.data(), u.count, u.targetLength, u.settings);
        probe.tightenOnset (segments, u.onsetBudget);
        int64_t lead = 0;
        for (const auto& g : segments)
        {
            if (g.nucleus)
                return lead;
            lead += g.length;
        }
        return 0;
    }
};
} // namespace

TEST_F (RobotSpeak, onTheBeatSaysAWordOnItsFirstLetterFittedToItsSteps)
{
    robot (2, Timing::onTheBeat);
    setText (U"hello world");
    reader.level = 0.7;

    ASSERT_EQ (take (0, 6000), 1);
    EXPECT_EQ (word, 0);
    EXPECT_EQ (reader.voiceSlot, 0);
    EXPECT_EQ (engine->voiceOwner[0], 60);

    const auto& u = lastQueued (0);
    EXPECT_EQ (phonesOf (u), "HH EH0 L OW1");
    EXPECT_FALSE (u.sing);
    EXPECT_FALSE (u.accent);
    // Five steps less 8 %, plus the consonants before the vowel, which start early.
    const int64_t lead = leadOf (u);
    EXPECT_GT (lead, 0);
    EXPECT_NEAR (u.targetLength, 5 * stepAt120 * 0.92 + lead / rate, 1e-12);
    EXPECT_EQ (u.startOffset, 6000 - lead);
    EXPECT_EQ (reader.robotOnset, engine->clock + 6000); // the first vowel falls on the step
    EXPECT_GT (reader.robotEnd, reader.robotOnset);
    EXPECT_NEAR (u.pitchHz, hz (60), 1e-9);
    EXPECT_DOUBLE_EQ (u.settings.lilt, 0.25 * 0.25);
    EXPECT_DOUBLE_EQ (u.settings.speed, 1.0);
    EXPECT_NEAR (u.settings.gain, 0.88 * std::pow (10.0, -24.9 * std::pow (0.3, 1.75) / 20.0) * 0.8 * 0.1592428, 1e-12);

    // The word's other letters are inside a word already said.
    for (int cell = 1; cell < 5; ++cell)
        EXPECT_EQ (take (cell), 2) << cell;
    EXPECT_EQ (engine->robotVoices[0].pendingCount, 1);
    EXPECT_EQ (engine->robotVoices[1].pendingCount, 0);

    // A started unit is not started again.
    EXPECT_EQ (take (6, 0, true), 1);
    EXPECT_EQ (word, 1);
    EXPECT_EQ (engine->robotVoices[1].pendingCount, 0);
    EXPECT_EQ (take (6), 1);
    EXPECT_EQ (phonesOf (lastQueued (1)), "W ER1 L D");
    EXPECT_EQ (engine->nextVoice, 2);
}

TEST_F (RobotSpeak, pitchIsTheStepsFrequencyFoldedIntoNotes36To62)
{
    robot (1, Timing::onTheBeat, 1);
    setText (U"a");
    struct Case { double frequency; double note; };
    const Case cases[] = {
        { hz (60), 60.0 },
        { hz (62), 62.0 },
        { hz (63), 51.0 },
        { hz (69), 57.0 },
        { hz (33), 45.0 },
        { hz (35.5), 35.5 + 12.0 },
        { 5.0, 12.0 * std::log2 (20.0 / 440.0) + 69.0 + 24.0 }, // below 20 Hz counts as 20 Hz
    };
    for (const auto& c : cases)
    {
        SetUp();
        setText (U"a");
        robot (1, Timing::onTheBeat, 1);
        int w = -1;
        ASSERT_EQ (engine->robotTakes (reader, 0, U'a', 'a', c.frequency, 0.0, 0, w, false), 1);
        EXPECT_NEAR (lastQueued (0).pitchHz, hz (c.note), 1e-9) << c.frequency;
    }
}

TEST_F (RobotSpeak, lettersAndBabbleSayOneCharacterPerStep)
{
    const auto& speech = Swashels::speech::characterSpeech();
    struct Case
    {
        int says;
        char32_t character;
        int code;
        double scramble;
        std::string phones; // empty: the robot leaves the step to the letters
    };
    const Case cases[] = {
        { 1, U'a', 'a', 0.0, "EY1" },
        { 1, U'é', 0xE9, 0.0, "IY1" },
        { 1, U'7', '7', 0.0, "S EH1 V AX0 N" },
        { 1, U'!', '!', 0.0, "" },
        { 1, U'a', 0x41, 1.0, phoneText (speech.babble[0x41]) },  // a scrambled cell babbles the played code
        { 2, U'a', 0x41, 0.0, phoneText (speech.babble[0x41]) },
        { 2, U'?', '?', 0.0, "" },
        { 0, U'q', 'q', 0.0, "K Y UW1" },  // a letter outside any word (a changed cell) is spelled
    };
    for (const auto& c : cases)
    {
        SetUp();
        setText (U"ab");
        robot (4, Timing::onTheBeat, c.says);
        settings().wheelScramble = c.scramble;
        int w = -1;
        const int taken = engine->robotTakes (reader, 0, c.character, c.code, 300.0, 0.0, 0, w, false);
        SCOPED_TRACE (c.phones);
        if (c.phones.empty())
        {
            EXPECT_EQ (taken, 0);
            EXPECT_EQ (engine->robotVoices[0].pendingCount, 0);
            continue;
        }
        EXPECT_EQ (taken, 1);
        EXPECT_EQ (w, -1);
        EXPECT_EQ (phonesOf (lastQueued (0)), c.phones);
        EXPECT_GE (lastQueued (0).targetLength, stepAt120 * 0.92);
        EXPECT_LT (lastQueued (0).targetLength, stepAt120 * 0.92 + 0.161);
    }
}

TEST_F (RobotSpeak, aScrambledWordIsBabbledFromTheCodesOfItsCells)
{
    const auto& babble = Swashels::speech::characterSpeech().babble;
    robot (2, Timing::onTheBeat);
    setText (U"hi you");
    settings().wheelScramble = 1.0; // every cell scrambles
    settings().xorMask = 0x05;
    settings().rotate = 1;
    const auto& text = *engine->field.text;
    const auto babbleOf = [&] (int cell)
    {
        const int code = Swashels::flipAndShift (text.cellCode[(size_t) cell], 0x05, 1) ^ Swashels::scrambleMask (cell, 1.0);
        return phoneText (babble[(size_t) code]);
    };

    // On the row: the letters' own cells follow the first.
    ASSERT_EQ (take (0), 1);
    EXPECT_EQ (word, 0);
    EXPECT_EQ (phonesOf (lastQueued (0)), babbleOf (0) + " " + babbleOf (1));
    EXPECT_NEAR (lastQueued (0).targetLength - leadOf (lastQueued (0)) / rate, 2 * stepAt120 * 0.92, 1e-12);

    // At the row's end the word does not fit: its letters are at their cells of
    // the column's text order.
    ASSERT_EQ (174 % 6, 0);
    ASSERT_EQ (take (174), 1);
    const auto& typed = text.orders[(size_t) reader.column].cells;
    EXPECT_EQ (phonesOf (lastQueued (1)), babbleOf (typed[0]) + " " + babbleOf (typed[1]));

    // Unscrambled, the word is said.
    settings().wheelScramble = 0.0;
    ASSERT_EQ (take (0), 1);
    EXPECT_EQ (phonesOf (lastQueued (2)), "HH AY1");
}

TEST_F (RobotSpeak, punctuationAfterTheUnitSetsItsEndingAndTheReadersMark)
{
    struct Case { std::u32string text; int mark; };
    const Case cases[] = {
        { U"go. x", 1 }, { U"go! x", 1 }, { U"go? x", 2 }, { U"go, x", 3 }, { U"go; x", 3 },
        { U"go: x", 3 }, { U"go x", 0 }, { U"go", 0 }, { U"go   ?", 2 }, { U"go-x", 0 },
    };
    for (const auto& c : cases)
    {
        SetUp();
        robot (1, Timing::onTheBeat);
        setText (c.text);
        reader = handMadeReader (60, 60);
        ASSERT_EQ (take (0), 1);
        EXPECT_EQ (lastQueued (0).settings.ending, c.mark) << (int) c.text.size();
        EXPECT_EQ (reader.lastMark, c.mark);
    }

    // Letters: the first non-space character after the letter.
    SetUp();
    robot (1, Timing::onTheBeat, 1);
    setText (U"ab ?");
    ASSERT_EQ (take (0), 1);
    EXPECT_EQ (reader.lastMark, 0);
    ASSERT_EQ (take (1), 1);
    EXPECT_EQ (reader.lastMark, 2);
}

TEST_F (RobotSpeak, naturalWaitsAfterTheLastUnitByItsPunctuation)
{
    struct Case { int mark; int64_t pause; };
    const Case cases[] = { { 0, 3840 }, { 1, 13440 }, { 2, 13440 }, { 3, 7680 } }; // 0.08, 0.28, 0.28, 0.16 s
    for (const auto& c : cases)
    {
        SetUp();
        robot (1, Timing::natural);
        setText (U"hello");
        render (1000);
        reader.robotEnd = engine->clock + 10000;
        reader.lastMark = c.mark;
        ASSERT_EQ (take (0), 1);
        const auto& u = lastQueued (0);
        EXPECT_EQ (u.startOffset, 10000 + c.pause) << "mark " << c.mark;
        EXPECT_DOUBLE_EQ (u.settings.speed, 0.85);
        EXPECT_EQ (u.targetLength, 0.0);
        EXPECT_EQ (reader.lastMark, 0);
        EXPECT_EQ (reader.robotOnset, engine->clock + u.startOffset + leadOf (u));
    }

    // Nothing said before: nothing to wait for.
    SetUp();
    robot (1, Timing::natural);
    setText (U"hello");
    reader = handMadeReader (60, 60);
    ASSERT_EQ (take (0, 20000), 1);
    EXPECT_EQ (lastQueued (0).startOffset, 20000 - leadOf (lastQueued (0)));
}

TEST_F (RobotSpeak, onTheBeatReportsTheWholeWordWithItsFirstLetterAndPlaysNoLetters)
{
    robot (1, Timing::onTheBeat);
    settings().asTyped = true;
    settings().spread = 0.0;
    setText (U"hello");
    engine->noteOn (60, 60, 1.0);
    render (64);

    const auto& r = engine->readers[0];
    const auto first = readsOf (60);
    ASSERT_EQ (charactersOf (first), U"hello");
    for (const auto& e : first)
    {
        EXPECT_EQ (e.time, r.robotOnset);
        EXPECT_NEAR (e.robotDelay, (double) (r.robotEnd - r.robotOnset) / rate, 1e-9);
    }

    renderUntil (samples (0.6));
    EXPECT_EQ (readsOf (60).size(), 5u); // "e" to "o" report nothing of their own
    EXPECT_TRUE (engine->voices.events.empty());
    EXPECT_EQ (engine->readers[0].steps, 5);
    // The next pass's word started ahead of its step on the next voice.
    EXPECT_EQ (engine->voiceOwner[1], 60);
    EXPECT_EQ (engine->readers[0].aheadPos, 0);
}

TEST_F (RobotSpeak, aUnitStartedAheadPutsItsFirstVowelOnItsStep)
{
    robot (1, Timing::onTheBeat);
    settings().asTyped = true;
    settings().spread = 0.0;
    setText (U"hello world");
    engine->noteOn (60, 60, 1.0);
    renderUntil (samples (0.8));

    const auto w = eventsWhere ([] (const Swashels::ReadEvent& e) { return e.character == U'w'; });
    ASSERT_EQ (w.size(), 1u);
    EXPECT_EQ (w[0].time, samples (6 * stepAt120));
    // Its consonant began before the step.
    EXPECT_EQ (engine->voiceOwner[1], 60);
}

TEST_F (RobotSpeak, naturalStartsTheNextUnitAPauseAfterAFullStop)
{
    robot (1, Timing::natural);
    settings().asTyped = true;
    settings().spread = 0.0;
    settings().tempo = 240.0; // steps come faster than the words
    setText (U"Hi. yo");
    engine->noteOn (60, 60, 1.0);
    render (64);
    const int64_t hiEnd = engine->readers[0].robotEnd;
    ASSERT_GT (hiEnd, 0);
    EXPECT_EQ (engine->readers[0].lastMark, 1);

    renderUntil (samples (1.0));
    const auto y = eventsWhere ([] (const Swashels::ReadEvent& e) { return e.character == U'y'; });
    ASSERT_FALSE (y.empty());
    EXPECT_GE (y[0].time, hiEnd + samples (0.28));
    // The full stop is no unit: it plays as a letter once the robot has finished.
    const auto stop = eventsWhere ([] (const Swashels::ReadEvent& e) { return e.character == U'.'; });
    ASSERT_FALSE (stop.empty());
    EXPECT_EQ (stop[0].time, hiEnd);
}

TEST_F (RobotSpeak, placingBudgetsTheConsonantsBeforeTheFirstVowel)
{
    const auto tokens = testsupport::says ("S T R IY1 T");
    struct Case
    {
        const char* name;
        bool sing, accent, singEarly;
        double target, stepBeats;
        int64_t budget;
    };
    const Case cases[] = {
        { "singing", true, true, false, 0.0, 0.25, 4080 },          // 85 ms
        { "singing early", true, true, true, 0.0, 0.25, 5760 },     // the lookahead
        { "speaking freely", false, false, false, 0.0, 0.25, 9600 }, // 200 ms
        { "speaking to a target", false, false, false, 0.3, 0.25, 7680 },
        { "arpeggio, short steps", false, true, false, 0.3, 0.25, 4800 },  // at least 100 ms
        { "arpeggio, mid steps", false, true, false, 0.3, 0.5, 6000 },     // half a step
        { "arpeggio, long steps", false, true, false, 0.3, 1.0, 7680 },    // at most 160 ms
    };
    for (const auto& c : cases)
    {
        SetUp();
        settings().lookaheadMode = c.singEarly ? 2 : 1;
        settings().stepBeats = c.stepBeats;
        const auto timing = engine->startRobot (3, tokens.data(), (int) tokens.size(), 200.0, {}, c.target, 20000,
                                                c.sing, c.accent, -1);
        const auto& u = lastQueued (3);
        SCOPED_TRACE (c.name);
        EXPECT_EQ (u.onsetBudget, c.budget);
        EXPECT_EQ (u.sing, c.sing);
        EXPECT_EQ (u.accent, c.accent);
        const int64_t lead = leadOf (u);
        const int64_t h = c.singEarly ? 5760 : 0;
        EXPECT_EQ (u.startOffset, 20000 + h - lead);
        EXPECT_EQ (timing.onset, engine->clock + 20000 + h);
    }

    // No room before the step: the consonants are squeezed into 85 ms, and the
    // utterance starts at once.
    SetUp();
    const auto timing = engine->startRobot (0, tokens.data(), (int) tokens.size(), 200.0, {}, 0.0, 100, false, false, -1);
    EXPECT_EQ (lastQueued (0).onsetBudget, 4080);
    EXPECT_EQ (lastQueued (0).startOffset, 0);
    EXPECT_EQ (timing.onset, engine->clock + leadOf (lastQueued (0)));

    // Not before the earliest start.
    SetUp();
    render (512);
    engine->startRobot (0, tokens.data(), (int) tokens.size(), 200.0, {}, 0.0, 100, false, false, engine->clock + 7000);
    EXPECT_EQ (lastQueued (0).startOffset, 7000);
}

// What is timed is what is sung: an utterance keeps at most 160 tokens.
TEST_F (RobotSpeak, timingDescribesTheFirst160TokensOfALongUtterance)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "B AA1 ";
    const auto tokens = testsupport::says (text);
    ASSERT_EQ (tokens.size(), 200u);

    const auto endOf = [] (const std::vector<Swashels::speech::Token>& list, int count)
    {
        Swashels::speech::Voice probe;
        probe.prepare (rate);
        std::vector<Swashels::speech::Segment> segments;
        segments.reserve (Swashels::speech::Voice::segmentCapacity);
        probe.build (segments, list.data(), count, 0.0, {});
        probe.tightenOnset (segments, 9600);
        int64_t total = 0;
        for (size_t i = 0; i + 1 < segments.size(); ++i)
            total += segments[i].length;
        return total;
    };
    ASSERT_NE (endOf (tokens, 160), endOf (tokens, 200));

    const auto timing = engine->startRobot (0, tokens.data(), 200, 200.0, {}, 0.0, 20000, false, false, -1);
    const auto& u = lastQueued (0);
    EXPECT_EQ (u.count, 160);
    EXPECT_EQ (timing.end - engine->clock - u.startOffset, endOf (tokens, 160));
}

TEST_F (RobotSpeak, aFullQueueDropsTheUtteranceButStillTimesIt)
{
    const auto tokens = testsupport::says ("M AA1");
    for (int i = 0; i < 8; ++i)
        engine->startRobot (5, tokens.data(), 2, 200.0, {}, 0.0, 20000 + i, false, false, -1);
    EXPECT_EQ (voice (5).pendingCount, 8);
    const auto timing = engine->startRobot (5, tokens.data(), 2, 200.0, {}, 0.0, 30000, false, false, -1);
    EXPECT_EQ (voice (5).pendingCount, 8);
    EXPECT_EQ (voice (5).pending[7].startOffset, 20007 - leadOf (voice (5).pending[7]));
    EXPECT_EQ (timing.onset, engine->clock + 30000);
    EXPECT_GT (timing.end, timing.onset);
}

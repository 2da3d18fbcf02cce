// The engine object: reader starts and releases, limits, take-back, clearing,
// preparing and the cutting of a block into stretches.

#include "EngineFixture.h"

#include <cmath>

using namespace Swashels;
using enginetest::EngineFixture;

namespace
{
// Adds nothing of its own. It only gives the core tests a suite name while they share the prepared
// 48 kHz engine and the recording listener.
class EngineCore : public EngineFixture
{
};
} // namespace

TEST (EngineColumns, notesMapToColumnsByWhiteKeyPosition)
{
    // Notes below the lowest key fall to column 1, as A0 does. Notes above C8 stay in C8's column,
    // so no note reaches the last column of a 175-wide field.
    struct Case { int note, column; };
    const Case cases[] = {
        { 21, 1 },   // A0, the lowest key
        { 0, 1 },    // below the keyboard counts as A0
        { 20, 1 },
        { 22, 3 },   // A sharp 0 sits on the edge of its white neighbours
        { 23, 5 },   // B0
        { 24, 8 },   // C1
        { 60, 79 },  // middle C: 23 white keys below it
        { 61, 80 },
        { 108, 173 }, // C8: floor (175 × 51.5 / 52)
        { 127, 173 },
        { -50, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Engine::columnOfNote (c.note, 175), c.column) << "note " << c.note;

    // Starting at 0 means the first key only needs a non-negative column. After that, each key's
    // column must be at least the one before it, so columns never run backwards along the
    // keyboard.
    int previous = 0;
    for (int note = 21; note <= 108; ++note)
    {
        const int column = Engine::columnOfNote (note, 175);
        EXPECT_GE (column, previous);
        EXPECT_LE (column, 174);
        previous = column;
    }
}

// Uses reader id 188 (60 + 128) with note 64 so the event shows the reader and the note as
// separate values. Nothing has been rendered or read yet, so the time is 0 and the cell and word
// start are both -1.
TEST_F (EngineCore, startedEventCarriesColumnNoteAndLevel)
{
    engine->noteOn (60 + 128, 64, 0.7);
    ASSERT_EQ (listener.events.size(), 1u);
    const auto& e = listener.events[0];
    EXPECT_TRUE (e.started);
    EXPECT_EQ (e.time, 0);
    EXPECT_EQ (e.cell, -1);
    EXPECT_EQ (e.column, Engine::columnOfNote (64, 175));
    EXPECT_EQ (e.note, 64);
    EXPECT_EQ (e.readerNote, 64);
    EXPECT_EQ (e.reader, 60 + 128);
    EXPECT_DOUBLE_EQ (e.level, 0.7);
    EXPECT_EQ (e.wordStart, -1);
    ASSERT_EQ (engine->readers.size(), 1u);
    EXPECT_EQ (engine->readers[0].serial, 1);
    EXPECT_TRUE (engine->readers[0].held);
    EXPECT_TRUE (engine->readers[0].looping);
}

// With lookahead mode 2 at clock 1000, the start and the end are both stamped 0.12 s ahead. At 48
// kHz that is 1000 + 5760 = 6760, and the end from clearSound is stamped the same way.
TEST_F (EngineCore, singEarlyStampsStartsAndEndsWithTheLookahead)
{
    settings().lookaheadMode = 2;
    render (1000);
    engine->noteOn (60, 60, 0.8);
    engine->clearSound();
    const auto started = eventsWhere ([] (const ReadEvent& e) { return e.started; });
    const auto ended = endsOf (60);
    ASSERT_EQ (started.size(), 1u);
    ASSERT_EQ (ended.size(), 1u);
    EXPECT_EQ (started[0].time, 1000 + std::llround (0.12 * rate));
    EXPECT_EQ (ended[0].time, 1000 + std::llround (0.12 * rate));
}

// Drift 1.0 makes mutate report changes. A single 5000-frame call is handled as the stretches
// 0–2047, 2048–4095 and 4096–4999, so the distinct change times are 0, 2048 and 4096.
TEST_F (EngineCore, blocksAreCutIntoStretchesOfAtMost2048Frames)
{
    // Mutate reports its changes at the start of the stretch that makes them.
    settings().drift = 1.0;
    std::vector<float> l (5000), r (5000);
    engine->process (l.data(), r.data(), 5000);
    EXPECT_EQ (engine->clock, 5000);

    // Keeps the first time of each run of equal times, so change events that share a stretch count
    // once.
    std::vector<int64_t> starts;
    for (const auto& e : changes())
        if (starts.empty() || starts.back() != e.time)
            starts.push_back (e.time);
    EXPECT_EQ (starts, (std::vector<int64_t> { 0, 2048, 4096 }));
}

TEST_F (EngineCore, processOfNoFramesChangesNothing)
{
    settings().drift = 1.0;
    engine->noteOn (60, 60, 1.0);
    // Drops the started event from the note-on so that only events from the two process calls
    // could show up.
    listener.events.clear();
    float l = 0.5f, r = 0.25f;
    // A zero and a negative frame count must both return without moving the clock, reading, or
    // writing either sample.
    engine->process (&l, &r, 0);
    engine->process (&l, &r, -7);
    EXPECT_EQ (engine->clock, 0);
    EXPECT_TRUE (listener.events.empty());
    EXPECT_EQ (l, 0.5f);
    EXPECT_EQ (r, 0.25f);
    EXPECT_EQ (engine->readers[0].steps, 0);
}

// Builds an engine without the fixture so that prepare never runs. The engine must still render
// and report events at its default rate of 48000.
TEST (EngineUnprepared, playsAtItsDefaultRateBeforePrepare)
{
    auto engine = std::make_unique<Engine>();
    enginetest::RecordingListener listener;
    engine->listener = &listener;
    engine->noteOn (60, 60, 1.0);
    std::vector<float> l (1024), r (1024);
    engine->process (l.data(), r.data(), 1024);
    engine->noteOff (60);
    engine->process (l.data(), r.data(), 1024);
    EXPECT_EQ (engine->clock, 2048);
    EXPECT_DOUBLE_EQ (engine->sampleRate, 48000.0);
    EXPECT_GE (listener.events.size(), 2u);
}

// Each setting is pushed out of range, and a NaN is used for spread. Rendering must still read
// characters and write the clamped values back in place. For example, tempo 0 becomes 120, xorMask
// 0x1FF becomes 0xFF, a voice of 40 becomes 10, and lookahead mode 9 becomes 2.
TEST_F (EngineCore, settingsOutOfRangeAreClampedBeforeUse)
{
    auto& s = settings();
    s.tempo = 0.0;
    s.stepBeats = -1.0;
    s.length = 99;
    s.scale = -3;
    s.voice = 40;
    s.keyMode = 77;
    s.keyRoot = -1;
    s.rotate = 12;
    s.xorMask = 0x1FF;
    s.drift = 1e9;
    s.spread = std::nan ("");
    s.decay = 1e12;
    s.robot = 99;
    s.lookaheadMode = 9;
    // One-letter words: the robot (on here) reports every step it says.
    setText (U"a b c");
    engine->noteOn (60, 60, 1.0);
    render (4096);

    EXPECT_DOUBLE_EQ (s.tempo, 120.0);
    EXPECT_DOUBLE_EQ (s.stepBeats, 0.25);
    EXPECT_EQ (s.length, 7);
    EXPECT_EQ (s.scale, 0);
    EXPECT_EQ (s.voice, 10);
    EXPECT_EQ (s.keyMode, 8);
    EXPECT_EQ (s.keyRoot, 11);
    EXPECT_EQ (s.rotate, 4);
    EXPECT_EQ (s.xorMask, 0xFF);
    EXPECT_DOUBLE_EQ (s.drift, 1.0);
    EXPECT_DOUBLE_EQ (s.spread, 0.2);
    EXPECT_DOUBLE_EQ (s.decay, 4.0);
    EXPECT_EQ (s.robot, 6);
    EXPECT_EQ (s.lookaheadMode, 2);
    EXPECT_FALSE (readsOf (60).empty());
}

// Ten readers for keys 40 to 49 fill the active limit. The eleventh note-on marks the oldest, key
// 40, as done and not held, but it stays in the list until the next render removes it and reports
// its single end.
TEST_F (EngineCore, anEleventhActiveReaderEndsTheOldestActiveOne)
{
    for (int key = 40; key < 50; ++key)
        engine->noteOn (key, key, 1.0);
    for (const auto& r : engine->readers)
        EXPECT_FALSE (r.done);

    engine->noteOn (50, 50, 1.0);
    ASSERT_EQ (engine->readers.size(), 11u);
    EXPECT_TRUE (engine->readers[0].done);
    EXPECT_FALSE (engine->readers[0].held);
    for (size_t i = 1; i < engine->readers.size(); ++i)
        EXPECT_FALSE (engine->readers[i].done);

    render (256);
    EXPECT_EQ (engine->readers.size(), 10u);
    EXPECT_EQ (endsOf (40).size(), 1u);
    EXPECT_EQ (engine->readers[0].id, 41);

    // Its key going up later finds no held reader.
    engine->noteOff (40);
    // The ended reader has already been removed, so releasing its key starts and removes nothing.
    EXPECT_EQ (engine->readers.size(), 10u);
}

// 300 note-ons are made with no render between them. Readers that the active limit ends are
// therefore never removed, and the list fills at 256. Later note-ons start no reader, send no
// started event and take no serial, so the serial stops at 256.
TEST_F (EngineCore, aToneFindingTheReaderListFullStartsNoReader)
{
    for (int id = 0; id < 300; ++id)
        engine->noteOn (id, 40 + id % 60, 1.0);
    EXPECT_EQ (engine->readers.size(), 256u);
    EXPECT_EQ (eventsWhere ([] (const ReadEvent& e) { return e.started; }).size(), 256u);
    EXPECT_EQ (engine->readerSerial, 256);
}

// At 120 bpm and a quarter-beat step, each step lasts 0.125 s, or 6000 frames. The key is released
// after 5.5 steps of a 4-step loop. That is past the first pass, so the reader finishes the second
// pass: 8 reads and then one end.
TEST_F (EngineCore, releasedReaderFinishesItsLoopAndReportsItsEnd)
{
    settings().length = 0; // 4 steps
    settings().spread = 0.0;
    setText (U"abcdefgh");
    engine->noteOn (60, 60, 1.0);
    // 0.125 × 5.5 s is 33000 frames. Reads have happened at 0, 6000 and so on up to 30000, which
    // is six steps.
    render (samples (0.125 * 5.5));
    engine->noteOff (60);
    EXPECT_EQ (engine->readers.size(), 1u);
    renderSeconds (2.0);
    EXPECT_EQ (readsOf (60).size(), 8u);
    ASSERT_EQ (endsOf (60).size(), 1u);
    EXPECT_TRUE (engine->readers.empty());
}

// Three readers are sounding at clock 9000. clearSound must end each one at once with an end event
// stamped 9000. It must empty the readers and voice events, reset the cursor and voice owner, and
// keep the clock where it is. After that, rendering is silent and sends no events.
TEST_F (EngineCore, clearSoundEndsEveryReaderAndLeavesNothingSounding)
{
    setText (U"abcdefgh");
    for (int key = 60; key < 63; ++key)
        engine->noteOn (key, key, 1.0);
    render (9000);
    listener.events.clear();

    engine->clearSound();
    const auto ended = eventsWhere ([] (const ReadEvent& e) { return e.ended; });
    ASSERT_EQ (ended.size(), 3u);
    for (const auto& e : ended)
    {
        EXPECT_EQ (e.time, 9000);
        EXPECT_EQ (e.cell, -1);
        EXPECT_EQ (e.note, e.readerNote);
        EXPECT_EQ (e.column, Engine::columnOfNote (e.note, 175));
    }
    EXPECT_TRUE (engine->readers.empty());
    EXPECT_TRUE (engine->voices.events.empty());
    EXPECT_EQ (engine->unitCursor, -1);
    EXPECT_EQ (engine->voiceOwner[0], -1);
    EXPECT_EQ (engine->clock, 9000);

    listener.events.clear();
    render (4096);
    for (size_t i = 0; i < left.size() && i < 4096; ++i)
        ASSERT_EQ (left[i], 0.0f);
    EXPECT_TRUE (listener.events.empty());
}

// prepare runs at a new rate while two readers are live. It must report both ends and empty the
// list. It also restarts the clock and time offset, pushes the last note-on far into the past, and
// reseeds both random states to 1 and 2. It points the voices at the engine's mutate state and
// sizes the robot buffer to 2048, even though the block size passed is 256.
TEST_F (EngineCore, prepareEndsEveryReaderAndRestartsTheClock)
{
    setText (U"abc");
    engine->noteOn (60, 60, 1.0);
    engine->noteOn (64, 64, 1.0);
    render (3000);
    engine->timeOffset = 3.0;
    listener.events.clear();

    engine->prepare (44100.0, 256);
    EXPECT_EQ (eventsWhere ([] (const ReadEvent& e) { return e.ended; }).size(), 2u);
    EXPECT_TRUE (engine->readers.empty());
    EXPECT_EQ (engine->clock, 0);
    EXPECT_DOUBLE_EQ (engine->timeOffset, 0.0);
    EXPECT_EQ (engine->lastNoteOnAt, -1000000);
    EXPECT_EQ (engine->mutateRandom, 1u);
    EXPECT_EQ (engine->scatterRandom, 2u);
    EXPECT_DOUBLE_EQ (engine->sampleRate, 44100.0);
    EXPECT_EQ (engine->voices.random, &engine->mutateRandom);
    EXPECT_EQ (engine->robotLeft.size(), 2048u);
}

// Every reading position and memory field is set to a non-default value. rewind must return all of
// them to their start values but keep the one live reader.
TEST_F (EngineCore, rewindSendsTheReadingBackWithoutTouchingReaders)
{
    engine->readOnPos = 17;
    engine->groupStart = 9;
    engine->groupVoice = 3;
    engine->groupReader = 60;
    engine->unitCursor = 4;
    engine->lastSungOnAt = 100;
    engine->lastArpNote = 62;
    engine->carriedCount = 2;
    engine->lastCutAt = 50;
    engine->noteOn (60, 60, 1.0);
    engine->rewind();
    EXPECT_EQ (engine->readOnPos, 0);
    EXPECT_EQ (engine->groupStart, 0);
    EXPECT_EQ (engine->groupVoice, -1);
    EXPECT_EQ (engine->groupReader, -1);
    EXPECT_EQ (engine->unitCursor, -1);
    EXPECT_EQ (engine->lastSungOnAt, -1);
    EXPECT_EQ (engine->lastArpNote, -1);
    EXPECT_EQ (engine->sungUnit, nullptr);
    EXPECT_EQ (engine->carriedCount, 0);
    EXPECT_EQ (engine->lastCutAt, -1);
    EXPECT_EQ (engine->readers.size(), 1u);
}

// --- Read On -------------------------------------------------------------

TEST_F (EngineCore, keysWithin30msShareAGroupAndLaterKeysStartANewOne)
{
    // The gaps are 0.029 s (1392 frames) and 0.031 s (1488 frames), one on each side of the 30 ms
    // (1440 frames) window for joining a group.
    struct Case { int64_t gap; bool sameGroup; };
    const Case cases[] = { { samples (0.029), true }, { samples (0.031), false } };
    for (const auto& c : cases)
    {
        // SetUp prepares the same engine again, which ends the previous case's readers and resets
        // the clock. The listener keeps its events, so they are cleared next.
        SetUp();
        listener.events.clear();
        settings().readOn = true;
        settings().spread = 0.0;
        setText (U"abcdefghij");
        engine->noteOn (60, 60, 1.0);
        // Rendering in 64-frame blocks lets the second note-on land near the exact gap. The first
        // key reads "a" at frame 0.
        render (c.gap, 64);
        engine->noteOn (64, 64, 1.0);
        ASSERT_EQ (engine->readers.size(), 2u);
        const auto& first = engine->readers[0];
        const auto& second = engine->readers[1];
        EXPECT_TRUE (second.grouped);
        EXPECT_TRUE (second.asTyped);
        if (c.sameGroup)
        {
            EXPECT_FALSE (first.done);
            EXPECT_EQ (second.startPos, first.startPos);
        }
        else
        {
            // Outside the window, the first reader is ended. The new group starts at the position
            // after what the first key read, so it reads "b".
            EXPECT_TRUE (first.done);
            EXPECT_EQ (second.startPos, 1); // the first key read "a"
        }
        render (64);
        const auto firstReads = readsOf (60);
        const auto secondReads = readsOf (64);
        ASSERT_FALSE (firstReads.empty());
        ASSERT_FALSE (secondReads.empty());
        EXPECT_EQ (firstReads[0].character, U'a');
        EXPECT_EQ (secondReads[0].character, c.sameGroup ? U'a' : U'b');
        EXPECT_EQ (endsOf (60).size(), c.sameGroup ? 0u : 1u);
    }
}

// 3000 letters are typed and the read-on position is set to 2900. The group start keeps 2900, but
// the reader's position wraps past the end of its column's order to 100.
TEST_F (EngineCore, readOnStartBeyondTheFieldWrapsToTheOrderLength)
{
    std::u32string text;
    for (int i = 0; i < 3000; ++i)
        text += (char32_t) (U'a' + i % 26);
    settings().readOn = true;
    setText (text);
    engine->readOnPos = 2900;
    engine->noteOn (60, 60, 1.0);
    ASSERT_EQ (engine->readers.size(), 1u);
    EXPECT_EQ (engine->groupStart, 2900);
    EXPECT_EQ (engine->readers[0].pos, 100);
    EXPECT_EQ (engine->readers[0].startPos, 100);
    render (256);
    const auto reads = readsOf (60);
    ASSERT_EQ (reads.size(), 1u);
    // The first read must be the cell at index 100 of the reader's column order. This confirms the
    // wrapped position is the one actually read.
    const auto& order = engine->field.text->orders[(size_t) engine->readers[0].column];
    EXPECT_EQ (reads[0].cell, order.cells[100]);
}

// --- Stop on Key Up and take-back --------------------------------------------

TEST_F (EngineCore, aReleaseJustAfterAStepTakesTheStepBack)
{
    // Timing 1 puts steps on the grid at 0 and 6000. A release 10 ms (480 frames) after the second
    // step takes that step back and leaves one read. A release at 13 ms (624 frames) keeps it and
    // leaves two.
    struct Case { double releaseAfter; size_t reads; };
    const Case cases[] = { { 0.010, 1 }, { 0.013, 2 } };
    for (const auto& c : cases)
    {
        SetUp();
        listener.events.clear();
        settings().timing = 1;
        settings().stopOnRelease = true;
        settings().spread = 0.0;
        setText (U"abcdefgh");
        engine->noteOn (60, 60, 1.0); // on the grid: steps at 0 and 6000
        // Renders exactly 6480 or 6624 frames in 256-frame blocks, so the release lands on that
        // exact frame.
        render (6000 + samples (c.releaseAfter), 256);
        engine->noteOff (60);
        renderSeconds (0.5);
        const auto reads = readsOf (60);
        ASSERT_EQ (reads.size(), c.reads) << "released " << c.releaseAfter << " s after the step";
        EXPECT_EQ (reads.back().time, (int64_t) (c.reads - 1) * 6000); // delivery waited, its time did not
        EXPECT_EQ (endsOf (60).size(), 1u);
        EXPECT_TRUE (engine->readers.empty());
    }
}

// The reader's last step is at t = 100000. It is released 10 ms later, and the voices' time is t +
// 480. The six events cover each case the take-back has to sort by start time and release time.
TEST_F (EngineCore, takeBackRemovesWaitingNotesFadesSoundingOnesAndRestoresTheCutNote)
{
    settings().timing = 1;
    settings().stopOnRelease = true;
    engine->noteOn (60, 60, 1.0);
    auto& reader = engine->readers[0];
    const int64_t t = 100000;
    reader.steps = 3;
    reader.lastStepAt = t;
    reader.releasedAt = t + samples (0.010);
    reader.pendingDue = t + 2000;
    engine->voices.now = t + samples (0.010);

    // Builds an event with only a serial, start and release set. All other fields keep their
    // defaults, so for example releaseCoef stays 0.
    auto note = [] (int serial, int64_t start, int64_t releaseAt)
    {
        Voices::Event e;
        e.serial = serial;
        e.start = start;
        e.releaseAt = releaseAt;
        return e;
    };
    auto& events = engine->voices.events;
    events.clear();
    events.push_back (note (reader.serial, t - 6000, t + 600));      // cut off by the step, fade not begun
    events.push_back (note (reader.serial + 1, t + 240, -1));        // another reader's
    events.push_back (note (reader.serial, t + 240, -1));            // the step's, sounding
    events.push_back (note (reader.serial, t + 6000, -1));           // not started yet
    events.push_back (note (reader.serial, t - 12000, t - 6000));    // cut long before
    events.push_back (note (reader.serial, t - 3000, t + 240));      // cut off by the step, already fading

    // The expected outcome is as follows. The note not yet started is removed, leaving five
    // events. The cut note that had not begun to fade gets release -1 again. The step's sounding
    // note is released now with a 3 ms fade, with coefficient exp(-1 / 144) at 48 kHz. The other
    // reader's note and the notes cut earlier are left alone. The pending step is cancelled, and
    // takenBackAt records the step's time.
    engine->takeBackCaughtStep (reader);

    ASSERT_EQ (events.size(), 5u);
    EXPECT_EQ (events[0].releaseAt, -1);
    EXPECT_EQ (events[1].releaseAt, -1);
    EXPECT_DOUBLE_EQ (events[1].releaseCoef, 0.0);
    EXPECT_EQ (events[2].releaseAt, engine->voices.now);
    EXPECT_DOUBLE_EQ (events[2].releaseCoef, std::exp (-1.0 / (0.003 * rate)));
    EXPECT_EQ (events[3].releaseAt, t - 6000);
    EXPECT_EQ (events[4].releaseAt, t + 240); // a note already fading is left to fade
    EXPECT_EQ (reader.takenBackAt, t);
    EXPECT_EQ (reader.pendingDue, -1);

    // The same step is never taken back twice.
    events[0].releaseAt = t + 600;
    engine->takeBackCaughtStep (reader);
    EXPECT_EQ (events[0].releaseAt, t + 600);
}

// Whether the take-back window widens depends on how long ago the last note-on was. With a note-on
// 1 s before the step, 10 ms is inside the window and 13 ms is not. With a note-on 20 ms before
// the step, 20 ms is still inside and 26 ms is not. A release before the step is never taken back.
TEST_F (EngineCore, takeBackWindowWidensNearANoteOn)
{
    struct Case { int64_t noteOnBeforeStep; double releaseAfter; bool takenBack; };
    const Case cases[] = {
        { 48000, 0.010, true }, { 48000, 0.013, false },
        { samples (0.020), 0.020, true }, { samples (0.020), 0.026, false },
        { 48000, -0.001, false },
    };
    for (const auto& c : cases)
    {
        SetUp();
        settings().timing = 1;
        settings().stopOnRelease = true;
        engine->noteOn (60, 60, 1.0);
        auto& reader = engine->readers[0];
        const int64_t t = 100000;
        reader.steps = 2;
        reader.lastStepAt = t;
        reader.releasedAt = t + samples (c.releaseAfter);
        reader.pendingDue = t + 1200;
        engine->lastNoteOnAt = t - c.noteOnBeforeStep;
        engine->takeBackCaughtStep (reader);
        EXPECT_EQ (reader.pendingDue == -1, c.takenBack) << c.noteOnBeforeStep << " " << c.releaseAfter;
    }
}

// Each row changes one condition from the first row, which is taken back. Turning off
// stopOnRelease, unlocking the timing, or having only one step prevents the take-back. A grouped
// reader is spared only while readOn is on.
TEST_F (EngineCore, takeBackNeedsStopOnKeyUpLockedTimingAndTwoSteps)
{
    struct Case { bool stopOnRelease; int timing; int steps; bool grouped; bool readOn; bool takenBack; };
    const Case cases[] = {
        { true, 1, 2, false, false, true },
        { false, 1, 2, false, false, false },
        { true, 0, 2, false, false, false },
        { true, 1, 1, false, false, false },
        { true, 1, 2, true, true, false },
        { true, 1, 2, true, false, true },
    };
    for (const auto& c : cases)
    {
        SetUp();
        settings().stopOnRelease = c.stopOnRelease;
        settings().timing = c.timing;
        settings().readOn = c.readOn;
        engine->noteOn (60, 60, 1.0);
        auto& reader = engine->readers[0];
        reader.steps = c.steps;
        reader.grouped = c.grouped;
        reader.lastStepAt = 100000;
        reader.releasedAt = 100000 + 100;
        reader.pendingDue = 100500;
        // A last note-on at frame 0 is 100000 frames before the step, so only the basic window
        // applies to the 100-frame release.
        engine->lastNoteOnAt = 0;
        engine->takeBackCaughtStep (reader);
        EXPECT_EQ (reader.pendingDue == -1, c.takenBack);
    }
}

// The key goes down at 3000, between grid points, and is released before its first step. It is
// marked to end after that step rather than ended at once, so it plays one read at 6000 and then
// ends.
TEST_F (EngineCore, aKeyReleasedBeforeItsFirstStepStillPlaysOneStep)
{
    settings().timing = 1;
    settings().stopOnRelease = true;
    setText (U"abcdefgh");
    render (3000); // between grid points: the first step waits for 6000
    engine->noteOn (60, 60, 1.0);
    engine->noteOff (60);
    EXPECT_TRUE (engine->readers[0].endAfterStep);
    EXPECT_FALSE (engine->readers[0].done);
    renderSeconds (1.0);
    const auto reads = readsOf (60);
    ASSERT_EQ (reads.size(), 1u);
    EXPECT_EQ (reads[0].time, 6000);
    EXPECT_EQ (endsOf (60).size(), 1u);
    EXPECT_TRUE (engine->readers.empty());
}

// Length 1 gives an 8-step loop. Without stop-on-release, a release after about two steps must not
// end the reader, and 3 s is long enough for the whole loop of 8 reads.
TEST_F (EngineCore, withoutStopOnKeyUpAReleasedReaderKeepsReadingItsLoop)
{
    settings().spread = 0.0;
    settings().length = 1; // 8 steps
    setText (U"abcdefghij");
    engine->noteOn (60, 60, 1.0);
    render (6000 * 2 + 100);
    engine->noteOff (60);
    EXPECT_FALSE (engine->readers[0].done);
    renderSeconds (3.0);
    EXPECT_EQ (readsOf (60).size(), 8u);
}

// --- Sung readers --------------------------------------------------------------

TEST_F (EngineCore, sungReadersLiftToTheCharactersLowestNoteAndPlayNoLetters)
{
    // The lift is always a multiple of 12 and raises the key to the character's range. A sung
    // reader never joins a read-on group, makes no voice events, never steps, and ends as soon as
    // its key is released.
    struct Case { int robot; bool arp; int note; int lift; };
    const Case cases[] = {
        { 5, false, 40, 12 }, // Little Kevin sings note 40 at 52
        { 1, false, 48, 0 },
        { 2, false, 20, 24 },
        { 3, true, 35, 12 },
        { 6, false, 21, 0 },
        { 9, false, 10, 12 }, // past the last character acts as Big Norman
    };
    for (const auto& c : cases)
    {
        SetUp();
        listener.events.clear();
        setText (U"abcdefgh");
        settings().robot = c.robot;
        settings().robotSing = ! c.arp;
        settings().robotArp = c.arp;
        settings().readOn = true; // ignored while the robot sings
        engine->noteOn (c.note, c.note, 1.0);
        ASSERT_EQ (engine->readers.size(), 1u);
        const auto& reader = engine->readers[0];
        EXPECT_TRUE (reader.sung);
        EXPECT_EQ (reader.singLift, c.lift) << "robot " << c.robot << " note " << c.note;
        EXPECT_FALSE (reader.grouped);

        // The note-on's own voice events are dropped, so only events made while rendering would
        // count.
        engine->voices.events.clear();
        renderSeconds (0.5);
        EXPECT_TRUE (engine->voices.events.empty());
        EXPECT_EQ (engine->readers[0].steps, 0);

        engine->noteOff (c.note);
        EXPECT_TRUE (engine->readers[0].done);
        render (256);
        EXPECT_TRUE (engine->readers.empty());
        EXPECT_EQ (endsOf (c.note).size(), 1u);
    }
}

// Notes of ±2 billion must be clamped to 0 or 127, both when sung and when spoken after a sounding
// voice, and the output must stay finite.
TEST_F (EngineCore, notesOutsideTheMidiRangePlayAsTheNearestMidiNote)
{
    struct Case { int note; int expected; bool sing; };
    const Case cases[] = {
        { -2000000000, 0, true },   // sung: lifted to the character's lowest note
        { 2000000000, 127, true },
        { -2000000000, 0, false },  // spoken in a read-on group that follows a sounding voice
        { 2000000000, 127, false },
    };
    for (const auto& c : cases)
    {
        SetUp();
        listener.events.clear();
        setText (U"hello there friend");
        settings().robot = 1;
        settings().robotSing = c.sing;
        settings().readOn = true;
        engine->noteOn (60, 60, 1.0);
        renderSeconds (0.3);
        engine->noteOn (1, c.note, 1.0);
        ASSERT_FALSE (engine->readers.empty());
        EXPECT_EQ (engine->readers.back().note, c.expected) << c.note;
        renderSeconds (0.5);
        // render always writes into the start of the buffers, so the first 256 samples hold the
        // last block rendered.
        for (size_t i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i])) << c.note;
    }
}

// Robot 0 turns singing off even with robotSing set. The reader is not sung and reads a letter on
// its first step at frame 0.
TEST_F (EngineCore, withTheRobotOffSingTimingReadsLetters)
{
    setText (U"abcdefgh");
    settings().robot = 0;
    settings().robotSing = true;
    engine->noteOn (60, 60, 1.0);
    EXPECT_FALSE (engine->readers[0].sung);
    render (256);
    EXPECT_EQ (readsOf (60).size(), 1u);
}

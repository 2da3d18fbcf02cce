// The frame loop's playback: events held until the estimated audio clock
// reaches them, the windows around it (played, waiting, dropped, late), the
// caps, the sung word's hold, the wave's sources and a text change's stale
// cell changes.

#include "ViewTestSupport.h"

#include "core/PluginProcessor.h"
#include "editor/ContentPlayback.h"
#include "editor/widgets/FieldView.h"
#include "editor/widgets/PrintoutView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Timing = ContentPlayback::Timing;
using viewtest::changed;
using viewtest::started;

namespace
{
// One second of audio is 48000 samples at this rate.
constexpr double rate = 48000.0;
constexpr int64_t second = 48000;

class ContentPlaybackTest : public ::testing::Test
{
protected:
    // The fixture records every event that reaches onRead. It also publishes a block ending at 100
    // s with no block size, so the clock estimate starts at exactly 100 * second.
    ContentPlaybackTest()
    {
        processor.setRateAndBufferSizeDetails (rate, 512);
        view.onRead = [this] (const Swashels::ReadEvent& e) { seen.push_back (e); };
        blockEndsAt (100 * second);
    }

    // The audio thread finished a block ending at this sample, just now.
    void blockEndsAt (int64_t sample, int blockSize = 0)
    {
        // These fields stamp the block as finished at the current fake wall time, so no time has
        // yet passed since it ended.
        processor.samplesProcessed = sample;
        processor.lastBlockSize = blockSize;
        processor.lastBlockMs = wallMs;
    }

    // The event is stamped with its audio time and pushed into the processor's queue; a full queue
    // fails the test here.
    void send (Swashels::ReadEvent e, int64_t time)
    {
        e.time = time;
        ASSERT_TRUE (processor.readEvents.push (e));
    }

    // The lookup is a linear search of the wave's sources by reader id, and it returns null once
    // that reader's source is gone.
    const SwashelsUI::WaveField::Source* sourceOf (int reader) const
    {
        for (const auto& s : view.wave.sources)
            if (s.id == reader)
                return &s;
        return nullptr;
    }

    SwashelsProcessor processor;
    SwashelsUI::FieldView view { processor };
    // This is a fake wall clock in milliseconds. Playback reads it through the lambda below, so
    // each test moves time by hand.
    double wallMs = 5000.0;
    ContentPlayback playback { processor, view, [this] { return wallMs; } };
    std::vector<Swashels::ReadEvent> seen;
};
} // namespace

// Events are played from due through one second late, held while up to two seconds ahead
// (inclusive), and dropped beyond that.
TEST_F (ContentPlaybackTest, eventsPlayWaitOrDropByTheirDistanceFromTheAudioClock)
{
    const int64_t now = 100 * second;
    struct Case { const char* what; int64_t time; bool played, waits; };
    const Case cases[] = {
        { "at the estimate", now, true, false },
        { "one sample ahead", now + 1, false, true },
        { "exactly two seconds ahead", now + 2 * second, false, true },
        { "beyond two seconds ahead", now + 2 * second + 1, false, false },
        { "exactly one second late", now - second, true, false },
    };

    for (const auto& c : cases)
    {
        // The list and the waiting events are cleared each round so every case is judged alone.
        SCOPED_TRACE (c.what);
        seen.clear();
        view.pending.clear();
        send (viewtest::read (7, 10, U'a'), c.time);
        playback.takeEvents();

        EXPECT_EQ (seen.size(), c.played ? 1u : 0u);
        EXPECT_EQ (view.pending.size(), c.waits ? 1u : 0u);
    }
}

// The estimate is the start of the last block plus the wall time elapsed since it was published,
// times the rate. With 100 ms that adds 0.1 * 48000 = 4800 samples.
TEST_F (ContentPlaybackTest, theEstimateRunsOnFromTheLastBlockButNeverBackwards)
{
    blockEndsAt (100 * second, 512);
    EXPECT_DOUBLE_EQ (playback.audioClock(), 100.0 * rate - 512);

    wallMs += 100.0;
    EXPECT_DOUBLE_EQ (playback.audioClock(), 100.0 * rate - 512 + 0.1 * rate);

    // 10100 ms have passed, but the step is capped at 0.25 s, which is 12000 samples.
    wallMs += 10000.0; // the audio stopped: at most a quarter of a second on
    EXPECT_DOUBLE_EQ (playback.audioClock(), 100.0 * rate - 512 + 0.25 * rate);

    // The audio thread published a block after the editor read the time.
    processor.lastBlockMs = wallMs + 3.0;
    // A block stamped 3 ms in the future gives negative elapsed time. That is clamped to zero, so
    // the estimate holds at the block start.
    EXPECT_DOUBLE_EQ (playback.audioClock(), 100.0 * rate - 512);
}

// The stamps run from +100 down to +95, so all six are ahead and wait. Once the clock reaches +100
// every one is due, and they play in push order (cells 0 to 5).
TEST_F (ContentPlaybackTest, waitingEventsPlayInQueueOrderOnceTheClockReachesThem)
{
    // Stamped in falling order: they still play in the order they were queued.
    for (int i = 0; i < 6; ++i)
        send (viewtest::read (1, i, U'a'), 100 * second + 100 - i);

    playback.takeEvents();
    ASSERT_EQ (seen.size(), 0u);
    ASSERT_EQ (view.pending.size(), 6u);

    blockEndsAt (100 * second + 100);
    playback.takeEvents();
    ASSERT_EQ (seen.size(), 6u);
    EXPECT_TRUE (view.pending.empty());

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (seen[(size_t) i].cell, i);
}

// Reader 3's start arrives on time so it has a source. Every later event is one sample past the
// one-second window.
TEST_F (ContentPlaybackTest, lateEventsKeepOnlyTheirCellChangesAndReaderEnds)
{
    viewtest::setText (view, "abc");
    const int64_t late = 100 * second - second - 1;
    send (started (3, 40), 100 * second);
    playback.takeEvents();
    ASSERT_NE (sourceOf (3), nullptr);
    seen.clear();

    send (started (4, 80), late);
    send (viewtest::read (3, 12, U'a'), late);
    send (changed (20, U'#'), late);
    send (viewtest::ended (3), late);
    playback.takeEvents();

    // A late start makes no source, and a late read leaves no ring or glow. A late change still
    // alters its cell, and a late end still releases reader 3's hold and reaches onRead.
    EXPECT_EQ (sourceOf (4), nullptr);
    EXPECT_TRUE (view.rings.empty());
    EXPECT_EQ (view.glow[12], 0.0f);
    EXPECT_EQ (view.field.text->cellChar[20], U'#');
    EXPECT_EQ (view.glow[20], 0.0f);           // no flash for a late change
    EXPECT_FALSE (sourceOf (3)->held);
    // The late end reaches the printout, so its line is freed.
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_TRUE (seen[0].ended);
}

// The printout keeps a line for reader 5. An end two seconds late still reaches it through onRead.
TEST_F (ContentPlaybackTest, aLateEndFreesTheReadersPrintoutLine)
{
    SwashelsUI::PrintoutView printout;
    view.onRead = [&printout] (const Swashels::ReadEvent& e) { printout.add (e); };

    send (viewtest::read (5, 3, U'a'), 100 * second);
    playback.takeEvents();
    ASSERT_EQ (printout.lineOf.count (5), 1u);

    send (viewtest::ended (5), 98 * second);
    playback.takeEvents();
    EXPECT_EQ (printout.lineOf.count (5), 0u);
}

// One change is stamped before the text change and one after. textChanged runs while the clock is
// at 100 s, so only the older one is discarded when both come due later.
TEST_F (ContentPlaybackTest, changesStampedBeforeATextChangeAreDropped)
{
    viewtest::setText (view, "abc");
    send (changed (20, U'#'), 100 * second - 10);
    send (changed (21, U'%'), 100 * second + 10);
    blockEndsAt (100 * second);
    playback.textChanged(); // the tick that saw a new text version
    const auto before = view.field.text->cellChar[20];

    blockEndsAt (100 * second + 10);
    playback.takeEvents();
    EXPECT_EQ (view.field.text->cellChar[20], before);
    EXPECT_EQ (view.field.text->cellChar[21], U'%');
}

// field.cells is one past the last cell and -1 is before the first. Either way the image is marked
// stale and nothing else is touched.
TEST_F (ContentPlaybackTest, aChangeOutsideTheGridOnlyMarksTheImageStale)
{
    view.dirty = false;
    playback.play (changed (view.field.cells, U'#'), Timing::due);
    EXPECT_TRUE (view.dirty);
    view.dirty = false;
    playback.play (changed (-1, U'#'), Timing::late);
    EXPECT_TRUE (view.dirty);
}

// Building a second playback on the same processor empties the queue, so the two events queued
// earlier are never played.
TEST_F (ContentPlaybackTest, eventsWaitingBeforeTheEditorOpenedNeverReplay)
{
    send (viewtest::read (1, 5, U'a'), 100 * second);
    send (viewtest::ended (1), 100 * second);
    SwashelsUI::FieldView other { processor };
    ContentPlayback fresh { processor, other, [this] { return wallMs; } };
    EXPECT_EQ (processor.readEvents.waiting(), 0);
}

// wordStart marks a read as part of a sung word. A hold of 1.0e9 keeps the cell lit until a
// release sets a real deadline.
TEST_F (ContentPlaybackTest, theSungWordStaysLitUntilItsLastSingerEndsThenFades)
{
    auto sing = [this] (int reader, int cell) {
        auto e = viewtest::read (reader, cell, U'a');
        e.wordStart = 4;
        playback.play (e, Timing::due);
    };

    sing (1, 30);
    sing (2, 31);
    EXPECT_EQ (view.holdUntil[30], 1.0e9);
    EXPECT_EQ (view.holdUntil[31], 1.0e9);

    playback.play (viewtest::ended (1), Timing::due);
    EXPECT_EQ (view.holdUntil[30], 1.0e9); // reader 2 still sings

    playback.animate (0.5);
    playback.play (viewtest::ended (2), Timing::due);
    // animate advanced the view clock by 0.5, and the last singer's end sets the hold to 0.5 +
    // 0.25 = 0.75.
    EXPECT_DOUBLE_EQ (view.holdUntil[30], 0.75);
    EXPECT_DOUBLE_EQ (view.holdUntil[31], 0.75);

    // A reader that never sang ending later does not hold the word again.
    playback.animate (1.0);
    playback.play (viewtest::ended (9), Timing::due);
    EXPECT_DOUBLE_EQ (view.holdUntil[30], 0.75);

    // A new word releases the old one at once.
    sing (3, 40);
    auto e = viewtest::read (3, 41, U'b');
    e.wordStart = 9;
    playback.play (e, Timing::due);
    EXPECT_LE (view.holdUntil[40], view.clock);
    EXPECT_EQ (view.holdUntil[41], 1.0e9);
    EXPECT_EQ (view.sung.cells, std::vector<int> { 41 });
}

// Reader 1 has ended but is still fading, so its level is above zero until a start at the
// neighbouring cell 51 silences it.
TEST_F (ContentPlaybackTest, aStartSilencesAReleasedNeighbourAndTheThirtyThirdSourcePushesOutTheOldest)
{
    playback.play (started (1, 50), Timing::due);
    playback.animate (0.1);
    playback.play (viewtest::ended (1), Timing::due);
    ASSERT_GT (sourceOf (1)->level, 0.0);

    playback.play (started (2, 51), Timing::due);
    EXPECT_EQ (sourceOf (1)->level, 0.0);

    // Readers 3 to 33 bring the total to 33 starts. The oldest, reader 1, is pushed out and reader
    // 2 stays.
    for (int r = 3; r <= 33; ++r)
        playback.play (started (r, r + 60), Timing::due);

    EXPECT_EQ ((int) view.wave.sources.size(), SwashelsUI::WaveField::maxSources);
    EXPECT_EQ (sourceOf (1), nullptr);
    EXPECT_NE (sourceOf (2), nullptr);
}

// With the output silent, one 60 Hz frame removes the released source. The held one stays, but its
// fresh flag is cleared.
TEST_F (ContentPlaybackTest, withTheOutputSilentReleasedSourcesGoAndAHeldOneOnlyPulsesOnce)
{
    processor.outputLevel = 0.0f;
    playback.play (started (1, 20), Timing::due);
    playback.play (started (2, 120), Timing::due);
    playback.play (viewtest::ended (2), Timing::due);

    playback.animate (1.0 / 60.0);
    EXPECT_EQ (sourceOf (2), nullptr);
    ASSERT_NE (sourceOf (1), nullptr);
    EXPECT_FALSE (sourceOf (1)->fresh);

    // Let the first pulse die away: nothing new rises at the held source.
    for (int i = 0; i < 60 * 20; ++i)
        playback.animate (1.0 / 60.0);

    // 1200 frames, 20 s, pass with no new pulse, so the wave goes idle.
    EXPECT_FALSE (view.wave.active);
}

TEST_F (ContentPlaybackTest, aZeroLengthFramePlaysDueEventsButMovesNoAnimation)
{
    // A zero-length frame still plays the due event: the ring is born at radius 0 with full
    // amplitude and the cell's level is set. The clock stays at 0.
    auto e = viewtest::read (1, 100, U'a');
    e.distance = 50.0;
    send (e, 100 * second);
    playback.takeEvents();
    playback.animate (0.0);

    EXPECT_EQ (view.clock, 0.0);
    ASSERT_EQ (view.rings.count (1), 1u);
    EXPECT_EQ (view.rings[1].radius, 0.0);
    EXPECT_EQ (view.rings[1].amp, 1.0);
    EXPECT_EQ (view.levels[100], 15);
}

// Reader 1's end is queued first, so it is the oldest waiting event when the cap drops the
// surplus.
TEST_F (ContentPlaybackTest, theCapKeepsTheNewestAndEndsTheReadersWhoseEndsItDrops)
{
    playback.play (started (1, 20), Timing::due);
    playback.play (viewtest::read (1, 5, U'a'), Timing::due);
    seen.clear();

    // Fill the waiting list over several frames with events a second ahead.
    const int64_t ahead = 101 * second;
    send (viewtest::ended (1), ahead);
    int sent = 1;

    // The cap is overrun by 5 over several frames, at most 2000 pushes per frame.
    while (sent < ContentPlayback::maxPending + 5)
    {
        for (int i = 0; i < 2000 && sent < ContentPlayback::maxPending + 5; ++i, ++sent)
            send (viewtest::read (2, 6, U'b'), ahead + sent);
        playback.takeEvents();
    }

    // The newest maxPending events survive, with the last stamp being ahead + sent - 1. The
    // dropped end still releases reader 1 and is reported once to onRead.
    EXPECT_EQ ((int) view.pending.size(), ContentPlayback::maxPending);
    EXPECT_EQ (view.pending.back().time, ahead + sent - 1);
    EXPECT_FALSE (sourceOf (1)->held);
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_TRUE (seen[0].ended);
    EXPECT_EQ (seen[0].reader, 1);
}

TEST_F (ContentPlaybackTest, eventsLostToAFullQueueEndEveryOpenReader)
{
    auto sung = viewtest::read (1, 30, U'a');
    sung.wordStart = 0;
    send (started (1, 20), 100 * second);
    send (sung, 100 * second);
    playback.takeEvents();
    seen.clear();

    // The queue is pushed until a push fails, then emptied as if it had played. takeEvents then
    // finds no events, yet it still ends reader 1: the hold is released, the sung voices are
    // cleared and the word fades within 0.25 s.
    while (processor.readEvents.push (viewtest::read (1, 31, U'b')))
        ;
    processor.readEvents.pop (view.drain.data(), (int) view.drain.size()); // as if played and gone

    playback.takeEvents();
    EXPECT_FALSE (sourceOf (1)->held);
    EXPECT_TRUE (view.sung.voices.empty());
    EXPECT_LE (view.holdUntil[30], view.clock + 0.25);
    ASSERT_EQ (seen.size(), 1u);
    EXPECT_TRUE (seen[0].ended);
}

TEST_F (ContentPlaybackTest, theScrambleViewFollowsTheWheelOnlyWhileItDrivesScramble)
{
    // set converts a plain parameter value into the 0..1 range that setValueNotifyingHost takes.
    auto set = [this] (const char* id, float plain) {
        auto* p = processor.state.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    };

    processor.modWheelValue = 0.6f;
    set ("modWheel", 1.0f); // Scramble
    set ("rotate", 3.0f);
    view.dirty = false;
    // While the wheel drives Scramble, garble follows the wheel's 0.6 and shift follows rotate.
    // Calling again with nothing moved leaves the view clean.
    playback.followScramble();
    EXPECT_FLOAT_EQ ((float) view.garble, 0.6f);
    EXPECT_EQ (view.shift, 3);
    EXPECT_TRUE (view.dirty);

    view.dirty = false;
    playback.followScramble();
    EXPECT_FALSE (view.dirty); // nothing moved

    set ("rotate", 5.0f);
    playback.followScramble();
    EXPECT_EQ (view.shift, 5);
    EXPECT_TRUE (view.dirty);

    // Switching to Mutate sets garble to 0 and repaints once. After that, rotate changes no longer
    // mark the view stale.
    set ("modWheel", 2.0f); // Mutate: the view shows the text as it is
    view.dirty = false;
    playback.followScramble();
    EXPECT_EQ (view.garble, 0.0);
    EXPECT_TRUE (view.dirty);

    // Without scrambling a Shift change does not touch the view.
    view.dirty = false;
    set ("rotate", 1.0f);
    playback.followScramble();
    EXPECT_FALSE (view.dirty);
}

// The content's frame around the playback: the text is taken only when its
// version moves (and then marks stale cell changes), a text set during a
// frame still reaches the box, the printout starts afresh on a new text or
// program, the legend classifies with the engine's own space set, a frame
// plays what the queue holds, and the frame timer's step and rate follow its
// clock and the frames' cost.

#include "core/PluginProcessor.h"
#include "core/StateFormat.h"
#include "editor/SwashelsContent.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace
{
struct ContentTick : ::testing::Test
{
    ContentTick() { processor.setRateAndBufferSizeDetails (48000.0, 512); }

    SwashelsProcessor processor;
    std::unique_ptr<SwashelsContent> content { std::make_unique<SwashelsContent> (processor) };
};
} // namespace

TEST_F (ContentTick, theTextIsTakenOnlyWhenItsVersionMoves)
{
    content->tick (0.0);
    const auto shown = content->field.lastText;

    // Written behind the version's back: the frame does not look at it.
    processor.setStateProperty (StateFormat::textId, "written quietly");
    content->tick (0.0);
    EXPECT_EQ (content->field.lastText, shown);

    processor.samplesProcessed = 96000;
    processor.setText ("a new text");
    content->tick (0.0);
    EXPECT_EQ (content->field.lastText, "a new text");
    EXPECT_EQ (content->shownText, "a new text");
    EXPECT_EQ (content->playback.textChangedAt, 96000);
}

TEST_F (ContentTick, theLegendSkipsEverySpaceTheEngineSkips)
{
    processor.setText (juce::String::fromUTF8 (u8"a\u00A0b\u3000c\u2007d"));
    content->tick (0.0);

    juce::String samples;
    for (const auto& row : content->legend.rows)
        samples += row.samples;

    EXPECT_EQ (samples.length(), 4) << samples;
    EXPECT_TRUE (samples.containsOnly ("abcd"));
}

TEST_F (ContentTick, aFramePlaysTheQueuedReadsOntoTheFieldAndThePrintout)
{
    content->tick (0.0);
    processor.samplesProcessed = 48000;
    processor.lastBlockSize = 0;
    processor.lastBlockMs = juce::Time::getMillisecondCounterHiRes() + 1000.0; // never "since"

    Swashels::ReadEvent e;
    e.time = 48000;
    e.reader = 3;
    e.cell = 5 * 175 + 40;
    e.column = 40;
    e.level = 1.0;
    e.duration = 0.2;
    e.character = content->field.field.text->cellChar[(size_t) e.cell];
    ASSERT_TRUE (processor.readEvents.push (e));

    content->tick (1.0 / 60.0);
    EXPECT_EQ (content->field.levels[(size_t) e.cell], 15);
    EXPECT_EQ (content->field.rings.count (3), 1u);
    EXPECT_EQ (content->printout.lineOf.count (3), 1u);
}

TEST_F (ContentTick, aTextSetWhileAFrameRunsReachesTheBoxOnTheNextFrame)
{
    processor.setText ("first");
    content->tick (0.0);
    ASSERT_EQ (content->textBox.getText(), "first");

    // A state restored on another thread lands after the frame has read the
    // text: here, from inside the frame (the wheel bar asks for its value
    // before the box is brought up to date).
    bool restore = true;
    content->wheelBar.getValue = [&]
    {
        if (std::exchange (restore, false))
            processor.setText ("restored elsewhere");
        return 0.0f;
    };

    processor.setText ("second");
    content->tick (0.0);
    EXPECT_EQ (content->textBox.getText(), "second") << "the text this frame read";

    content->tick (0.0);
    EXPECT_EQ (content->textBox.getText(), "restored elsewhere");
    EXPECT_EQ (content->seenTextVersion, processor.textVersion.load());

    // The next edit sends what the box shows, not the text it replaced.
    content->textBox.setCaretPosition (content->textBox.getTotalNumChars());
    content->textBox.insertTextAtCaret ("!");
    content->textBox.onTextChange();
    EXPECT_EQ (processor.getText(), "restored elsewhere!");
}

TEST_F (ContentTick, thePrintoutStartsAfreshOnANewTextOrProgramButNotOnTheFirstFrame)
{
    const auto withALine = [this]
    {
        content->printout.assign (7, -1);
        return content->printout.lines.size();
    };

    ASSERT_EQ (withALine(), 1u);
    content->tick (0.0);
    EXPECT_EQ (content->printout.lines.size(), 1u) << "the first frame keeps what is printed";
    content->tick (0.0);
    EXPECT_EQ (content->printout.lines.size(), 1u);

    processor.setText ("a new text");
    content->tick (0.0);
    EXPECT_TRUE (content->printout.lines.empty()) << "a new text";

    // The version moves twice but the text comes back the same.
    withALine();
    processor.setText ("passing");
    processor.setText ("a new text");
    content->tick (0.0);
    EXPECT_EQ (content->printout.lines.size(), 1u) << "the same text again";

    processor.setCurrentProgram (3);
    content->tick (0.0);
    EXPECT_TRUE (content->printout.lines.empty()) << "another program";

    withALine();
    content->tick (0.0);
    EXPECT_EQ (content->printout.lines.size(), 1u) << "nothing new";
}

TEST_F (ContentTick, theFrameStepIsTheClocksTimeSinceTheLastFrameAtMostATenthOfASecond)
{
    double now = 5000.0;
    content->frameClock = [&] { return now; };
    content->lastTickMs = now;

    const struct
    {
        double advanceMs, step;
    } frames[] {
        { 16.0, 0.016 }, { 33.0, 0.033 }, { 100.0, 0.1 }, { 250.0, 0.1 }, { 0.0, 0.0 }, { -40.0, 0.0 }, { 20.0, 0.020 },
    };

    for (const auto& f : frames)
    {
        now += f.advanceMs;
        const auto before = content->field.clock;
        content->timerCallback();
        EXPECT_NEAR (content->field.clock - before, f.step, 1e-12) << f.advanceMs << " ms";
        EXPECT_EQ (content->lastTickMs, now);
    }

    // A frame's cost is the time its tick took on the same clock (nothing is
    // painted without a window): 12 ms, smoothed by 0.05 from 0.
    content->frameCost = 0.0;
    content->wheelBar.getValue = [&] { now += 12.0; return 0.0f; };
    content->timerCallback();
    EXPECT_NEAR (content->frameCost, 0.6, 1e-9);
    EXPECT_EQ (content->paintMs, 0.0);
}

TEST_F (ContentTick, theFrameRateFallsToThirtyAboveFiveMillisecondsAndReturnsBelowTwoAndAHalf)
{
    content->frameCost = 0.0;
    content->startTimer (16);

    const auto frames = [this] (int count, double costMs)
    {
        for (int i = 0; i < count; ++i)
            content->takeFrameCost (costMs);
        return content->getTimerInterval();
    };

    // A steady 10 ms crosses 5 ms on the 14th frame.
    EXPECT_EQ (frames (13, 10.0), 16);
    EXPECT_EQ (frames (1, 10.0), 33);

    // Between the two thresholds nothing changes, whichever rate runs.
    EXPECT_EQ (frames (200, 4.0), 33);

    // From about 4 ms, idle frames bring the smoothed cost below 2.5 ms on the 10th.
    EXPECT_EQ (frames (9, 0.0), 33);
    EXPECT_EQ (frames (1, 0.0), 16);
    EXPECT_EQ (frames (200, 4.0), 16);
    EXPECT_NEAR (content->frameCost, 4.0, 1e-3);
}

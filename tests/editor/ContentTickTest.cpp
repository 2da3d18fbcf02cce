// The content's frame around the playback: the text is taken only when its
// version moves (and then marks stale cell changes), the legend classifies
// with the engine's own space set, and a frame plays what the queue holds.

#include "core/PluginProcessor.h"
#include "core/StateFormat.h"
#include "editor/SwashelsContent.h"

#include <gtest/gtest.h>

#include <memory>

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

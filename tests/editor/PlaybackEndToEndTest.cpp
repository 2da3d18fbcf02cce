// End to end: a headless processor renders a held chord block by block while
// the editor content's frame (its tick) runs on injected time. The field's lit cells, the
// readers' rings and the printout's lines follow the engine's reads in the
// order the engine made them, each shown in the first frame whose audio
// clock estimate has reached it.

#include "core/PluginProcessor.h"
#include "editor/SwashelsContent.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double frameMs = 16.0;
constexpr int chord[] = { 48, 55, 64 };

// What the engine reports, taken from a second processor fed the same way:
// the engine is deterministic after prepare, so both read the same cells.
struct Reference
{
    Reference()
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    void render (juce::MidiBuffer midi, double atMs)
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        processor.processBlock (audio, midi);
        std::vector<Swashels::ReadEvent> out (ReadEventQueue::capacity);
        const int n = processor.readEvents.pop (out.data(), (int) out.size());
        events.insert (events.end(), out.begin(), out.begin() + n);
        arrivals.resize (events.size(), atMs);
    }

    SwashelsProcessor processor;
    std::vector<Swashels::ReadEvent> events;
    std::vector<double> arrivals; // when each event reached the queue, ms
};

struct Shown
{
    Swashels::ReadEvent event;
    double estimate = 0.0; // audio clock estimate of the frame that showed it
    int frame = 0;
};

class PlaybackEndToEnd : public ::testing::Test
{
protected:
    PlaybackEndToEnd()
    {
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        content->playback.wallClock = [this] { return nowMs; };
        // Watch what the field passes on to the printout.
        field.onRead = [this, toPrintout = field.onRead] (const Swashels::ReadEvent& e) {
            shown.push_back ({ e, content->playback.audioClock(), frame });
            toPrintout (e);
        };
    }

    // Runs the audio and the frames side by side for this many milliseconds
    // of simulated time: a block whenever the audio is due, a frame every 16 ms.
    void run (double ms, juce::MidiBuffer firstMidi = {})
    {
        const double end = nowMs + ms;

        while (nowMs < end)
        {
            const double nextBlock = audioMs;
            const double nextFrame = frameAtMs;

            if (nextBlock <= nextFrame)
            {
                nowMs = nextBlock;
                juce::AudioBuffer<float> audio (2, blockSize);
                auto midi = firstMidi;
                processor.processBlock (audio, midi);
                reference.render (firstMidi, nowMs);
                firstMidi.clear();
                // The block was stamped on the real clock; move it to ours.
                processor.lastBlockMs = nowMs;
                audioMs += blockSize * 1000.0 / rate;
                peak = std::max (peak, audio.getMagnitude (0, blockSize));
            }
            else
            {
                nowMs = nextFrame;
                frameAtMs += frameMs;
                ++frame;
                const auto before = shown.size();
                frameTimes.push_back (nowMs);
                frameEstimates.push_back (content->playback.audioClock());
                content->tick (frameMs / 1000.0);
                checkFrame (before);
            }
        }
    }

    // Everything shown this frame is on screen now.
    void checkFrame (size_t firstShown)
    {
        for (size_t i = firstShown; i < shown.size(); ++i)
        {
            const auto& e = shown[i].event;

            if (e.ended || e.cell < 0)
                continue;

            // A read lights its cell fully in the frame that plays it...
            EXPECT_GE (field.levels[(size_t) e.cell], 12) << "cell " << e.cell << " frame " << frame;

            // ...moves its reader's ring to the read cell's distance...
            const auto ring = field.rings.find (e.reader);
            ASSERT_NE (ring, field.rings.end());

            if (lastReadOf (e.reader) == i)
            {
                EXPECT_EQ (ring->second.col, e.column);
                EXPECT_EQ (ring->second.target, e.distance);
            }

            // ...and prints on its reader's line (unless the reader ended
            // in the same frame and gave its line back).
            if (endsAfter (i, e.reader))
                continue;

            // A reader that finds every line busy waits a moment for one,
            // holding its reads.
            if (const auto w = printout.waiting.find (e.reader); w != printout.waiting.end())
            {
                if (lastReadOf (e.reader) == i)
                    EXPECT_EQ (w->second.events.back().cell, e.cell);
                continue;
            }

            const auto line = printout.lineOf.find (e.reader);
            ASSERT_NE (line, printout.lineOf.end()) << "reader " << e.reader << " frame " << frame;
            const auto& glyphs = printout.lines[(size_t) line->second].glyphs;
            ASSERT_FALSE (glyphs.empty());

            if (lastReadOf (e.reader) == i)
                EXPECT_EQ (glyphs.back().character, field.shownCell (e.cell));
        }
    }

    bool endsAfter (size_t i, int reader) const
    {
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (shown[j].event.ended && shown[j].event.reader == reader)
                return true;
        return false;
    }

    size_t lastReadOf (int reader) const
    {
        for (size_t i = shown.size(); i-- > 0;)
            if (shown[i].event.reader == reader && ! shown[i].event.ended && shown[i].event.cell >= 0)
                return i;
        return shown.size();
    }

    SwashelsProcessor processor;
    Reference reference;
    double nowMs = 1000.0, audioMs = 1000.0, frameAtMs = 1000.0 + frameMs;
    int frame = 0;
    float peak = 0.0f;
    std::unique_ptr<SwashelsContent> content { std::make_unique<SwashelsContent> (processor) };
    SwashelsUI::FieldView& field = content->field;
    SwashelsUI::PrintoutView& printout = content->printout;
    std::vector<Shown> shown;
    std::vector<double> frameTimes, frameEstimates; // of frames 1, 2, ...
};

bool sameEvent (const Swashels::ReadEvent& a, const Swashels::ReadEvent& b)
{
    return a.time == b.time && a.reader == b.reader && a.cell == b.cell && a.ended == b.ended && a.column == b.column;
}
} // namespace

TEST_F (PlaybackEndToEnd, aHeldChordLightsTheReadCellsRingsAndPrintoutInOrderAndOnTime)
{
    juce::MidiBuffer chordOn;
    for (const int note : chord)
        chordOn.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

    run (3000.0, chordOn);
    ASSERT_GT (peak, 0.001f) << "the chord sounds";

    juce::MidiBuffer chordOff;
    for (const int note : chord)
        chordOff.addEvent (juce::MidiMessage::noteOff (1, note), 0);
    run (3000.0, chordOff);

    // The engine's reads and ends, in its order, up to what the last frame
    // could show, against what the field passed on to the printout.
    std::vector<Swashels::ReadEvent> expected;
    std::vector<double> arrived;
    const double lastEstimate = content->playback.audioClock();

    for (size_t i = 0; i < reference.events.size(); ++i)
    {
        const auto& e = reference.events[i];

        if ((e.ended || ! (e.started || e.changed)) && (double) e.time <= lastEstimate)
        {
            expected.push_back (e);
            arrived.push_back (reference.arrivals[i]);
        }
    }

    ASSERT_GT (expected.size(), 30u);
    ASSERT_EQ (shown.size(), expected.size());

    std::map<int, int> readsOf;

    for (size_t i = 0; i < shown.size(); ++i)
    {
        const auto& s = shown[i];
        ASSERT_TRUE (sameEvent (s.event, expected[i])) << "event " << i;

        // On time: shown once the estimate has reached it, in the first
        // frame that found it queued and due.
        EXPECT_LE ((double) s.event.time, s.estimate) << "event " << i;
        const auto previous = (size_t) s.frame - 2;

        if (s.frame > 1)
            EXPECT_TRUE (arrived[i] > frameTimes[previous] || (double) s.event.time > frameEstimates[previous]) << "event " << i;

        if (! s.event.ended)
            ++readsOf[s.event.reader];
    }

    EXPECT_EQ (readsOf.size(), std::size (chord)) << "one reader per chord tone";

    // Every reader ended: no line busy, no source held, nothing waiting.
    EXPECT_TRUE (printout.lineOf.empty());
    EXPECT_TRUE (printout.waiting.empty());

    for (const auto& source : field.wave.sources)
        EXPECT_FALSE (source.held);
}

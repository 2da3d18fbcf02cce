/*
 * Every test gets a new engine from the member initialiser, and SetUp prepares it with a block
 * size of 512 and attaches the listener. Tests that loop over cases call SetUp again on the same
 * engine, which does not clear the recorded events. render always writes from index 0 of the two
 * 8192-sample buffers. The filters copy matching events out in the order they were recorded.
 */
#pragma once

// A prepared engine at 48 kHz with a listener that records every read event,
// and helpers to render by time and to pick events apart.

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace enginetest
{
// Stores a copy of each event. It reserves 65536 up front so that long renders rarely reallocate
// while recording.
class RecordingListener : public Swashels::ReadListener
{
public:
    std::vector<Swashels::ReadEvent> events;

    RecordingListener() { events.reserve (1 << 16); }
    void characterRead (const Swashels::ReadEvent& event) override { events.push_back (event); }
};

class EngineFixture : public ::testing::Test
{
protected:
    // Times in the tests follow from this rate. For example, 0.125 s is 6000 frames and 10 ms is
    // 480.
    static constexpr double rate = 48000.0;

    std::unique_ptr<Swashels::Engine> engine = std::make_unique<Swashels::Engine>();
    RecordingListener listener;
    std::vector<float> left = std::vector<float> (8192), right = std::vector<float> (8192);

    void SetUp() override
    {
        engine->prepare (rate, 512);
        engine->listener = &listener;
    }

    Swashels::EngineSettings& settings() { return engine->settings; }

    void setText (const std::u32string& text)
    {
        // The new text is put in place before resetForNewText runs.
        engine->field.text = engine->field.makeText (text);
        engine->resetForNewText();
    }

    // Renders in blocks of at most `block` frames.
    void render (int64_t frames, int block = 256)
    {
        while (frames > 0)
        {
            // Each pass takes the smallest of the frames left, the block size and the buffer
            // length. For example, 6480 frames in 256-frame blocks is 25 full blocks and then 80
            // frames.
            const int n = (int) std::min<int64_t> (frames, std::min<int64_t> (block, (int64_t) left.size()));
            engine->process (left.data(), right.data(), n);
            frames -= n;
        }
    }

    void renderSeconds (double seconds, int block = 256) { render (samples (seconds), block); }

    // Renders until the engine clock reaches `clock`.
    void renderUntil (int64_t clock, int block = 256)
    {
        // Does nothing when the clock is already at or past the target.
        if (clock > engine->clock)
            render (clock - engine->clock, block);
    }

    // Rounds to the nearest frame, so 0.029 s gives 1392 frames and 0.031 s gives 1488.
    static int64_t samples (double seconds) { return (int64_t) std::llround (seconds * rate); }

    template <typename Predicate>
    std::vector<Swashels::ReadEvent> eventsWhere (Predicate predicate) const
    {
        std::vector<Swashels::ReadEvent> found;
        for (const auto& e : listener.events)
            if (predicate (e))
                found.push_back (e);
        return found;
    }

    // Character reads (neither starts, ends nor cell changes) of one reader.
    std::vector<Swashels::ReadEvent> readsOf (int reader) const
    {
        // Matches on the reader id, not the note. This is why tests that start a reader with a
        // different id and note filter by the id.
        return eventsWhere ([reader] (const Swashels::ReadEvent& e)
                            { return e.reader == reader && ! e.started && ! e.ended && ! e.changed; });
    }

    std::vector<Swashels::ReadEvent> endsOf (int reader) const
    {
        return eventsWhere ([reader] (const Swashels::ReadEvent& e) { return e.reader == reader && e.ended; });
    }

    std::vector<Swashels::ReadEvent> changes() const
    {
        return eventsWhere ([] (const Swashels::ReadEvent& e) { return e.changed; });
    }

    std::vector<int64_t> timesOf (const std::vector<Swashels::ReadEvent>& events) const
    {
        std::vector<int64_t> times;
        for (const auto& e : events)
            times.push_back (e.time);
        return times;
    }
};
} // namespace enginetest

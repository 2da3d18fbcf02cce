// The output stays finite and bounded wherever the processor runs: at the
// lowest rate with the highest key (where a letter note's modulator moves
// more than a turn per sample), and across rates and block sizes from
// 22.05 kHz in single frames to 192 kHz in blocks of 8192, with every robot
// timing, allocating nothing from the first block after a program change.

#include "ProcessorHarness.h"

#include "AllocationCounter.h"

using namespace harness;

namespace
{
void setNormalised (SwashelsProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.state.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (value);
}
} // namespace

// Found by random MIDI: chirp's modulator runs at 3.01 times the note, so at
// 22.05 kHz key 127 with Flip on took its phase past two turns in one sample.
TEST (FiniteOutput, chirpAtTheTopKeyAtTheLowestRate)
{
    constexpr int blockSize = 737;
    auto p = makeProcessor (22050.0, blockSize);
    p->setCurrentProgram (30);
    setPlain (*p, "space", 100.0f);
    process (*p, blockSize);
    process (*p, blockSize, noteOn (127, 86));
    setNormalised (*p, "xor", 0.716f);

    for (int block = 0; block < 40; ++block)
    {
        const auto audio = process (*p, blockSize);
        ASSERT_TRUE (allFinite (audio)) << block;
        ASSERT_LT (peakOf (audio), 4.0f) << block;
    }
    EXPECT_EQ (p->nonFiniteBlocks.load(), 0);
}

namespace
{
struct RateCase
{
    double rate;
    int blockSize;
};

const RateCase rateCases[] = {
    { 22050.0, 1 }, { 22050.0, 8192 }, { 44100.0, 16 }, { 48000.0, 64 }, { 88200.0, 512 },
    { 96000.0, 2048 }, { 176400.0, 4096 }, { 192000.0, 1 }, { 192000.0, 8192 },
};
} // namespace

TEST (FiniteOutput, everyRateBlockSizeAndRobotTiming)
{
    for (const auto& c : rateCases)
    {
        for (int timing = 0; timing <= 4; ++timing)
        {
            SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.blockSize) + " frames, robot timing "
                          + juce::String (timing));
            auto p = makeProcessor (c.rate, c.blockSize);
            p->setCurrentProgram (141);     // a robot preset with reverb and echo
            setPlain (*p, "robotTiming", (float) timing);
            setPlain (*p, "chord", 6.0f);
            setPlain (*p, "range", 2.0f);

            juce::AudioBuffer<float> audio (2, c.blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            const int blocks = std::max (4, (int) (0.25 * c.rate / c.blockSize));
            const int noteEvery = std::max (1, blocks / 6);
            std::size_t allocations = 0;
            float peak = 0.0f;
            bool finite = true;

            for (int block = 0; block < blocks; ++block)
            {
                midi.clear();
                if (block % noteEvery == 0)
                {
                    const int key = 100 + (block / noteEvery) * 5 % 28;
                    midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 110), c.blockSize / 2);
                    midi.addEvent (juce::MidiMessage::noteOn (1, 36 + block % 24, (juce::uint8) 70), 0);
                }

                testsupport::ScopedAllocationCount count;
                p->processBlock (audio, midi);
                allocations += count.count();

                finite = finite && allFinite (audio);
                peak = std::max (peak, peakOf (audio));
            }

            EXPECT_TRUE (finite);
            EXPECT_LT (peak, 8.0f);
            EXPECT_EQ (allocations, 0u);
            EXPECT_EQ (p->nonFiniteBlocks.load(), 0);
        }
    }
}

// Every factory program, played headless with a single note and with a chord:
// the output must be finite, stay below full scale after Output and sound.
// Prints how loud each program is, so that outliers can be evened out.

#include "ProcessorHarness.h"

#include <algorithm>
#include <cstdio>

using namespace harness;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr double heldSeconds = 2.5;
constexpr double releaseSeconds = 1.0;

struct Take
{
    bool finite = true;
    float peak = 0.0f;
    double rmsHeld = 0.0; // over the time the keys are down
};

double toDb (double level)
{
    return 20.0 * std::log10 (std::max (level, 1e-9));
}

Take play (SwashelsProcessor& p, int program, bool chord)
{
    p.prepareToPlay (rate, blockSize);
    setPlain (p, "chord", chord ? 2.0f : 0.0f);
    p.setCurrentProgram (program);
    process (p, blockSize); // the load finishes at the start of this quiet block

    Take take;
    double sum = 0.0;
    long count = 0;

    const int heldBlocks = (int) (heldSeconds * rate / blockSize);
    const int releaseBlocks = (int) (releaseSeconds * rate / blockSize);

    for (int block = 0; block < heldBlocks + releaseBlocks; ++block)
    {
        juce::MidiBuffer midi;
        if (block == 0)
            midi = noteOn (60, 100);
        if (block == heldBlocks)
            midi = noteOff (60);

        const auto audio = process (p, blockSize, midi);
        take.finite = take.finite && allFinite (audio);
        take.peak = std::max (take.peak, peakOf (audio));

        if (block < heldBlocks)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    sum += (double) audio.getSample (c, i) * audio.getSample (c, i);
            count += 2 * blockSize;
        }
    }

    take.rmsHeld = std::sqrt (sum / (double) std::max (count, 1L));
    return take;
}
} // namespace

TEST (ProcessorPresetSound, everyFactoryProgramIsFiniteBelowFullScaleAndSounds)
{
    auto p = makeProcessor (rate, blockSize);
    const int programs = p->getNumPrograms();

    struct Row
    {
        juce::String name;
        Take single, chord;
    };
    std::vector<Row> rows;

    for (int program = 0; program < programs; ++program)
    {
        Row row { p->getProgramName (program), play (*p, program, false), play (*p, program, true) };

        for (const auto* take : { &row.single, &row.chord })
        {
            const char* what = take == &row.single ? "single note" : "chord";
            EXPECT_TRUE (take->finite) << program << " " << row.name << ", " << what;
            EXPECT_LT (take->peak, 1.0f) << program << " " << row.name << ", " << what;
            EXPECT_GT (take->rmsHeld, 1e-4) << program << " " << row.name << ", " << what << " is silent";
        }

        rows.push_back (row);
    }

    // Loudness spread: the held RMS of the single note against the median.
    std::vector<double> levels;
    for (auto& row : rows)
        levels.push_back (toDb (row.single.rmsHeld));
    auto sorted = levels;
    std::sort (sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];

    std::printf ("\nLoudness of the factory programs (RMS while held, peak; dBFS)\n");
    std::printf ("%4s  %-28s %8s %8s %8s %8s %8s\n", "#", "program", "rms", "peak", "chordRms", "chordPk", "vsMedian");
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& r = rows[i];
        const double off = levels[i] - median;
        std::printf ("%4d  %-28s %8.1f %8.1f %8.1f %8.1f %+8.1f%s\n", (int) i, r.name.toRawUTF8(),
                     toDb (r.single.rmsHeld), toDb (r.single.peak), toDb (r.chord.rmsHeld), toDb (r.chord.peak), off,
                     std::abs (off) > 10.0 ? "  <- far off" : "");
    }
    std::printf ("median %.1f dBFS, quietest %.1f, loudest %.1f\n", median, sorted.front(), sorted.back());
}

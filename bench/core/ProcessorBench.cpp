// Processor benchmark: a factory preset with a four-note chord held and MIDI
// events inside the blocks, rendered through SwashelsProcessor::processBlock
// and, for comparison, through the engine alone with the same settings and
// notes. Prints one line per scenario and block size: the real-time factor
// (seconds of audio per CPU second) and the longest block against its length.

#include "core/PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double seconds = 30.0;
constexpr int program = 3;       // "Cathedral Computer": reverb with shimmer, Mutate
constexpr int chordMajor7 = 6;
constexpr int heldKey = 57;
constexpr int velocity = 100;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// One MIDI event of the script, at a sample inside its block.
struct Event
{
    int block;
    int position;
    int kind; // 0 note-on, 1 note-off, 2 mod wheel
    int value;
};

// The chord held from the start, a passing key every 16 blocks and a mod
// wheel move every 4 blocks, placed at different samples inside the blocks.
std::vector<Event> script (int blocks, int blockSize)
{
    std::vector<Event> events { { 0, 0, 0, heldKey } };

    for (int b = 1; b < blocks; ++b)
    {
        if (b % 16 == 0)
            events.push_back ({ b, blockSize / 2, 0, 62 + (b / 16) % 12 });
        if (b % 16 == 8 && b > 8)
            events.push_back ({ b, blockSize / 3, 1, 62 + ((b - 8) / 16) % 12 });
        if (b % 4 == 0)
            events.push_back ({ b, blockSize / 4, 2, (b / 4) % 128 });
    }
    return events;
}

struct Figures
{
    double realTime = 0.0;    // seconds of audio per CPU second
    double longestMs = 0.0;
    double blockMs = 0.0;
};

template <typename RenderBlock>
Figures run (int blockSize, RenderBlock&& renderBlock)
{
    const int blocks = (int) (seconds * sampleRate / blockSize);
    Figures f;
    f.blockMs = 1000.0 * blockSize / sampleRate;

    const double start = threadCpuSeconds();
    for (int b = 0; b < blocks; ++b)
    {
        const auto t0 = std::chrono::steady_clock::now();
        renderBlock (b);
        const auto t1 = std::chrono::steady_clock::now();
        f.longestMs = std::max (f.longestMs, std::chrono::duration<double, std::milli> (t1 - t0).count());
    }
    f.realTime = blocks * blockSize / sampleRate / std::max (1e-9, threadCpuSeconds() - start);
    return f;
}

std::unique_ptr<SwashelsProcessor> makeProcessor (int blockSize)
{
    auto p = std::make_unique<SwashelsProcessor>();
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    p->setCurrentProgram (program);

    auto* chord = p->state.getParameter ("chord");
    chord->setValueNotifyingHost (chord->convertTo0to1 ((float) chordMajor7));
    auto* wheel = p->state.getParameter ("modWheel");
    wheel->setValueNotifyingHost (wheel->convertTo0to1 (3.0f)); // Scatter

    p->handleUpdateNowIfNeeded();
    return p;
}

Figures benchProcessor (int blockSize)
{
    auto p = makeProcessor (blockSize);
    const int blocks = (int) (seconds * sampleRate / blockSize);
    const auto events = script (blocks, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    size_t next = 0;

    // The load handshake finishes in the first quiet block.
    p->processBlock (audio, midi);

    return run (blockSize, [&] (int b)
    {
        midi.clear();
        for (; next < events.size() && events[next].block == b; ++next)
        {
            const auto& e = events[next];
            const auto message = e.kind == 0 ? juce::MidiMessage::noteOn (1, e.value, (juce::uint8) velocity)
                               : e.kind == 1 ? juce::MidiMessage::noteOff (1, e.value)
                                             : juce::MidiMessage::controllerEvent (1, 1, e.value);
            midi.addEvent (message, e.position);
        }
        p->processBlock (audio, midi);
    });
}

// The same notes and settings straight into an engine: no MIDI parsing, no
// host position, no output gain, metering or load handshake.
Figures benchEngine (int blockSize)
{
    auto p = makeProcessor (blockSize);

    std::vector<Swashels::EngineSettings> wheelSettings;
    for (int v = 0; v < 128; ++v)
    {
        p->modWheelValue = (float) v / 127.0f;
        wheelSettings.push_back (p->readSettings (120.0));
    }

    Swashels::Engine engine;
    engine.prepare (sampleRate, (unsigned) blockSize);
    engine.field.text = engine.field.makeText (Swashels::Field::decode (p->getText().toStdString()));
    engine.settings = wheelSettings[0];

    const double level = 0.85 + (velocity / 127.0 - 0.85);
    const auto noteOn = [&] (int key)
    {
        std::array<int, SwashelsProcessor::maxTones> tones {};
        const int count = p->chordTones (key, tones);
        for (int j = 0; j < count; ++j)
        {
            engine.noteOff (key + 128 * j);
            engine.noteOn (key + 128 * j, tones[(size_t) j], level);
        }
    };
    const auto noteOff = [&] (int key)
    {
        for (int j = 0; j < SwashelsProcessor::maxTones; ++j)
            engine.noteOff (key + 128 * j);
    };

    const int blocks = (int) (seconds * sampleRate / blockSize);
    const auto events = script (blocks, blockSize);
    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    size_t next = 0;

    return run (blockSize, [&] (int b)
    {
        const juce::ScopedNoDenormals noDenormals;
        int cur = 0;
        for (; next < events.size() && events[next].block == b; ++next)
        {
            const auto& e = events[next];
            if (e.position > cur)
                engine.process (left.data() + cur, right.data() + cur, e.position - cur);
            cur = std::max (cur, e.position);

            if (e.kind == 0)
                noteOn (e.value);
            else if (e.kind == 1)
                noteOff (e.value);
            else
                engine.settings = wheelSettings[(size_t) e.value];
        }
        if (blockSize > cur)
            engine.process (left.data() + cur, right.data() + cur, blockSize - cur);
    });
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI gui;

    std::printf ("%-10s %6s %10s %12s %10s\n", "scenario", "block", "realtime", "longest ms", "block ms");

    double processorAt512 = 0.0, engineAt512 = 0.0;

    for (int blockSize : { 64, 512 })
    {
        const auto engineFigures = benchEngine (blockSize);
        const auto processorFigures = benchProcessor (blockSize);

        for (const auto& [name, f] : { std::pair { "engine", engineFigures }, std::pair { "processor", processorFigures } })
            std::printf ("%-10s %6d %9.1fx %12.3f %10.3f\n", name, blockSize, f.realTime, f.longestMs, f.blockMs);

        if (blockSize == 512)
        {
            processorAt512 = processorFigures.realTime;
            engineAt512 = engineFigures.realTime;
        }
    }

    std::printf ("processor cost over the engine alone at 512 frames: %+.1f%%\n",
                 100.0 * (engineAt512 / std::max (1e-9, processorAt512) - 1.0));
    return 0;
}

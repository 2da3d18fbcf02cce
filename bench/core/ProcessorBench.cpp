// Processor benchmark: a factory preset with a four-note chord held and MIDI
// events inside the blocks, rendered through SwashelsProcessor::processBlock
// and, for comparison, through the engine alone with the same settings and
// notes. Prints one line per scenario and block size: the real-time factor
// (seconds of audio per CPU second), the time per call, the longest block
// against its length and the blocks over it; then the fixed cost of a call
// (the time of a 1-frame call less that of one frame of a 512-frame block),
// and a stress case of on-screen note pairs: about 7 MIDI events in every
// 64-frame block.

#include "core/PluginProcessor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double seconds = 10.0;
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

// The chord held from the start, a passing key every 8192 samples (held for
// 4096) and a mod wheel move every 2048 samples. The scene is the same at
// every block size, so the per-call figures differ only by the calls.
std::vector<Event> script (int blocks, int blockSize)
{
    constexpr int keyEvery = 8192, keyHeld = 4096, wheelEvery = 2048;
    const int64_t total = (int64_t) blocks * blockSize;
    std::vector<std::pair<int64_t, Event>> timed { { 0, { 0, 0, 0, heldKey } } };

    for (int64_t k = 1; k * keyEvery < total; ++k)
    {
        const int key = 62 + (int) (k % 12);
        timed.push_back ({ k * keyEvery + 256, { 0, 0, 0, key } });
        timed.push_back ({ k * keyEvery + keyHeld + 170, { 0, 0, 1, key } });
    }
    for (int64_t j = 1; j * wheelEvery < total; ++j)
        timed.push_back ({ j * wheelEvery + 128, { 0, 0, 2, (int) (j % 128) } });

    std::stable_sort (timed.begin(), timed.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<Event> events;
    for (auto [at, e] : timed)
    {
        if (at >= total)
            continue;
        e.block = (int) (at / blockSize);
        e.position = (int) (at % blockSize);
        events.push_back (e);
    }
    return events;
}

struct Figures
{
    double realTime = 0.0;    // seconds of audio per CPU second
    double longestMs = 0.0;
    double blockMs = 0.0;
    double callUs = 0.0;      // CPU time per block
    int overBudget = 0;       // blocks that took longer than their length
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
        const double ms = std::chrono::duration<double, std::milli> (t1 - t0).count();
        f.longestMs = std::max (f.longestMs, ms);
        f.overBudget += ms > f.blockMs ? 1 : 0;
    }
    const double cpu = std::max (1e-9, threadCpuSeconds() - start);
    f.realTime = blocks * blockSize / sampleRate / cpu;
    f.callUs = 1e6 * cpu / blocks;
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

// Note pairs every 0.2 ms on top of the chord: keys pressed and released in
// turn at about 7 events per 64-frame block, as fast playing on the screen's
// keys or the field would send them.
std::vector<Event> stressScript (int blocks, int blockSize)
{
    std::vector<Event> events { { 0, 0, 0, heldKey } };
    const int spacing = (int) std::lround (0.0002 * sampleRate) + 1;   // 10 samples
    int key = 0;
    for (int b = 1; b < blocks; ++b)
        for (int at = spacing / 2; at < blockSize; at += spacing, ++key)
            events.push_back ({ b, at, key % 2, 64 + (key / 2) % 16 });
    return events;
}

Figures benchProcessor (int blockSize, bool stress = false)
{
    auto p = makeProcessor (blockSize);
    const int blocks = (int) (seconds * sampleRate / blockSize);
    const auto events = stress ? stressScript (blocks, blockSize) : script (blocks, blockSize);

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

    std::printf ("%-10s %6s %10s %10s %12s %10s %6s\n", "scenario", "block", "realtime", "us/call", "longest ms",
                 "block ms", "over");

    const auto print = [] (const char* name, int blockSize, const Figures& f)
    {
        std::printf ("%-10s %6d %9.1fx %10.2f %12.3f %10.3f %6d\n", name, blockSize, f.realTime, f.callUs, f.longestMs,
                     f.blockMs, f.overBudget);
    };

    Figures engineAt[2], processorAt[2];   // 1 and 512 frames
    for (int blockSize : { 1, 16, 64, 512 })
    {
        const auto engineFigures = benchEngine (blockSize);
        const auto processorFigures = benchProcessor (blockSize);
        print ("engine", blockSize, engineFigures);
        print ("processor", blockSize, processorFigures);

        if (blockSize == 1 || blockSize == 512)
        {
            engineAt[blockSize == 1 ? 0 : 1] = engineFigures;
            processorAt[blockSize == 1 ? 0 : 1] = processorFigures;
        }
    }

    print ("stress", 64, benchProcessor (64, true));

    const auto fixedCost = [] (const Figures* f) { return f[0].callUs - f[1].callUs / 512.0; };
    std::printf ("fixed cost per call: engine %.2f us, processor %.2f us\n", fixedCost (engineAt), fixedCost (processorAt));
    std::printf ("processor cost over the engine alone at 512 frames: %+.1f%%\n",
                 100.0 * (engineAt[1].realTime / std::max (1e-9, processorAt[1].realTime) - 1.0));
    return 0;
}

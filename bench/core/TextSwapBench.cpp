// Text swap benchmark: the 64-frame audio callback runs on a thread of its
// own (with real-time priority where the machine allows it), paced at the
// real block rate, while another thread swaps two long texts and restores
// saved states in a loop, as a text box typed into and a host restoring
// state would. Prints the longest block against its duration, with and
// without the swaps, on free cores and with both threads on one core.

#include "core/PluginProcessor.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;
constexpr double runSeconds = 10.0;
constexpr int program = 141;         // a robot preset: robot voice, reverb and echo
constexpr int textLength = 2800;

using Clock = std::chrono::steady_clock;

juce::String longText (const char* words)
{
    juce::String text;
    while (text.length() < textLength)
        text << words;
    return text.substring (0, textLength);
}

// Restricts the given thread to the single CPU named; returns false when the affinity call is
// refused.
bool pinToCpu (pthread_t thread, int cpu)
{
    cpu_set_t set;
    CPU_ZERO (&set);
    CPU_SET (cpu, &set);
    return pthread_setaffinity_np (thread, sizeof set, &set) == 0;
}

// Asks for SCHED_FIFO at ten below the top FIFO priority, never below 1; returns false when the
// system refuses it, and the caller only reports that and keeps going.
bool makeRealTime (pthread_t thread)
{
    sched_param param {};
    param.sched_priority = std::max (1, sched_get_priority_max (SCHED_FIFO) - 10);
    return pthread_setschedparam (thread, SCHED_FIFO, &param) == 0;
}

// Filled by both threads: the audio thread writes the block figures, and the main thread writes
// realTime and swaps.
struct Figures
{
    double longestMs = 0.0;
    int overBudget = 0;
    int blocks = 0;
    int swaps = 0;
    bool realTime = false;
};

// Each run builds its own processor and saved state, so no run carries another run's texts or
// notes into its figures.
Figures run (bool swapping, bool oneCore)
{
    auto p = std::make_unique<SwashelsProcessor>();
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    p->setCurrentProgram (program);
    p->handleUpdateNowIfNeeded();

    juce::MemoryBlock saved;
    // State taken before any swap; every eighth swap restores it, as a host reloading a session
    // would.
    p->getStateInformation (saved);
    const juce::String texts[] = { longText ("the river remembers every stone it has passed over, "),
                                   longText ("a quick brown fox jumps over the lazy dog 0123456789; ") };

    std::atomic<bool> stop { false };
    std::atomic<bool> started { false };
    Figures f;
    // Length of one block in ms: 64 / 48000 s, about 1.333 ms, the budget each processBlock call
    // is measured against.
    const double budgetMs = 1000.0 * blockSize / sampleRate;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        // Sleeping until a due time that advances by one period keeps the pace absolute, so a late
        // block shortens the next sleep instead of shifting every later block.
        const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
        auto due = Clock::now();
        const int blocks = (int) (runSeconds * sampleRate / blockSize);
        // The main thread spins on this flag, so swapping starts only once the callback loop is
        // about to run.
        started = true;

        for (int b = 0; b < blocks; ++b)
        {
            midi.clear();
            // A note-on every 50 blocks (about 67 ms), released 25 blocks later, with keys cycling
            // through 48 to 71: block 50 presses key 49, and block 75 releases it.
            if (b % 50 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (b / 50) % 24, (juce::uint8) 100), 0);
            if (b % 50 == 25)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (b / 50) % 24), 0);

            const auto t0 = Clock::now();
            p->processBlock (buffer, midi);
            const double ms = std::chrono::duration<double, std::milli> (Clock::now() - t0).count();
            f.longestMs = std::max (f.longestMs, ms);
            f.overBudget += ms > budgetMs ? 1 : 0;
            ++f.blocks;

            due += period;
            std::this_thread::sleep_until (due);
        }
        stop = true;
    });

    // realTime records whether SCHED_FIFO was granted, and main reports real-time only if all runs
    // got it.
    f.realTime = makeRealTime (audio.native_handle());
    if (oneCore)
    {
        // Both the callback and this swapping thread go to CPU 0, so every swap competes with the
        // callback for one core.
        pinToCpu (audio.native_handle(), 0);
        pinToCpu (pthread_self(), 0);
    }

    while (! started)
        std::this_thread::yield();

    // Runs until the audio thread has rendered all its blocks; without swapping it only sleeps,
    // giving the baseline.
    while (! stop)
    {
        if (! swapping)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
            continue;
        }
        // Alternates the two texts. On swaps 7, 15, 23 and so on, the saved state is also
        // restored, and handleUpdateNowIfNeeded then delivers the pending update on this thread.
        p->setText (texts[f.swaps % 2]);
        if (f.swaps % 8 == 7)
            p->setStateInformation (saved.getData(), (int) saved.getSize());
        p->handleUpdateNowIfNeeded();
        ++f.swaps;
    }
    audio.join();

    // Widens this thread's affinity back to every CPU, so the next free-cores run isn't left on
    // CPU 0; the audio thread has already ended.
    if (oneCore)
    {
        cpu_set_t all;
        CPU_ZERO (&all);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            CPU_SET (c, &all);
        pthread_setaffinity_np (pthread_self(), sizeof all, &all);
    }
    return f;
}
} // namespace

int main()
{
    const juce::ScopedJuceInitialiser_GUI gui;

    std::printf ("%d-frame blocks at %.0f Hz (%.3f ms each), %.0f s per run\n", blockSize, sampleRate,
                 1000.0 * blockSize / sampleRate, runSeconds);
    std::printf ("%-26s %8s %12s %12s %8s\n", "run", "blocks", "longest ms", "over budget", "swaps");

    const struct { const char* name; bool swapping; bool oneCore; } runs[] = {
        { "no swaps, free cores", false, false },
        { "swaps, free cores", true, false },
        { "no swaps, one core", false, true },
        { "swaps, one core", true, true },
    };

    bool realTime = true;
    for (const auto& r : runs)
    {
        const auto f = run (r.swapping, r.oneCore);
        realTime = realTime && f.realTime;
        std::printf ("%-26s %8d %12.3f %12d %8d\n", r.name, f.blocks, f.longestMs, f.overBudget, f.swaps);
    }
    std::printf ("audio thread priority: %s\n", realTime ? "real-time (SCHED_FIFO)"
                                                         : "normal (real-time priority not allowed here)");
    return 0;
}

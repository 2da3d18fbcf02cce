// Engine benchmark: renders named scenarios on one core with denormals flushed
// as the processor flushes them, and prints one line of figures each: the
// real-time factor (seconds of audio per CPU second) and the longest block as
// a share of the block's duration. Add a scenario by adding a row to the table.

#include "engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
 #include <xmmintrin.h>
#endif
#if defined(__linux__)
 #include <sched.h>
#endif

using namespace Swashels;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Flush-to-zero and denormals-are-zero, as the audio callback sets them.
class FlushDenormals
{
public:
    FlushDenormals()
    {
#if defined(__SSE__) || defined(__x86_64__)
        saved = _mm_getcsr();
        _mm_setcsr (saved | 0x8040);
#elif defined(__aarch64__)
        asm volatile ("mrs %0, fpcr" : "=r"(saved));
        const uint64_t flushed = saved | (1ull << 24);
        asm volatile ("msr fpcr, %0" : : "r"(flushed));
#endif
    }

    ~FlushDenormals()
    {
#if defined(__SSE__) || defined(__x86_64__)
        _mm_setcsr (saved);
#elif defined(__aarch64__)
        asm volatile ("msr fpcr, %0" : : "r"(saved));
#endif
    }

private:
#if defined(__aarch64__)
    uint64_t saved = 0;
#else
    unsigned saved = 0;
#endif
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

void pinToOneCore()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO (&set);
    CPU_SET (sched_getcpu() >= 0 ? sched_getcpu() : 0, &set);
    sched_setaffinity (0, sizeof (set), &set);
#endif
}

struct Scenario
{
    const char* name;
    double seconds;
    // Sets the engine up after prepare; may press keys.
    void (*setUp) (Engine&);
    // Called before every block with the block's index (for key changes).
    void (*beforeBlock) (Engine&, long block);
};

void noKeys (Engine&, long) {}

void holdTenKeys (Engine& engine)
{
    const int keys[] = { 36, 43, 48, 52, 55, 60, 64, 67, 72, 76 };
    for (int i = 0; i < 10; ++i)
        engine.noteOn (keys[i], keys[i], 0.6 + 0.04 * i);
}

void denseSettings (EngineSettings& s)
{
    s.tempo = 160.0;
    s.stepBeats = 0.125;
    s.spread = 0.5;
    s.length = 7;
    s.drift = 0.3;
    s.pad = 0.6;
    s.space = 0.5;
    s.shimmer = 0.4;
    s.echo = 0.4;
    s.drive = 0.3;
    s.eqLow = 3.0;
    s.eqAir = 2.0;
    s.range = 2;
}

const Scenario scenarios[] = {
    { "idle chain", 60.0,
      [] (Engine&) {},
      noKeys },
    { "idle chain, reverb and echo", 60.0,
      [] (Engine& e)
      {
          e.settings.space = 0.6;
          e.settings.shimmer = 0.5;
          e.settings.echo = 0.5;
          e.settings.eqLow = 4.0;
      },
      noKeys },
    { "dense reading, digital", 30.0,
      [] (Engine& e)
      {
          denseSettings (e.settings);
          holdTenKeys (e);
      },
      noKeys },
    { "dense reading, felt piano", 30.0,
      [] (Engine& e)
      {
          denseSettings (e.settings);
          e.settings.voice = 5;
          holdTenKeys (e);
      },
      noKeys },
    { "dense reading, harp, chords changing", 30.0,
      [] (Engine& e)
      {
          denseSettings (e.settings);
          e.settings.voice = 7;
          e.settings.timing = 1;
          e.settings.stopOnRelease = true;
          holdTenKeys (e);
      },
      [] (Engine& e, long block)
      {
          // A new chord every half second or so.
          if (block % 47 != 46)
              return;
          const int shift = (int) (block / 47) % 5;
          for (int i = 0; i < 10; ++i)
              e.noteOff (40 + i * 4 + (shift + 4) % 5);
          for (int i = 0; i < 10; ++i)
              e.noteOn (40 + i * 4 + shift, 40 + i * 4 + shift, 0.8);
      } },
};

void run (const Scenario& scenario)
{
    auto engine = std::make_unique<Engine>();
    engine->field.text = engine->field.makeText (
        U"the river remembers every stone it has passed over. 1 2 3, said the heron: #% !");
    engine->prepare (sampleRate, blockSize);
    scenario.setUp (*engine);

    std::vector<float> left (blockSize), right (blockSize);
    const long blocks = (long) (scenario.seconds * sampleRate / blockSize);
    const double blockSeconds = blockSize / sampleRate;
    double longest = 0.0;

    FlushDenormals flush;
    const double cpuStart = threadCpuSeconds();
    for (long b = 0; b < blocks; ++b)
    {
        scenario.beforeBlock (*engine, b);
        const auto t0 = std::chrono::steady_clock::now();
        engine->process (left.data(), right.data(), blockSize);
        const auto t1 = std::chrono::steady_clock::now();
        longest = std::max (longest, std::chrono::duration<double> (t1 - t0).count());
    }
    const double cpu = threadCpuSeconds() - cpuStart;
    const double audio = blocks * blockSeconds;

    std::printf ("%-40s audio %6.1f s  cpu %7.3f s  real-time factor %8.1f  longest block %5.1f %%\n",
                 scenario.name, audio, cpu, cpu > 0.0 ? audio / cpu : 0.0, 100.0 * longest / blockSeconds);
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    pinToOneCore();
    std::printf ("engine benchmark: %g Hz, blocks of %d frames, one core\n", sampleRate, blockSize);
    for (const auto& scenario : scenarios)
    {
        bool selected = argc < 2;
        for (int i = 1; i < argc; ++i)
            selected = selected || std::string (scenario.name).find (argv[i]) != std::string::npos;
        if (selected)
            run (scenario);
    }
    return 0;
}

// Engine benchmark: renders named scenarios on one core with denormals flushed
// as the processor flushes them, and prints one line of figures each: the
// real-time factor (seconds of audio per CPU second) and the longest block as
// a share of the block's duration. Add a scenario by adding a row to the table.

#include "engine/Engine.h"
#include "engine/speech/Parse.h"
#include "engine/speech/Voice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

// ---- Robot voices ---------------------------------------------------------
// Eight formant voices rendered directly, all sounding: four speak with
// intonation, four sing held vowels with vibrato, across the six characters'
// sounds; an utterance that ends is followed by the next at once. Figures per
// voice-sample and the real-time factor of all eight together; then what
// eight idle voices cost per stretch.

speech::Settings robotCharacter (int v)
{
    speech::Settings s;
    switch (v % 6)
    {
        case 0: s.jitter = 0.7; s.shimmer = 0.6; s.breath = 0.35; break;
        case 1: s.source = 1; s.robot = 1.0; s.combAtPitch = true; s.jitter = 0.3; s.shimmer = 0.3; break;
        case 2: s.source = 1; s.robot = 1.0; s.combAtPitch = true; s.ringRate = 55.0; s.jitter = 0.25; s.shimmer = 0.25; break;
        case 3: s.source = 1; s.robot = 1.0; s.ringRate = 30.0; s.jitter = 0.25; s.shimmer = 0.25; break;
        case 4: s.noiseCeiling = 3400.0; s.lofi = true; break;
        default: s.source = 1; s.robot = 0.6; s.formantScale = 0.78; s.jitter = 0.5; s.shimmer = 0.4; s.breath = 0.2; break;
    }
    s.gain = 0.1;
    return s;
}

void queueUtterance (speech::Voice& voice, int v, const std::vector<speech::Token>& tokens)
{
    auto& u = voice.pending[(size_t) voice.pendingCount++];
    u.count = std::min<int64_t> ((int64_t) tokens.size(), speech::Voice::maxTokens);
    std::copy (tokens.begin(), tokens.begin() + u.count, u.tokens.begin());
    u.pitchHz = 110.0 * std::pow (2.0, v / 7.0);
    u.settings = robotCharacter (v);
    u.settings.lilt = v < 4 ? 0.4 : 0.0;
    u.sing = v >= 4;
    u.accent = u.sing;
    u.startOffset = 0;
    u.targetLength = 0.0;
    u.onsetBudget = -1;
}

void runRobotVoices (double rate, int stretch)
{
    const auto spoken = speech::parse ("DH AX0 R IH1 V ER0 | R IH0 M EH1 M | B ER0 Z , EH1 V R IY0 | S T OW1 N .");
    const auto sung = speech::parse ("S T R EH1 NG K TH S");
    std::vector<speech::Voice> robot (8);
    for (int v = 0; v < 8; ++v)
    {
        robot[(size_t) v].prepare (rate);
        robot[(size_t) v].vibratoCents = v >= 4 ? 35.0 : 0.0;
    }

    std::vector<float> mono ((size_t) stretch);
    const int64_t frames = (int64_t) (20.0 * rate);
    double cpu = 0.0;
    FlushDenormals flush;
    for (int64_t at = 0; at < frames; at += stretch)
    {
        for (int v = 0; v < 8; ++v)
        {
            auto& voice = robot[(size_t) v];
            // Sung notes are held for a second, then released; spoken lines follow each other.
            if (v >= 4 && voice.heldIndex >= 0 && voice.clock % (int64_t) rate < stretch)
                voice.release (false);
            if (voice.pendingCount == 0 && ! voice.hasCurrentSegment())
                queueUtterance (voice, v, v >= 4 ? sung : spoken);
        }
        const double t0 = threadCpuSeconds();
        for (auto& voice : robot)
            voice.render (mono.data(), stretch);
        cpu += threadCpuSeconds() - t0;
    }
    const double voiceSamples = 8.0 * (double) frames;
    std::printf ("%-46s %6.1f ns per voice-sample  real-time factor %8.1f (eight voices)\n",
                 ("robot voices: " + std::to_string ((int) rate) + " Hz, stretches of " + std::to_string (stretch)).c_str(),
                 1e9 * cpu / voiceSamples, (double) frames / rate / cpu);
    std::fflush (stdout);
}

void runIdleRobotVoices()
{
    std::vector<speech::Voice> robot (8);
    for (auto& voice : robot)
        voice.prepare (sampleRate);
    const int stretches = 200000;
    int idle = 0;
    FlushDenormals flush;
    const double t0 = threadCpuSeconds();
    for (int n = 0; n < stretches; ++n)
        for (auto& voice : robot)
            if (voice.isIdle())
            {
                voice.skip (64);
                ++idle;
            }
    const double cpu = threadCpuSeconds() - t0;
    std::printf ("%-46s %6.1f ns per stretch for all eight (%d idle checks)\n", "robot voices: eight idle",
                 1e9 * cpu / stretches, idle);
    std::fflush (stdout);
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

// Every stage of the effects chain on: drive, reverb with shimmer, bits,
// echo and all three equaliser bands.
void everyEffect (EngineSettings& s)
{
    s.drive = 0.5;
    s.space = 0.7;
    s.size = 0.8;
    s.shimmer = 0.6;
    s.bits = 10;
    s.echo = 0.5;
    s.tone = 7000.0;
    s.eqLow = 4.0;
    s.eqMud = 3.0;
    s.eqAir = -2.0;
}

void useText (Engine& engine, const std::u32string& text)
{
    engine.field.text = engine.field.makeText (text);
    engine.resetForNewText();
}

const Scenario scenarios[] = {
    { "effects: idle chain, every effect on", 60.0,
      [] (Engine& e) { everyEffect (e.settings); },
      noKeys },
    { "effects: typical dense, felt piano", 30.0,
      [] (Engine& e)
      {
          // Three keys of a four-note chord held: twelve tones, ten active readers.
          useText (e, U"the river remembers every stone it has passed over");
          auto& s = e.settings;
          s.tempo = 120.0;
          s.stepBeats = 0.25;
          s.voice = 5;
          s.padSound = true;
          s.pad = 0.6;
          s.space = 0.5;
          s.echo = 0.4;
          s.eqLow = 3.0;
          s.eqAir = 2.0;
          const int chord[4] = { 0, 4, 7, 11 };
          for (int key : { 48, 55, 60 })
              for (int tone = 0; tone < 4; ++tone)
                  e.noteOn (key + 128 * tone, key + chord[tone], 0.8);
      },
      noKeys },
    { "effects: saturated, hum, 220 notes, 64 pads", 30.0,
      [] (Engine& e)
      {
          useText (e, U"the river remembers every stone it has passed over");
          auto& s = e.settings;
          everyEffect (s);
          s.timing = 0;
          s.tempo = 180.0;
          s.stepBeats = 0.0625;
          s.voice = 8;
          s.decay = 4.0;
          s.padSound = true;
          s.pad = 0.6;
          holdTenKeys (e);
          for (int i = 0; (int) e.voices.pads.size() < 64; ++i)
              e.voices.startPad (1000 + i, 55.0 * (1.0 + 0.03 * i), 0.35);
      },
      noKeys },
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

    std::printf ("%-46s audio %6.1f s  cpu %7.3f s  real-time factor %8.1f  longest block %5.1f %%"
                 "  (notes %d, pads %d at the end)\n",
                 scenario.name, audio, cpu, cpu > 0.0 ? audio / cpu : 0.0, 100.0 * longest / blockSeconds,
                 (int) engine->voices.events.size(), (int) engine->voices.pads.size());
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

    bool robotSelected = argc < 2;
    for (int i = 1; i < argc; ++i)
        robotSelected = robotSelected || std::string ("robot voices").find (argv[i]) != std::string::npos;
    if (robotSelected)
    {
        for (double rate : { 44100.0, 48000.0 })
            for (int stretch : { 2048, 64 })
                runRobotVoices (rate, stretch);
        runIdleRobotVoices();
    }
    return 0;
}

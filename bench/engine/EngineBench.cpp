// Engine benchmark: renders named scenarios on one core with denormals flushed
// as the processor flushes them, and prints one line of figures each: the
// real-time factor (seconds of audio per CPU second) and the longest block as
// a share of the block's duration. Add a scenario by adding a row to the table.

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/speech/LoadWords.h"
#include "engine/speech/Parse.h"
#include "engine/speech/Voice.h"

#include <algorithm>
#include <array>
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
    // Saves the control register, then sets flush-to-zero and denormals-are-zero until
    // destruction: MXCSR bits 15 and 6 on x86, the FZ bit 24 of FPCR on AArch64. Other targets
    // keep their mode.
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

    // Puts back the saved register, so the flushing lasts exactly as long as the scope that holds
    // the object.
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

// CPU time of the calling thread only, so time asleep, preempted or spent in other threads is not
// counted.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// On Linux, pins the calling thread to the CPU it is on now, or to CPU 0 if that can't be read; on
// other systems it does nothing.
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
    // Six characters cycled by v % 6, so voice 6 repeats voice 0 and voice 7 repeats voice 1.
    // Every character leaves with gain 0.1.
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
    // Takes the next pending slot and advances pendingCount. Tokens past maxTokens are dropped.
    auto& u = voice.pending[(size_t) voice.pendingCount++];
    u.count = std::min<int64_t> ((int64_t) tokens.size(), speech::Voice::maxTokens);
    std::copy (tokens.begin(), tokens.begin() + u.count, u.tokens.begin());
    // Pitch rises by a seventh of an octave per voice: voice 0 at 110 Hz, voice 7 at 110 × 2^(7/7)
    // = 220 Hz.
    u.pitchHz = 110.0 * std::pow (2.0, v / 7.0);
    u.settings = robotCharacter (v);
    // Voices 0 to 3 speak with lilt; voices 4 to 7 sing, with accent and no lilt.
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

    // One shared scratch buffer; its contents are never read, only the time of writing it counts.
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
            // A voice with nothing queued and nothing sounding gets its next utterance before the
            // timed render, so every voice keeps sounding and queueing stays out of cpu.
            if (voice.pendingCount == 0 && ! voice.hasCurrentSegment())
                queueUtterance (voice, v, v >= 4 ? sung : spoken);
        }
        const double t0 = threadCpuSeconds();
        for (auto& voice : robot)
            voice.render (mono.data(), stretch);
        cpu += threadCpuSeconds() - t0;
    }
    // All eight voices render every frame, so at 48 kHz the 20 s give 8 × 960000 = 7.68 million
    // voice-samples to divide the CPU time by.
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
    // 200000 stretches of 64 frames per voice: about 267 s of audio at 48 kHz.
    const int stretches = 200000;
    int idle = 0;
    FlushDenormals flush;
    const double t0 = threadCpuSeconds();
    // Each stretch checks all eight voices and skips 64 frames on those that are idle. idle counts
    // how many of the 1.6 million checks found a voice idle.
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

// ---- Robot scheduling -----------------------------------------------------
// The robot driven through the engine as it is played: eight voices sounding
// at once (two each of Doris speaking words, Bazza singing a held vowel with
// vibrato, retunes and the robot effect, Little Kevin singing with lo-fi, Big
// Norman speaking words), a ten-note Sing chord landing in one 64-frame block,
// a fast arpeggio, and the placing of one 40-token utterance. The robot's
// share is the engine's cost with the voices sounding less its cost with
// every voice idle; allocations are counted while the voices sound.

const std::u32string robotText = U"the river remembers every stone it has passed over, said the heron";

// Keeps the engine's eight robot voices sounding through its own scheduling:
// speakers say the next word when their last one has ended, singers hold a
// unit and sing the next one every three seconds.
class RobotChoir
{
public:
    // Collects the cells that start a word, up to the field's cell count, as the speakers' cycle
    // of words. Each robot voice gets its own reader, with id 1000 + v, on notes 43, 48, 53 and so
    // on, five semitones apart.
    explicit RobotChoir (Engine& e) : engine (e)
    {
        const auto& text = *engine.field.text;
        for (int i = 0; i < (int) text.chars.size() && i < engine.field.cells; ++i)
            if (text.wordStart[(size_t) i] != 0)
                wordCells.push_back (i);
        for (int v = 0; v < Engine::robotVoiceCount; ++v)
        {
            auto& r = singers[(size_t) v];
            r.id = 1000 + v;
            r.note = 43 + 5 * v;
            r.column = Engine::columnOfNote (r.note, engine.field.cols);
            r.level = 0.8;
            r.sung = true;
        }
    }

    // Called before each stretch. For each robot voice, it points settings.robot and nextVoice at
    // that voice before any call. Characters 1 and 6 speak the next word cell once idle. The
    // others sing the next unit when idle or three seconds after the voice started; a holding
    // character-2 voice may get a retune in between.
    void keep()
    {
        static constexpr int character[8] = { 1, 1, 2, 2, 5, 5, 6, 6 };
        // Three seconds in samples: 144000 at 48 kHz, 132300 at 44.1 kHz.
        const int64_t resing = (int64_t) (3.0 * engine.sampleRate);
        for (int v = 0; v < Engine::robotVoiceCount; ++v)
        {
            auto& voice = engine.robotVoices[(size_t) v];
            auto& r = singers[(size_t) v];
            const bool busy = voice.pendingCount > 0 || voice.hasCurrentSegment();
            engine.settings.robot = character[v];
            engine.nextVoice = v;
            if (character[v] == 1 || character[v] == 6)
            {
                if (busy)
                    continue;
                // Word cells are taken in turn, wrapping round: with 12 word cells, the 13th word
                // spoken is the first again.
                const int cell = wordCells[(size_t) (spoken++ % (int) wordCells.size())];
                const auto& text = *engine.field.text;
                int word = -1;
                engine.robotTakes (r, cell, text.cellChar[(size_t) cell], text.cellCode[(size_t) cell],
                                   110.0 * (1 + v), v % 2 == 0 ? -0.5 : 0.5, 0, word, false);
            }
            else if (! busy || engine.clock - engine.voiceStart[(size_t) v] >= resing)
            {
                // Units are sung in turn across all singers, wrapping at unitCount; the max with 1
                // keeps the modulo defined when the engine reports no units.
                engine.singUnit (r, (sung++) % std::max (1, engine.unitCount()), 0, 0.0, true, false, false);
            }
            else if (character[v] == 2 && voice.glideRatio == 1.0 && voice.heldIndex >= 0
                     && (engine.clock / Engine::maxStretch) % 16 == 0)
            {
                // A retune by a minor third, as a read-on group hands a voice on.
                voice.glideRatio = std::pow (2.0, (v % 2 == 0 ? 3.0 : -3.0) / 12.0);
                // Only when the voice is not already gliding (ratio 1), is holding, and clock /
                // maxStretch is a multiple of 16. The ratio is 2^(±3/12), about 1.189 up for even
                // voices and 0.841 down for odd. The coefficient is exp(-1/τ), with τ a third of
                // glideTime in samples.
                voice.glideCoefficient = std::exp (-1.0 / (voice.glideTime * engine.sampleRate / 3.0));
            }
        }
        // Leaves robot at 2 after the loop, the value robotEngine starts every engine with.
        engine.settings.robot = 2;
    }

private:
    Engine& engine;
    // One reader per robot voice, reused for every call that voice makes.
    std::array<Engine::Reader, Engine::robotVoiceCount> singers {};
    std::vector<int> wordCells;
    int spoken = 0;
    int sung = 0;
};

// Text is made before prepare and reset after it. Robot 2 is the setting every robot run uses;
// runRobotIdle sets its off engine back to 0.
std::unique_ptr<Engine> robotEngine (double rate)
{
    auto engine = std::make_unique<Engine>();
    engine->field.text = engine->field.makeText (robotText);
    engine->prepare (rate, blockSize);
    engine->resetForNewText();
    engine->settings.robot = 2;
    return engine;
}

// CPU seconds of rendering `seconds` of audio in stretches of `stretch` frames.
double renderRobot (Engine& engine, RobotChoir* choir, double seconds, int stretch, size_t& allocations)
{
    std::vector<float> left ((size_t) stretch), right ((size_t) stretch);
    const int64_t frames = (int64_t) (seconds * engine.sampleRate);
    FlushDenormals flush;
    // Counts allocations over keep() and process together, for the whole timed loop.
    testsupport::ScopedAllocationCount counted;
    const double t0 = threadCpuSeconds();
    // Always renders whole stretches, so a length that is not a multiple of stretch rounds up by
    // part of one stretch.
    for (int64_t at = 0; at < frames; at += stretch)
    {
        if (choir != nullptr)
            choir->keep();
        engine.process (left.data(), right.data(), stretch);
    }
    const double cpu = threadCpuSeconds() - t0;
    allocations = counted.count();
    return cpu;
}

void runRobotChoir (double rate, int stretch)
{
    constexpr double seconds = 20.0;
    size_t allocations = 0;

    // A baseline engine with no choir. Its CPU is subtracted from the sounding run to give the
    // robot's share, clamped at zero so noise can't make it negative.
    auto idle = robotEngine (rate);
    const double idleCpu = renderRobot (*idle, nullptr, seconds, stretch, allocations);

    auto engine = robotEngine (rate);
    RobotChoir choir (*engine);
    size_t warmUp = 0;
    // One second of warm-up with the choir fills the voices; its allocations go to warmUp and are
    // not printed, and sounding is counted after it.
    renderRobot (*engine, &choir, 1.0, stretch, warmUp);
    int sounding = 0;
    for (const auto& voice : engine->robotVoices)
        sounding += voice.isIdle() ? 0 : 1;
    const double cpu = renderRobot (*engine, &choir, seconds, stretch, allocations);

    const double robotCpu = std::max (0.0, cpu - idleCpu);
    // 8 × 20 × 48000 = 7.68 million voice-samples at 48 kHz; the robot's ns per voice-sample
    // divides robotCpu by this.
    const double voiceSamples = 8.0 * seconds * rate;
    std::printf ("%-46s %6.1f ns per voice-sample  real-time factor %8.1f (engine %.1f)  %d sounding, "
                 "%zu allocations\n",
                 ("robot: eight voices, " + std::to_string ((int) rate) + " Hz, stretches of " + std::to_string (stretch))
                     .c_str(),
                 1e9 * robotCpu / voiceSamples, robotCpu > 0.0 ? seconds / robotCpu : 0.0, seconds / cpu, sounding,
                 allocations);
    std::fflush (stdout);
}

// Eight idle voices against the robot turned off: the engine's cost per stretch.
void runRobotIdle (int stretch)
{
    constexpr double seconds = 60.0;
    size_t allocations = 0;
    auto off = robotEngine (sampleRate);
    off->settings.robot = 0;
    auto on = robotEngine (sampleRate);
    double offCpu = 0.0, onCpu = 0.0;
    for (int round = 0; round < 3; ++round) // interleaved, so drifts of the machine hit both
    {
        offCpu += renderRobot (*off, nullptr, seconds / 3, stretch, allocations);
        onCpu += renderRobot (*on, nullptr, seconds / 3, stretch, allocations);
    }
    // Stretches in the minute: 60 × 48000 / 64 = 45000 at 64 frames, or about 1406 at 2048.
    const double stretches = seconds * sampleRate / stretch;
    std::printf ("%-46s %6.1f ns per stretch with the robot off, %6.1f ns with it on (%+.1f ns)\n",
                 ("robot: eight idle voices, stretches of " + std::to_string (stretch)).c_str(), 1e9 * offCpu / stretches,
                 1e9 * onCpu / stretches, 1e9 * (onCpu - offCpu) / stretches);
    std::fflush (stdout);
}

// Ten keys of one chord pressed together under Sing: ten units placed and
// started in the same 64-frame block.
void runRobotSingChord()
{
    auto engine = robotEngine (sampleRate);
    engine->settings.robotSing = true;
    std::vector<float> left (64), right (64);
    const int rounds = 2000;
    double total = 0.0, longest = 0.0;
    size_t allocations = 0;
    FlushDenormals flush;
    for (int round = 0; round < rounds; ++round)
    {
        testsupport::ScopedAllocationCount counted;
        const auto t0 = std::chrono::steady_clock::now();
        // Ten keys 40, 43, …, 67, used as both id and note, all pressed inside the one timed
        // block.
        for (int k = 0; k < 10; ++k)
            engine->noteOn (40 + 3 * k, 40 + 3 * k, 0.8);
        engine->process (left.data(), right.data(), 64);
        const double t = std::chrono::duration<double> (std::chrono::steady_clock::now() - t0).count();
        allocations += counted.count();
        total += t;
        longest = std::max (longest, t);
        // Releases the keys and renders 40 untimed blocks, about 53 ms, between timed chords.
        for (int k = 0; k < 10; ++k)
            engine->noteOff (40 + 3 * k);
        for (int b = 0; b < 40; ++b)
            engine->process (left.data(), right.data(), 64);
    }
    // Block length 64 / 48000 s, about 1.333 ms; the percentages compare the mean and the longest
    // chord block to it.
    const double block = 64.0 / sampleRate;
    std::printf ("%-46s %6.1f us per chord block (%.1f %% of it), longest %.1f us (%.1f %%), %zu allocations\n",
                 "robot: ten-note Sing chord in one 64-frame block", 1e6 * total / rounds, 100.0 * total / rounds / block,
                 1e6 * longest, 100.0 * longest / block, allocations);
    std::fflush (stdout);
}

// Four keys held under Arp at 1/64 and 240 bpm: a unit every 3.9 ms.
void runRobotArp (int stretch)
{
    auto engine = robotEngine (sampleRate);
    engine->settings.robotArp = true;
    engine->settings.robotSays = 1;
    engine->settings.tempo = 240.0;
    // At 240 bpm a beat lasts 0.25 s, so a 1/64 step is 0.25 / 64 ≈ 3.9 ms.
    engine->settings.stepBeats = 1.0 / 64.0;
    for (int key : { 48, 55, 60, 64 })
        engine->noteOn (key, key, 0.8);

    constexpr double seconds = 20.0;
    std::vector<float> left ((size_t) stretch), right ((size_t) stretch);
    const int64_t frames = (int64_t) (seconds * sampleRate);
    double longest = 0.0;
    FlushDenormals flush;
    testsupport::ScopedAllocationCount counted;
    const double t0 = threadCpuSeconds();
    for (int64_t at = 0; at < frames; at += stretch)
    {
        const auto b0 = std::chrono::steady_clock::now();
        engine->process (left.data(), right.data(), stretch);
        longest = std::max (longest, std::chrono::duration<double> (std::chrono::steady_clock::now() - b0).count());
    }
    const double cpu = threadCpuSeconds() - t0;
    const size_t allocations = counted.count();
    std::printf ("%-46s real-time factor %8.1f  longest block %5.1f %%  %zu allocations\n",
                 ("robot: Arp 1/64 at 240 bpm, blocks of " + std::to_string (stretch)).c_str(), seconds / cpu,
                 100.0 * longest * sampleRate / stretch, allocations);
    std::fflush (stdout);
}

// Placing one 40-token utterance: the builds that find its onset, the queue
// entry and the build that times its end.
void runRobotPlacing()
{
    auto engine = robotEngine (sampleRate);
    const auto tokens = speech::parse ("DH AX0 R IH1 V ER0 R IH0 M EH1 M B ER0 Z EH1 V R IY0 S T OW1 N IH1 T "
                                       "HH AE1 Z P AE1 S T OW1 V ER0 S EH1 D DH AX0 HH");
    struct Case { const char* name; double target; int offset; bool sing, accent; };
    const Case cases[] = {
        { "robot: startRobot, 40 tokens, to a target", 1.2, 12000, false, false },
        { "robot: startRobot, 40 tokens, no room before", 1.2, 0, false, true },
        { "robot: startRobot, 40 tokens, sung", 0.0, 0, true, true },
    };
    for (const auto& c : cases)
    {
        const int rounds = 20000;
        size_t allocations = 0;
        testsupport::ScopedAllocationCount counted;
        const double t0 = threadCpuSeconds();
        for (int i = 0; i < rounds; ++i)
        {
            // Each round starts from an empty queue, so every call does the same placing work.
            engine->robotVoices[0].pendingCount = 0;
            // The cases differ only in target, offset, sing and accent; the pitch, 180.0, is the
            // same for all.
            engine->startRobot (0, tokens.data(), (int) tokens.size(), 180.0, {}, c.target, c.offset, c.sing, c.accent, -1);
        }
        const double cpu = threadCpuSeconds() - t0;
        allocations = counted.count();
        std::printf ("%-46s %6.2f us per call (%d tokens), %zu allocations\n", c.name, 1e6 * cpu / rounds,
                     (int) tokens.size(), allocations);
    }
    std::fflush (stdout);
}

void runRobotScheduling()
{
    // Loads the word data once before any scheduling run.
    speech::loadWords();
    for (double rate : { 44100.0, 48000.0 })
        for (int stretch : { 2048, 64 })
            runRobotChoir (rate, stretch);
    runRobotIdle (2048);
    runRobotIdle (64);
    runRobotSingChord();
    runRobotArp (512);
    runRobotArp (64);
    runRobotPlacing();
}

// One row of the table run by main. seconds is rounded down to whole 512-frame blocks.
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

// Ten keys over about three octaves, with velocities from 0.6 rising by 0.04 to 0.96.
void holdTenKeys (Engine& engine)
{
    const int keys[] = { 36, 43, 48, 52, 55, 60, 64, 67, 72, 76 };
    for (int i = 0; i < 10; ++i)
        engine.noteOn (keys[i], keys[i], 0.6 + 0.04 * i);
}

// Shared by the dense reading rows. The harp row overrides voice and timing and sets
// stopOnRelease; the felt piano row changes only voice.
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

// Rows run in table order; main picks them by substring of name.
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
          // Each key adds four tones with ids key + 128 × tone, so one key's tones never share an
          // id: key 48 gives ids 48, 176, 304 and 432, playing 48, 52, 55 and 59.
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
          // Adds pads until voices.pads holds 64, with ids from 1000 and frequencies from 55 Hz,
          // each 3% above the first.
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
          // Every 47th block, about 0.5 s (blocks 46, 93, …), the shift steps through a cycle of
          // five. It releases the keys of the previous shift, (shift + 4) % 5, and presses ten
          // keys four apart from 40 + shift: block 93 releases 40 to 76 and presses 41 to 77.
          const int shift = (int) (block / 47) % 5;
          for (int i = 0; i < 10; ++i)
              e.noteOff (40 + i * 4 + (shift + 4) % 5);
          for (int i = 0; i < 10; ++i)
              e.noteOn (40 + i * 4 + shift, 40 + i * 4 + shift, 0.8);
      } },
};

// Every scenario starts from this text; a setUp may replace it through useText.
void run (const Scenario& scenario)
{
    auto engine = std::make_unique<Engine>();
    engine->field.text = engine->field.makeText (
        U"the river remembers every stone it has passed over. 1 2 3, said the heron: #% !");
    engine->prepare (sampleRate, blockSize);
    scenario.setUp (*engine);

    std::vector<float> left (blockSize), right (blockSize);
    // Truncates to whole blocks: 30 s at 48 kHz gives 2812.5, so 2812 blocks and 29.994 s of
    // audio.
    const long blocks = (long) (scenario.seconds * sampleRate / blockSize);
    const double blockSeconds = blockSize / sampleRate;
    double longest = 0.0;

    FlushDenormals flush;
    const double cpuStart = threadCpuSeconds();
    for (long b = 0; b < blocks; ++b)
    {
        // beforeBlock runs outside the timed span, so key changes count in cpu but not in the
        // longest block.
        scenario.beforeBlock (*engine, b);
        const auto t0 = std::chrono::steady_clock::now();
        engine->process (left.data(), right.data(), blockSize);
        const auto t1 = std::chrono::steady_clock::now();
        longest = std::max (longest, std::chrono::duration<double> (t1 - t0).count());
    }
    const double cpu = threadCpuSeconds() - cpuStart;
    // audio is computed from the whole blocks rendered, not from scenario.seconds, so the factor
    // matches the work done.
    const double audio = blocks * blockSeconds;

    // The note and pad counts are read after the last block, showing what the engine still holds
    // at the end.
    std::printf ("%-46s audio %6.1f s  cpu %7.3f s  real-time factor %8.1f  longest block %5.1f %%"
                 "  (notes %d, pads %d at the end)\n",
                 scenario.name, audio, cpu, cpu > 0.0 ? audio / cpu : 0.0, 100.0 * longest / blockSeconds,
                 (int) engine->voices.events.size(), (int) engine->voices.pads.size());
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    // Pins before any run, so every scenario and robot run is measured on the same core.
    pinToOneCore();
    std::printf ("engine benchmark: %g Hz, blocks of %d frames, one core\n", sampleRate, blockSize);
    for (const auto& scenario : scenarios)
    {
        // With no arguments every row runs. Otherwise a row runs if any argument is a substring of
        // its name: "dense" selects the four rows that contain it, including "effects: typical
        // dense".
        bool selected = argc < 2;
        for (int i = 1; i < argc; ++i)
            selected = selected || std::string (scenario.name).find (argv[i]) != std::string::npos;
        if (selected)
            run (scenario);
    }

    // The robot voices group is chosen when an argument is a substring of "robot voices". So
    // "robot" selects both this group and the scheduling group, while "idle chain" selects
    // neither.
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

    bool schedulingSelected = argc < 2;
    for (int i = 1; i < argc; ++i)
        schedulingSelected = schedulingSelected || std::string ("robot scheduling").find (argv[i]) != std::string::npos;
    if (schedulingSelected)
        runRobotScheduling();
    return 0;
}

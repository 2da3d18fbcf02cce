#pragma once

// The robot's formant voice: an utterance's tokens become segments, and a
// glottal pulse or sawtooth plus noise sources feed a cascade of five
// resonators, with band noise, bursts, ring modulation, comb and lo-fi.
// Control values are updated every 16 samples. Eight of these per engine.

#include "engine/speech/Segment.h"
#include "engine/speech/Settings.h"
#include "engine/speech/Token.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Swashels::speech
{
class Voice
{
public:
    static constexpr int segmentCapacity = 1024; // both segment lists, from construction
    static constexpr int queueCapacity = 8;      // utterances waiting to start
    static constexpr int maxTokens = 160;        // tokens kept per utterance
    static constexpr int noiseCombLength = 4096;
    static constexpr int controlInterval = 16;   // samples between control ticks

    // One queued utterance, written by the robot scheduling.
    struct Utterance
    {
        std::array<Token, maxTokens> tokens {};
        int64_t count = 0;         // tokens used, at most maxTokens
        double pitchHz = 110.0;    // base pitch
        Settings settings;
        double targetLength = 0.0; // seconds to fit to; 0 = natural length
        int startOffset = 0;       // sample of the next stretch at which it starts
        bool sing = false;         // hold the last vowel until released
        bool accent = false;       // bursts before the first vowel 1.5 times stronger
        int64_t onsetBudget = -1;  // samples allowed before the first vowel; -1 = no limit
    };

    // Two-pole resonator: y = a0 x + b1 y1 + b2 y2.
    struct Resonator
    {
        double a0 = 0.0, b1 = 0.0, b2 = 0.0;
        double y1 = 0.0, y2 = 0.0;
    };

    // Biquad in direct form I, coefficients divided by a0.
    struct NoiseFilter
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    Voice();

    // Sets the sample rate, keeps both segment lists at their capacity and resets.
    void prepare (double newSampleRate);
    // Back to idle: empties the queue and the segments, clears every schedule
    // and sound state. Keeps the pitch, glide, settings and free-running phases.
    void reset();
    // reset, and the pitch, glide, settings and free-running phases that reset
    // keeps back at their start values too: after a fault that may have left
    // any of them not a number.
    void restart();

    // Fills `out` with the segments of `count` tokens, fitted to
    // `targetLength` seconds when above 0. Stops taking tokens 8 segments short
    // of segmentCapacity; `out` must have that capacity for this not to allocate.
    void build (std::vector<Segment>& out, const Token* tokens, int64_t count, double targetLength,
                const Settings& utteranceSettings) const;
    // Shortens the segments before the first nucleus to fit `budget` samples.
    void tightenOnset (std::vector<Segment>& list, int64_t budget) const;

    // Renders one stretch of at most a few thousand samples, adding into `mono`.
    void render (float* mono, int frames);
    // Advances an idle voice over a stretch without rendering it.
    void skip (int frames);
    // Nothing queued, nothing playing, levels and resonators decayed.
    bool isIdle() const;
    // A queued utterance sings, or a held vowel is still to come or sounding.
    bool isSinging() const;
    bool hasCurrentSegment() const { return cursor >= 0 && cursor < (int64_t) segments.size(); }

    // Ends a held vowel 40 ms (quick: 25 ms) from now; the rest of the syllable plays.
    void release (bool quick);
    // release at sample `delay` of the next stretch, or of a later one.
    void releaseAfter (int delay, bool quick);
    // cut at sample `delay` of the next stretch, or of a later one.
    void cutAfter (int delay);
    // Drops what follows a held or released vowel, keeping the tail.
    void cut();
    // Stops within 15 ms and drops the queue.
    void cancel();
    // Retunes a sounding voice, now or when its current vowel ends.
    void glideTo (double hz);

    std::array<Utterance, queueCapacity> pending {};
    int pendingCount = 0;
    int releaseAt = -1;       // sample of the next stretch of a scheduled release
    int cutAt = -1;           // sample of the next stretch of a scheduled cut
    bool quickRelease = false;
    int controlPhase = 0;     // ticks run where (i - controlPhase) is a multiple of 16
    int64_t clock = 0;        // samples since reset
    int firstVowel = -1;      // first nucleus of the sounding utterance
    double sampleRate = 48000.0;
    double pitchHz = 110.0;   // base pitch of the sounding utterance
    double glideTarget = 0.0; // pitch to take when the current vowel ends; 0 none
    double glideTime = 0.06;  // seconds; the glide's time constant is a third of it
    double glideRatio = 1.0;  // factor on pitchHz that decays to 1 after a retune
    double glideCoefficient = 1.0;
    Settings settings;
    std::vector<Segment> segments;
    std::vector<Segment> scratch; // where the scheduling builds to learn timing
    int64_t cursor = 0;       // current segment; segments.size() or more = none
    int64_t position = 0;     // samples played of the current segment
    int heldIndex = -1;       // held vowel of a sung utterance
    int cutPoint = -1;        // after a release: first segment a cut may drop
    int64_t heldLength = 0;   // natural length of the held vowel
    int lastSegment = -1;     // segment that `snapshot` belongs to
    std::array<double, 6> formants { 500.0, 1500.0, 2500.0, 70.0, 100.0, 150.0 }; // F1..F3, B1..B3
    std::array<double, 6> snapshot { 500.0, 1500.0, 2500.0, 70.0, 100.0, 150.0 };
    double voicingLevel = 0.0;
    double aspirationLevel = 0.0;
    double fricationLevel = 0.0;
    std::array<double, 5> noiseBands { 4000.0, 0.0, 6000.0, 0.0, 0.0 }; // band1 Hz, level, band2 Hz, level, hiss
    double segmentPitch = 1.0;
    bool sounded = false;     // a tick with a current segment has run since reset
    double burstLevel = 0.0;
    int64_t burstCounter = -1; // samples since the burst began; -1 none
    double burstValue = 0.0;
    double glottalPhase = 0.0;
    double previousPulse = 0.0;
    double f0 = 110.0;
    double vibratoCents = 0.0; // written by the engine before each stretch
    double vibratoPhase = 0.0;
    double periodJitter = 1.0;
    double shimmerGain = 1.0;
    double drift = 0.0;
    double driftCoefficient = 0.0;
    std::array<double, noiseCombLength> noiseComb {};
    int noiseCombWrite = 0;
    std::vector<double> robotComb;
    int robotCombWrite = 0;
    double ringPhase = 0.0;
    double lofiPhase = 0.0;
    double lofiHeld = 0.0;
    double lofiSmoothed = 0.0;
    uint32_t seed = 22222;
    double previousCascade = 0.0;
    std::array<Resonator, 5> resonators {};     // F1..F5
    std::array<NoiseFilter, 5> noiseFilters {}; // band 1 (two stages), band 2 (two stages), hiss

private:
    // Per-tick smoothing factors exp(-16 / (rate × τ)), set with the rate.
    struct TickFactors
    {
        double voicingRise = 0.0, aspiration = 0.0, fricationFixed = 0.0, frication = 0.0, pitch = 0.0;
        double fall4 = 0.0, fall25 = 0.0;
    };

    // Sine and cosine of the vibrato and ring phases, turned each sample by
    // the step angle and re-anchored at every control tick.
    struct Rotation
    {
        double vibratoSin = 0.0, vibratoCos = 1.0;   // of the vibrato's step angle
        double vibratoSine = 0.0, vibratoCosine = 1.0;
        double ringRate = -1.0;                      // rate the ring step angle is for
        double ringSin = 0.0, ringCos = 1.0;
        double ringSine = 0.0, ringCosine = 1.0;
    };

    // Inputs the filter coefficients were last computed from.
    struct FilterInputs
    {
        std::array<double, 6> formants {};
        double formantScale = -1.0;
        double band1 = -1.0, band2 = -1.0, ceiling = -1.0;
    };

    void setRate (double newSampleRate);
    int64_t samplesIn (double seconds) const;
    void startDue (int i);
    void startUtterance (const Utterance& utterance);
    void controlTick();
    void updateFilters();
    void anchorOscillators();
    void anchorRing();
    void segmentEnded();
    void renderSpan (float* mono, int from, int to);

    TickFactors tick;
    FilterInputs filterInputs;
    Rotation rotation;
    double glideLog = 0.0;   // log of glideRatio while it decays
    double glideLogOf = 1.0; // the glideRatio that glideLog belongs to
};
} // namespace Swashels::speech

// The robot voice's life: construction, prepare and reset back to idle, the
// idle test and the clock of an idle voice.

#include "engine/speech/Voice.h"

#include "engine/speech/WholeSamples.h"

#include <algorithm>
#include <cmath>

namespace Swashels::speech
{
namespace
{
constexpr double twoPi = 6.283185307179586476925;
constexpr double referenceRate = 48000.0;
// Scaled to the rate in reset: 512 samples at 48 kHz, 1024 at 96 kHz, 470 at 44.1 kHz.
constexpr double robotCombAtReference = 512.0; // samples at 48 kHz

// 1 - a(τ): the share of the distance a smoothed level covers in one tick.
double tickStep (double tau, double rate)
{
    return 1.0 - std::exp (-Voice::controlInterval / (rate * tau));
}
} // namespace

Voice::Voice()
{
    segments.reserve (segmentCapacity);
    scratch.reserve (segmentCapacity);
    setRate (referenceRate);
    // Needs sampleRate from setRate; the glide's time constant is a third of glideTime, 960
    // samples at 48 kHz for 0.06 s, and never under one sample.
    glideCoefficient = std::exp (-1.0 / std::max (glideTime * sampleRate / 3.0, 1.0));
    reset();
}

void Voice::setRate (double newSampleRate)
{
    // Anything outside 1 kHz to 1 MHz, NaN too since its comparisons are false, falls back to 48
    // kHz.
    sampleRate = (newSampleRate >= 1000.0 && newSampleRate <= 1.0e6) ? newSampleRate : referenceRate;
    driftCoefficient = 1.0 - std::exp (-twoPi * 4.0 / sampleRate);
    tick.voicingRise = tickStep (0.008, sampleRate);
    tick.aspiration = tickStep (0.004, sampleRate);
    tick.fricationFixed = tickStep (0.0015, sampleRate);
    tick.frication = tickStep (0.010, sampleRate);
    tick.pitch = tickStep (0.03, sampleRate);
    tick.fall4 = tickStep (0.004, sampleRate);
    tick.fall25 = tickStep (0.025, sampleRate);
    rotation.vibratoSin = std::sin (twoPi * 5.5 / sampleRate);
    rotation.vibratoCos = std::cos (twoPi * 5.5 / sampleRate);
    // -1 matches no ring rate, so the ring's step angle no longer counts as set for the new rate.
    rotation.ringRate = -1.0;
}

void Voice::prepare (double newSampleRate)
{
    setRate (newSampleRate);
    // Reserving again keeps the capacity that build relies on to avoid allocating; reset only
    // clears the lists.
    segments.reserve (segmentCapacity);
    scratch.reserve (segmentCapacity);
    reset();
}

void Voice::reset()
{
    pendingCount = 0;
    releaseAt = -1;
    cutAt = -1;
    quickRelease = false;
    controlPhase = 0;
    clock = 0;
    firstVowel = -1;
    segments.clear();
    cursor = 0;
    position = 0;
    heldIndex = -1;
    cutPoint = -1;
    lastSegment = -1;
    formants = { 500.0, 1500.0, 2500.0, 70.0, 100.0, 150.0 };
    snapshot = formants;
    voicingLevel = aspirationLevel = fricationLevel = 0.0;
    noiseBands = { 4000.0, 0.0, 6000.0, 0.0, 0.0 };
    segmentPitch = 1.0;
    sounded = false;
    burstCounter = -1;
    burstValue = 0.0;
    glottalPhase = 0.0;
    previousPulse = 0.0;
    periodJitter = 1.0;
    shimmerGain = 1.0;
    drift = 0.0;
    noiseComb.fill (0.0);
    noiseCombWrite = 0;
    // Same size at the same rate, so this allocates only when the rate changed.
    robotComb.assign ((size_t) std::max (1L, std::lround (robotCombAtReference * sampleRate / referenceRate)), 0.0);
    robotCombWrite = 0;
    seed = 22222;
    previousCascade = 0.0;
    resonators.fill (Resonator {});
    noiseFilters.fill (NoiseFilter {});
    filterInputs = FilterInputs {};
}

void Voice::restart()
{
    pitchHz = 110.0;
    glideTarget = 0.0;
    glideTime = 0.06;
    glideRatio = 1.0;
    glideLog = 0.0;
    glideLogOf = 1.0;
    settings = Settings {};
    f0 = 110.0;
    vibratoCents = 0.0;
    vibratoPhase = 0.0;
    ringPhase = 0.0;
    lofiPhase = 0.0;
    lofiHeld = 0.0;
    lofiSmoothed = 0.0;
    rotation = Rotation {};
    // Settings and rotation are reset before setRate, which then refills the vibrato step;
    // glideCoefficient is rebuilt from the restored 0.06 s.
    setRate (sampleRate);
    glideCoefficient = std::exp (-1.0 / std::max (glideTime * sampleRate / 3.0, 1.0));
    reset();
}

int64_t Voice::samplesIn (double seconds) const
{
    return wholeSamples (seconds * sampleRate);
}

bool Voice::isIdle() const
{
    // Levels under 1e-5 and a last cascade output under 1e-6 count as silence, so the resonators'
    // decay must finish before the voice is idle.
    return pendingCount <= 0 && ! hasCurrentSegment() && voicingLevel < 1e-5 && aspirationLevel < 1e-5
        && fricationLevel < 1e-5 && burstCounter < 0 && std::fabs (previousCascade) < 1e-6;
}

bool Voice::isSinging() const
{
    // The scan stops at queueCapacity even if pendingCount exceeds it; a held vowel counts only
    // while it lies in the list at or after the cursor.
    for (int q = 0; q < std::min (pendingCount, (int) queueCapacity); ++q)
        if (pending[(size_t) q].sing)
            return true;
    return heldIndex >= 0 && heldIndex < (int64_t) segments.size() && heldIndex >= cursor;
}

void Voice::skip (int frames)
{
    if (frames <= 0)
        return;
    clock += frames;
    // A schedule keeps counting down while the voice is silent, so it can never
    // fall on an utterance that starts later.
    if (releaseAt >= 0)
    {
        // With 256 frames, a release due at 300 becomes 44, one due at 256 becomes 0, and one due
        // at 100 fires at once.
        if (releaseAt >= frames)
            releaseAt -= frames;
        else
        {
            releaseAt = -1;
            release (quickRelease);
        }
    }
    if (cutAt >= 0)
    {
        if (cutAt >= frames)
            cutAt -= frames;
        else
        {
            cutAt = -1;
            cut();
        }
    }
}
} // namespace Swashels::speech

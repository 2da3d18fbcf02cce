// The robot voice's synthesis: a glottal pulse or band-limited sawtooth with
// aspiration and breath noise through a cascade of five two-pole resonators,
// band-passed noise for frication and bursts, lip radiation, then ring
// modulation and a feedback comb for the robot sound, and a lo-fi
// sample-and-hold. Formants, levels and filter coefficients move every 16
// samples; the sources and filters run per sample.

#include "engine/speech/Voice.h"

#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace Swashels::speech
{
namespace
{
constexpr double pi = fastmath::pi;
constexpr auto fine = fastmath::Terms::fine;   // the voice's sines run to a^15, its cosines to a^16
// Q for the two noise bands and the hiss high-pass; band1 is the narrowest.
constexpr double band1Q = 2.2;
constexpr double band2Q = 1.6;
constexpr double hissQ = 0.7;
constexpr double lowestBandHz = 10.0; // keeps a band of 0 Hz from becoming an integrator

// The radius sets the decay from the bandwidth, b1 sets the centre, and a0 = 1 - b1 - b2 makes the
// gain at 0 Hz exactly 1, so moving a formant leaves the low-frequency level alone. At 48000 Hz a
// 100 Hz bandwidth gives a radius of about 0.9935.
void setResonator (Voice::Resonator& r, double hz, double bandwidth, double rate)
{
    const double radius = std::exp (-pi * bandwidth / rate);
    r.b2 = -radius * radius;
    r.b1 = 2.0 * radius * std::cos (2.0 * pi * hz / rate);
    r.a0 = 1.0 - r.b1 - r.b2;
}

// The Audio EQ Cookbook's band-pass with 0 dB peak gain.
void setBandPass (Voice::NoiseFilter& f, double hz, double q, double rate)
{
    // b1 is always 0 here, which is what lets bandPass drop that term.
    const double w = 2.0 * pi * hz / rate;
    const double alpha = std::sin (w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    f.b0 = alpha / a0;
    f.b1 = 0.0;
    f.b2 = -alpha / a0;
    f.a1 = -2.0 * std::cos (w) / a0;
    f.a2 = (1.0 - alpha) / a0;
}

// The Audio EQ Cookbook's high-pass.
void setHighPass (Voice::NoiseFilter& f, double hz, double q, double rate)
{
    const double w = 2.0 * pi * hz / rate;
    const double cw = std::cos (w);
    const double alpha = std::sin (w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    f.b0 = (1.0 + cw) / 2.0 / a0;
    f.b1 = -(1.0 + cw) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * cw / a0;
    f.a2 = (1.0 - alpha) / a0;
}

// The recursions add the previous output last, so that each sample waits for
// one multiply and one add of the previous one.
inline double resonate (Voice::Resonator& r, double x)
{
    // y1 and y2 hold the last two outputs, and the input enters only through a0.
    const double y = (r.a0 * x + r.b2 * r.y2) + r.b1 * r.y1;
    r.y2 = r.y1;
    r.y1 = y;
    return y;
}

inline double filter (Voice::NoiseFilter& f, double x)
{
    const double y = (f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 - f.a2 * f.y2) - f.a1 * f.y1;
    f.x2 = f.x1;
    f.x1 = x;
    f.y2 = f.y1;
    f.y1 = y;
    return y;
}

inline double bandPass (Voice::NoiseFilter& f, double x)
{
    // This matches filter only for coefficients from setBandPass, where b1 is 0. It still shifts
    // x1 so that x2 is right on the next sample.
    const double y = (f.b0 * x + f.b2 * f.x2 - f.a2 * f.y2) - f.a1 * f.y1;
    f.x2 = f.x1;
    f.x1 = x;
    f.y2 = f.y1;
    f.y1 = y;
    return y;
}

// The voice's noise generator: one draw in -1..1.
inline double draw (uint32_t& x)
{
    // A linear congruential step modulo 2^32 by unsigned wrap-around. The top 24 bits are scaled
    // by 2^-23 and shifted, giving -1 up to just under 1. Every draw advances seed, so the number
    // and order of draws fix all later noise.
    x = x * 1664525u + 1013904223u;
    return (double) (x >> 8) * (1.0 / 8388608.0) - 1.0;
}

// The smooth glottal pulse: a raised-cosine opening over 42% of the period,
// a quarter-cosine closing over 16%, closed for the rest.
inline double glottalPulse (double p)
{
    // p is the phase in 0..1. sin² reaches 1 exactly at p = 0.42, where the closing cosine starts
    // at 1, and it reaches 0 at 0.58, so both joins are continuous.
    if (p < 0.42)
    {
        const double s = fastmath::sinNear<fine> (pi * p / 0.84); // 0.5 (1 - cos 2x) = sin² x
        return s * s;
    }
    if (p < 0.58)
        return fastmath::cosNear<fine> (pi * (p - 0.42) / 0.32);
    return 0.0;
}
} // namespace

// Mixes frames samples into mono. Queued starts, a release and a cut take effect at their sample
// offsets, and between them the block is rendered in spans that end on control ticks, so a tick's
// values never change mid-span.
void Voice::render (float* mono, int frames)
{
    if (frames <= 0)
        return;

    int i = 0;
    while (i < frames)
    {
        startDue (i);
        // releaseAt and cutAt are set to -1 before their actions run, so each fires once and is
        // ignored afterward.
        if (i == releaseAt)
        {
            releaseAt = -1;
            release (quickRelease);
        }
        if (i == cutAt)
        {
            cutAt = -1;
            cut();
        }

        // next is the nearest later event, or the block end. The queue count is clamped into
        // 0..queueCapacity before indexing.
        int next = frames;
        for (int q = 0; q < std::clamp (pendingCount, 0, (int) queueCapacity); ++q)
            if (const int start = pending[(size_t) q].startOffset; start > i)
                next = std::min (next, start);
        if (releaseAt > i)
            next = std::min (next, releaseAt);
        if (cutAt > i)
            next = std::min (next, cutAt);

        while (i < next)
        {
            // sinceTick is how far i lies past the last tick, kept non-negative when i is before
            // controlPhase. With interval 16 and controlPhase 5, i = 0 gives 11, so the first span
            // stops at 5, where the tick falls.
            const int sinceTick = ((i - controlPhase) % controlInterval + controlInterval) % controlInterval;
            if (sinceTick == 0)
                controlTick();
            const int end = std::min (next, i + controlInterval - sinceTick);
            renderSpan (mono, i, end);
            i = end;
        }
    }

    // Utterances still to come wait on, counted from the next stretch.
    int kept = 0;
    // Entries at or after the block end move down and are rebased by frames; any that started
    // earlier are dropped from the queue here.
    for (int q = 0; q < std::clamp (pendingCount, 0, (int) queueCapacity); ++q)
        if (pending[(size_t) q].startOffset >= frames)
        {
            if (kept != q)
                pending[(size_t) kept] = pending[(size_t) q];
            pending[(size_t) kept].startOffset -= frames;
            ++kept;
        }
    pendingCount = kept;
    // Offsets still ahead move into the next block's frame, and -1 stays -1.
    if (releaseAt >= frames)
        releaseAt -= frames;
    if (cutAt >= frames)
        cutAt -= frames;
    clock += frames;
    // The tick grid keeps its spacing across blocks: with interval 16, phase 5 and 100 frames,
    // ticks fall at 5, 21 … 101, so the next phase is (5 - 100) mod 16 = 1.
    controlPhase = ((controlPhase - frames) % controlInterval + controlInterval) % controlInterval;
}

void Voice::controlTick()
{
    // u is the share of the segment already played, capped at 1, with heldLength standing in for
    // the segment at heldIndex.
    if (hasCurrentSegment())
    {
        const Segment& g = segments[(size_t) cursor];
        const int64_t length = cursor == heldIndex ? heldLength : g.length;
        const double u = length <= 0 ? 1.0 : std::min ((double) position / (double) length, 1.0);

        std::array<double, 6> target { g.f1, g.f2, g.f3, g.b1, g.b2, g.b3 };
        // A moving segment's target slides from its start values to its End values; bandwidths
        // never move.
        if (g.f1End > 0.0f)
        {
            target[0] = g.f1 + (g.f1End - g.f1) * u;
            target[1] = g.f2 + (g.f2End - g.f2) * u;
            target[2] = g.f3 + (g.f3End - g.f3) * u;
        }
        // On a new segment the formants reached so far are kept in snapshot, and the transition
        // runs from there.
        if (cursor != lastSegment)
        {
            lastSegment = (int) cursor;
            snapshot = formants;
        }
        // v is the transition's progress: 40 ms at 48000 Hz is 1920 samples, so at position 960
        // the formants are halfway. Fixed segments, and the first segment ever sounded, jump at
        // once.
        double v = 1.0;
        if (! g.fixed && sounded)
        {
            const double t = g.transition / 1000.0 * sampleRate;
            v = t <= 0.0 ? 1.0 : std::min ((double) position / t, 1.0);
        }
        for (size_t j = 0; j < 6; ++j)
            formants[j] = snapshot[j] + (target[j] - snapshot[j]) * v;

        // Voicing rises by a fixed step per tick, but falls, or holds at its target, with
        // voicingFall as a time constant in milliseconds, at least 1. With 16-sample ticks at
        // 48000 Hz, 25 ms gives 1 - exp(-16/1200) ≈ 0.0132. The values 4 and 25 use precomputed
        // steps.
        double voicingStep = tick.voicingRise;
        if (voicingLevel >= g.voicing)
        {
            const double fall = std::max ((double) g.voicingFall, 1.0);
            voicingStep = fall == 4.0 ? tick.fall4
                        : fall == 25.0 ? tick.fall25
                                       : 1.0 - std::exp (-controlInterval / (sampleRate * fall / 1000.0));
        }
        voicingLevel += (g.voicing - voicingLevel) * voicingStep;
        aspirationLevel += (g.aspiration - aspirationLevel) * tick.aspiration;
        // A burst segment restarts the burst envelope at its frication level only while position
        // is at most 15, and zeroes ordinary frication so the burst sounds alone.
        if (g.burst)
        {
            if (position <= 15)
            {
                burstLevel = g.frication;
                burstCounter = 0;
                fricationLevel = 0.0;
            }
        }
        else
            fricationLevel += (g.frication - fricationLevel) * (g.fixed ? tick.fricationFixed : tick.frication);

        // Noise bands change only on segments that have frication, so fading frication keeps the
        // last bands.
        if (g.frication > 0.0f)
            noiseBands = { g.band1Freq, g.band1Level, g.band2Freq, g.band2Level, g.hissLevel };

        // Pitch follows the segment's start-to-end line, smoothed per tick so jumps between
        // segments glide.
        const double pitchTarget = g.pitchStart + (g.pitchEnd - g.pitchStart) * u;
        segmentPitch += (pitchTarget - segmentPitch) * tick.pitch;
        // Once sounded is true, every later segment glides instead of jumping.
        sounded = true;
    }
    else
    {
        // With no segment left, levels halve each tick, reaching about 1/1024 after ten ticks.
        voicingLevel *= 0.5;
        aspirationLevel *= 0.5;
        fricationLevel *= 0.5;
    }
    // Levels that decay toward 0 would reach the slow subnormal range after a
    // few seconds; far below hearing they are 0.
    constexpr double silent = 1e-30;
    if (std::fabs (voicingLevel) < silent)
        voicingLevel = 0.0;
    if (std::fabs (aspirationLevel) < silent)
        aspirationLevel = 0.0;
    if (std::fabs (fricationLevel) < silent)
        fricationLevel = 0.0;

    // Filters and oscillators are refreshed before the samples that follow this tick.
    updateFilters();
    anchorOscillators();
}

// The vibrato and ring oscillators turn by a fixed angle each sample; at every
// tick they restart from their exact phases so no rounding piles up.
void Voice::anchorOscillators()
{
    // Rebuilt from vibratoPhase, which renderSpan advances alongside the rotation, so rounding is
    // limited to one tick's worth of samples.
    rotation.vibratoSine = std::sin (2.0 * pi * vibratoPhase);
    rotation.vibratoCosine = std::cos (2.0 * pi * vibratoPhase);
    if (settings.ringRate > 0.0)
        anchorRing();
}

void Voice::anchorRing()
{
    // ringRate is recorded so renderSpan can tell when the setting changed. ringSin and ringCos
    // are the per-sample turn, and ringSine and ringCosine the current position.
    rotation.ringRate = settings.ringRate;
    rotation.ringSin = std::sin (2.0 * pi * settings.ringRate / sampleRate);
    rotation.ringCos = std::cos (2.0 * pi * settings.ringRate / sampleRate);
    rotation.ringSine = std::sin (2.0 * pi * ringPhase);
    rotation.ringCosine = std::cos (2.0 * pi * ringPhase);
}

// Coefficients are recomputed only when their inputs moved: between formant
// transitions most ticks change nothing.
void Voice::updateFilters()
{
    // Centres are held below 0.45 of the rate, e.g. 7200 Hz at 16000 Hz.
    const double rate = sampleRate;
    const double top = 0.45 * rate;
    const double k = std::isfinite (settings.formantScale) ? settings.formantScale : 1.0;

    // formants holds three centres followed by their three bandwidths, and a resonator is rebuilt
    // only when its pair changed.
    for (size_t j = 0; j < 3; ++j)
        if (formants[j] != filterInputs.formants[j] || formants[j + 3] != filterInputs.formants[j + 3])
        {
            setResonator (resonators[j], std::min (formants[j], top), formants[j + 3], rate);
            filterInputs.formants[j] = formants[j];
            filterInputs.formants[j + 3] = formants[j + 3];
        }
    // The two upper resonators have fixed centres and bandwidths that follow only formantScale.
    if (k != filterInputs.formantScale)
    {
        setResonator (resonators[3], std::min (3500.0 * k, top), 250.0, rate);
        setResonator (resonators[4], std::min (4500.0 * k, top), 300.0, rate);
        filterInputs.formantScale = k;
    }

    // Band centres above the ceiling are pressed into 0.75..1 of it rather than cut, so higher
    // bands stay apart: with a 4000 Hz ceiling, 6000 Hz lands at about 3667 Hz. Every centre stays
    // at 10 Hz or above.
    const double ceiling = std::min (settings.noiseCeiling, top);
    const auto limited = [ceiling] (double c)
    {
        if (c > ceiling)
            c = ceiling * (0.75 + 0.25 * std::min (c / 9000.0, 1.0));
        return std::max (c, lowestBandHz);
    };
    // Each band has two identical band-passes that renderSpan runs in series, and both are rebuilt
    // when the centre or the ceiling moves.
    if (noiseBands[0] != filterInputs.band1 || ceiling != filterInputs.ceiling)
    {
        setBandPass (noiseFilters[0], limited (noiseBands[0]), band1Q, rate);
        setBandPass (noiseFilters[1], limited (noiseBands[0]), band1Q, rate);
        filterInputs.band1 = noiseBands[0];
    }
    if (noiseBands[2] != filterInputs.band2 || ceiling != filterInputs.ceiling)
    {
        setBandPass (noiseFilters[2], limited (noiseBands[2]), band2Q, rate);
        setBandPass (noiseFilters[3], limited (noiseBands[2]), band2Q, rate);
        filterInputs.band2 = noiseBands[2];
    }
    // The stored ceiling is updated only here, after both band checks compared against the old
    // one, so a ceiling change rebuilds both bands and the hiss in one call. The hiss corner is
    // 0.8 of the ceiling, at most 3000 Hz.
    if (ceiling != filterInputs.ceiling)
    {
        setHighPass (noiseFilters[4], std::max (std::min (0.8 * ceiling, 3000.0), lowestBandHz), hissQ, rate);
        filterInputs.ceiling = ceiling;
    }
}

// Called from renderSpan when position reaches a segment's length; it also applies a pending
// retune once a nucleus ends into a non-nucleus.
void Voice::segmentEnded()
{
    const bool endedNucleus = segments[(size_t) cursor].nucleus;
    position = 0;
    ++cursor;
    const bool nucleusNext = hasCurrentSegment() && segments[(size_t) cursor].nucleus;
    // The base pitch jumps to the target while glideRatio absorbs the jump, so the sounding pitch
    // stays put and then slides: 200 Hz toward 250 Hz sets the ratio to 0.8. Its logarithm shrinks
    // with a time constant of glideTime / 3 seconds, so about 95 % of the glide is done after
    // glideTime.
    if (glideTarget > 0.0 && endedNucleus && ! nucleusNext)
    {
        glideRatio = pitchHz * glideRatio / std::max (glideTarget, 1.0);
        glideCoefficient = std::exp (-1.0 / std::max (glideTime * sampleRate / 3.0, 1.0));
        pitchHz = glideTarget;
        glideTarget = 0.0;
    }
}

// Samples [from, to) with no control tick or scheduled event inside, at most
// one tick's worth. Three passes over the span: the sources (pitch, glottal
// source, noise draws), then the resonator cascade and the noise bands as
// tight loops whose recursions overlap from sample to sample, then the
// effects. Each sample's arithmetic is the same as in one pass; the per-sample
// state lives in locals and is written back at the end.
void Voice::renderSpan (float* mono, int from, int to)
{
    // The local arrays hold one tick's worth of samples, which is why n is capped.
    constexpr int span = controlInterval;
    const int n = std::min (to - from, span);
    if (n <= 0)
        return;

    const double rate = sampleRate;
    const double invRate = 1.0 / rate;
    const double jitter = settings.jitter;
    const double shimmer = settings.shimmer;
    const double breathAmount = settings.breath * 0.05;
    const bool saw = settings.source != 0;
    const bool combNoise = settings.noiseSource == 1;
    const double robot = settings.robot;
    const bool robotOn = robot > 0.0;
    const bool ring = settings.ringRate > 0.0;
    const double ringStep = settings.ringRate * invRate;
    const bool combAtPitch = settings.combAtPitch;
    const bool lofi = settings.lofi;
    // The lo-fi hold steps at 8000 Hz whatever the rate. Vibrato runs at 5.5 Hz with its depth in
    // octaves, so 50 cents swings pitch about ±2.9 %.
    const double lofiStep = 8000.0 * invRate;
    const double gain = settings.gain;
    const double vibratoStep = 5.5 * invRate;
    const double vibratoDepth = vibratoCents > 0.0 ? vibratoCents / 1200.0 : 0.0;

    // Constant between ticks.
    const double voicing = voicingLevel;
    const double aspirationMix = aspirationLevel * 0.25;
    const double frication = fricationLevel;
    // Frication follows the glottal phase only while voicing is above 0.05.
    const bool voiced = voicing > 0.05;
    const double band1Level = noiseBands[1], band2Level = noiseBands[3], hissLevel = noiseBands[4];
    const double pitchFactor = segmentPitch;

    double inputs[span], noises[span], phases[span], frequencies[span], lofiDraws[span];
    double cascades[span], bands[span];
    bool lofiSteps[span];

    // Pass 1: pitch, source and noise, with every draw in its order.
    {
        uint32_t x = seed;
        double phase = glottalPhase, pulse = previousPulse;
        double vibrato = vibratoPhase;
        double vibratoSine = rotation.vibratoSine, vibratoCosine = rotation.vibratoCosine;
        double jitterFactor = periodJitter, shimmerFactor = shimmerGain, wander = drift;
        // The glide ratio r becomes r^c each sample: its logarithm is multiplied
        // by c, and the logarithm is kept between spans so no rounding creeps in.
        double ratio = glideRatio, ratioPower = glideCoefficient, pitch = pitchHz;
        // glideLogOf records which ratio glideLog belongs to, so the logarithm is recomputed only
        // when glideRatio changed outside this loop.
        if (ratio != glideLogOf)
        {
            glideLog = ratio > 0.0 ? std::log (ratio) : 0.0;
            glideLogOf = ratio;
        }
        double logRatio = glideLog;
        double frequency = f0;
        double lofiAt = lofiPhase;
        int noiseWrite = noiseCombWrite;
        // With no current segment, segmentLength is -1 and position stops advancing.
        int64_t segmentLength = hasCurrentSegment() ? segments[(size_t) cursor].length : -1;

        for (int k = 0; k < n; ++k)
        {
            // Advance through the segments.
            if (segmentLength >= 0 && ++position >= segmentLength)
            {
                glideRatio = ratio;
                segmentEnded();
                segmentLength = hasCurrentSegment() ? segments[(size_t) cursor].length : -1;
                if (glideRatio != ratio)
                    logRatio = glideRatio > 0.0 ? std::log (glideRatio) : 0.0;
                ratio = glideRatio;
                ratioPower = glideCoefficient;
                pitch = pitchHz;
            }

            // Pitch: vibrato, drift, retune glide, per-period jitter.
            vibrato += vibratoStep;
            if (vibrato >= 1.0)
                vibrato -= 1.0;
            // Sine and cosine turn by a fixed angle per sample through the angle-addition
            // formulas.
            const double nextSine = vibratoSine * rotation.vibratoCos + vibratoCosine * rotation.vibratoSin;
            vibratoCosine = vibratoCosine * rotation.vibratoCos - vibratoSine * rotation.vibratoSin;
            vibratoSine = nextSine;
            // With jitter at 0 no drift draw is made, which shifts every later draw.
            if (jitter > 0.0)
                wander += (draw (x) - wander) * driftCoefficient;
            // Once the ratio is within 1e-5 of 1 it snaps to exactly 1 and the exponential stops
            // being evaluated.
            if (ratio != 1.0)
            {
                logRatio *= ratioPower;
                ratio = std::exp (logRatio);
                if (std::fabs (ratio - 1.0) <= 1e-5)
                {
                    ratio = 1.0;
                    logRatio = 0.0;
                }
            }
            const double vib = vibratoDepth > 0.0 ? fastmath::exp2Near (vibratoSine * vibratoDepth) : 1.0;
            // All pitch terms multiply: 200 Hz with pitchFactor 1.0595, one semitone up, and the
            // rest at 1 gives about 211.9 Hz.
            frequency = (1.0 + 0.012 * jitter * wander) * ratio * pitch * pitchFactor * jitterFactor * vib;

            // A second wrap by floor covers a frequency above the rate. Each wrap makes new jitter
            // and shimmer draws: up to 0.8 % of pitch times jitter and 5 % of level times shimmer.
            phase += frequency * invRate;
            if (phase >= 1.0)
            {
                phase -= 1.0;
                if (phase >= 1.0)
                    phase -= std::floor (phase);
                jitterFactor = 1.0 + draw (x) * jitter * 0.008;
                shimmerFactor = 1.0 + draw (x) * shimmer * 0.05;
            }
            const double p = phase;

            double source;
            if (! saw)
            {
                // The pulse's change per sample times samples per period is its slope per period,
                // so the level is independent of pitch; frequencies below 60 Hz are scaled as 60.
                const double g = glottalPulse (p);
                source = (g - pulse) * rate / std::max (frequency, 60.0) * 0.12;
                pulse = g;
            }
            else
            {
                // Band-limited by polyBLEP using this sample's phase increment.
                source = 0.35 * fastmath::polyBlepSaw (p, frequency * invRate);
            }

            const double w = draw (x);
            // Noise enters the tract as aspiration, and as breath tied to voicing that grows from
            // 0.6 to 1 over each period. The same draw w feeds the frication noise.
            inputs[k] = source * voicing * shimmerFactor + w * (aspirationMix + voicing * breathAmount * (0.6 + 0.4 * p));

            double noise = w;
            if (combNoise)
            {
                // The comb reads one pitch period back, kept within 2..noiseCombLength - 1, e.g.
                // 240 samples at 200 Hz and 48000 Hz. Indexing with & needs noiseCombLength to be
                // a power of two.
                const int period = std::clamp ((int) (rate / std::max (frequency, 40.0) + 0.5), 2, noiseCombLength - 1);
                const double v = noiseComb[(size_t) ((noiseWrite - period) & (noiseCombLength - 1))] * 0.82 + w * 0.35;
                noiseComb[(size_t) noiseWrite] = v;
                noiseWrite = (noiseWrite + 1) & (noiseCombLength - 1);
                noise = v;
            }
            noises[k] = noise;
            phases[k] = p;
            frequencies[k] = frequency;

            lofiSteps[k] = false;
            // The lo-fi steps and their dither draws are made in this pass so the draw order from
            // seed matches a single pass.
            if (lofi)
            {
                lofiAt += lofiStep;
                if (lofiAt >= 1.0)
                {
                    lofiAt = fastmath::wrapPhase (lofiAt); // 8 kHz steps pass a turn at rates below 8 kHz
                    lofiSteps[k] = true;
                    lofiDraws[k] = draw (x);
                }
            }
        }

        // These stores follow segmentEnded's writes during the loop, so the locals' later values
        // win.
        seed = x;
        glottalPhase = phase;
        previousPulse = pulse;
        vibratoPhase = vibrato;
        rotation.vibratoSine = vibratoSine;
        rotation.vibratoCosine = vibratoCosine;
        periodJitter = jitterFactor;
        shimmerGain = shimmerFactor;
        drift = wander;
        glideRatio = ratio;
        glideLog = logRatio;
        glideLogOf = ratio;
        f0 = frequency;
        lofiPhase = lofiAt;
        noiseCombWrite = noiseWrite;
    }

    // Pass 2: the vocal tract and the noise bands.
    {
        Resonator r1 = resonators[0], r2 = resonators[1], r3 = resonators[2], r4 = resonators[3], r5 = resonators[4];
        // resonators[0] runs first and resonators[4] last, each recursion kept in a local copy.
        for (int k = 0; k < n; ++k)
            cascades[k] = resonate (r5, resonate (r4, resonate (r3, resonate (r2, resonate (r1, inputs[k])))));
        resonators = { r1, r2, r3, r4, r5 };

        NoiseFilter n1 = noiseFilters[0], n2 = noiseFilters[1], n3 = noiseFilters[2], n4 = noiseFilters[3],
                    hiss = noiseFilters[4];
        // Both bands and the hiss come from the same noise, and each band runs through its pair of
        // band-passes in turn.
        for (int k = 0; k < n; ++k)
        {
            const double noise = noises[k];
            bands[k] = bandPass (n2, bandPass (n1, noise)) * band1Level + bandPass (n4, bandPass (n3, noise)) * band2Level
                     + filter (hiss, noise) * hissLevel;
        }
        noiseFilters = { n1, n2, n3, n4, hiss };
    }

    // Pass 3: burst, frication, radiation, robot effect, lo-fi and gain.
    {
        double cascade = previousCascade;
        double ringAt = ringPhase;
        // A changed ringRate re-anchors the ring oscillator, since its per-sample turn depends on
        // the rate.
        if (ring && settings.ringRate != rotation.ringRate)
            anchorRing();
        double ringSine = rotation.ringSine, ringCosine = rotation.ringCosine;
        double held = lofiHeld, smoothed = lofiSmoothed;
        double burst = burstValue;
        int64_t burstAt = burstCounter;
        const double burstStrength = 0.5 * burstLevel;
        double* const robotLine = robotComb.data();
        const int robotLength = (int) robotComb.size();
        int robotWrite = robotCombWrite;
        // The default comb delay is 4.5 ms, 216 samples at 48000 Hz.
        const int robotDelay = (int) (0.0045 * rate);
        float* const out = mono + from;

        for (int k = 0; k < n; ++k)
        {
            const double p = phases[k];
            // burstAt counts samples since the burst began and is -1 when idle. The envelope rises
            // as sin² over 5 ms, then decays with a 14 ms time constant, about 0.37 at 19 ms, and
            // ends after 80 ms.
            if (burstAt >= 0)
            {
                const double t = (double) burstAt * invRate;
                ++burstAt;
                double e;
                if (t < 0.005)
                {
                    const double s = fastmath::sinNear<fine> (0.5 * pi * t / 0.005);
                    e = s * s;
                }
                else
                    e = std::exp (-(t - 0.005) / 0.014);
                burst = burstStrength * e;
                if (t > 0.08)
                {
                    burstAt = -1;
                    burst = 0.0;
                }
            }

            // While voiced, frication swells with the glottal phase from 0.55 to 1 of its level;
            // the burst is added unshaped.
            const double m = voiced ? 0.55 + 0.45 * p : 1.0;
            const double fricative = bands[k] * (m * frication + burst) * 0.42;

            // Radiation at the lips.
            const double c = cascades[k];
            // Lip radiation as 3.6 times the cascade minus 3 times its previous value, which lifts
            // the highs.
            const double y = 3.0 * (c - cascade) + 0.6 * c;
            cascade = c;

            double total;
            if (robotOn)
            {
                double modulator, modulatorGain;
                // The ring oscillator turns by angle addition like the vibrato; without a ring
                // rate the modulator is the sine of the glottal phase at gain 1.6.
                if (ring)
                {
                    ringAt += ringStep;
                    if (ringAt >= 1.0)
                        ringAt -= 1.0;
                    const double nextSine = ringSine * rotation.ringCos + ringCosine * rotation.ringSin;
                    ringCosine = ringCosine * rotation.ringCos - ringSine * rotation.ringSin;
                    ringSine = nextSine;
                    modulator = ringSine;
                    modulatorGain = 1.0;
                }
                else
                {
                    modulator = fastmath::sinPhase<fine> (p);
                    modulatorGain = 1.6;
                }
                int delay = robotDelay;
                const double frequency = frequencies[k];
                // At pitch, the delay is one period, halved until it fits the line: 100 Hz at
                // 48000 Hz gives 480, which becomes 240 in a 256-sample line.
                if (combAtPitch && frequency > 20.0)
                {
                    double d = rate / frequency;
                    while (d >= robotLength - 1 && d > 1.0)
                        d *= 0.5;
                    delay = std::max ((int) (d + 0.5), 1);
                }
                // A negative remainder is moved up into 0..robotLength - 1.
                int read = (robotWrite - delay) % robotLength;
                if (read < 0)
                    read += robotLength;
                // The comb stores its own output, so it feeds back. At robot 1 it keeps 0.45 of
                // the dry signal, adds 0.55 * modulatorGain of the modulated signal and 0.55 of
                // the line one delay back.
                const double o = (1.0 - 0.55 * robot) * y + modulatorGain * 0.55 * robot * modulator * y
                               + 0.55 * robot * robotLine[read];
                robotLine[robotWrite] = o;
                if (++robotWrite >= robotLength)
                    robotWrite = 0;
                // Frication bypasses the comb and drops as robot rises, to 0.32 at robot 1.
                total = o + fricative * (1.0 - 0.68 * robot);
            }
            else
                total = y + fricative;

            double sample = total;
            if (lofi)
            {
                // On each 8 kHz step the sample is quantized to 1/60 with up to half a step of
                // dither and held; a one-pole with coefficient 0.35 then smooths the steps.
                if (lofiSteps[k])
                    held = std::round (total * 60.0 + 0.5 * lofiDraws[k]) / 60.0;
                smoothed += (held - smoothed) * 0.35;
                sample = smoothed;
            }

            // Adds into mono, keeping whatever the buffer already held.
            out[k] += (float) (sample * gain);
        }

        previousCascade = cascade;
        ringPhase = ringAt;
        rotation.ringSine = ringSine;
        rotation.ringCosine = ringCosine;
        lofiHeld = held;
        lofiSmoothed = smoothed;
        burstValue = burst;
        burstCounter = burstAt;
        robotCombWrite = robotWrite;
    }
}
} // namespace Swashels::speech

// The effect stages one by one: drive, soft clip with bits and DC blocker,
// tone and echo, sub bus, equaliser and the reverb.

#include "engine/Effects.h"
#include "engine/Space.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Swashels;

namespace
{
// Sample rate shared by the helpers and the Echo rig, so test delays in samples are seconds ×
// 48000.
constexpr double rate = 48000.0;

std::vector<float> sine (double hz, int frames, double amplitude = 0.5)
{
    std::vector<float> x ((size_t) frames);
    for (int i = 0; i < frames; ++i)
        x[(size_t) i] = (float) (amplitude * std::sin (2.0 * M_PI * hz * i / rate));
    return x;
}

// Amplitude of the `hz` component of x[start, start + n).
double amplitudeAt (const std::vector<float>& x, size_t start, int n, double hz)
{
    // Correlates the signal with a cosine and a sine at hz, which works as a single DFT bin. The
    // phase uses the absolute index, so windows taken from later in the signal still line up. Over
    // a whole number of cycles, 2·|sum|/n gives the amplitude: a 0.5 sine gives 0.5.
    double re = 0.0, im = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2.0 * M_PI * hz * (double) (start + (size_t) i) / rate;
        re += x[start + (size_t) i] * std::cos (a);
        im += x[start + (size_t) i] * std::sin (a);
    }
    return 2.0 * std::sqrt (re * re + im * im) / n;
}

// Returns the first index holding the largest magnitude in [from, to). On a tie the earlier index
// is kept.
size_t peakIndex (const std::vector<float>& x, size_t from, size_t to)
{
    size_t best = from;
    for (size_t i = from; i < to; ++i)
        if (std::abs (x[i]) > std::abs (x[best]))
            best = i;
    return best;
}

// Holds the state that toneAndEcho keeps between blocks. delay starts at -1, and the glide test
// shows that the first run sets it straight to its target.
struct Echo
{
    ToneFilter tone;
    EchoFilter filter;
    EchoLines lines;
    double delay = -1.0;

    Echo()
    {
        // The lines and the echo filter need the rate before the first run. The tone filter is
        // given the rate on every call.
        lines.prepare (rate);
        filter.prepare (rate);
    }

    void run (std::vector<float>& l, std::vector<float>& r, double echo, double tempo, double stepBeats,
              double cutoff = 18000.0, int block = 512)
    {
        for (size_t at = 0; at < l.size(); at += (size_t) block)
        {
            // The last block may be short: 4800 frames gives nine blocks of 512 and one of 192.
            const int n = (int) std::min<size_t> ((size_t) block, l.size() - at);
            effects::toneAndEcho (l.data() + at, r.data() + at, n, tone, filter, lines, delay, cutoff, echo,
                                  tempo, stepBeats, rate);
        }
    }
};
} // namespace

//==============================================================================
TEST (Drive, keepsAnInputOf006At006AndSilenceAtZero)
{
    // An input of 0.06 comes out as 0.06 (within 1e-7) at each amount, and zero stays zero. The
    // amounts cover the range from 0.05 to 1.0.
    for (double amount : { 0.05, 0.3, 0.7, 1.0 })
    {
        float l[3] = { 0.06f, 0.0f, -0.02f }, r[3] = { 0.06f, 0.0f, 0.5f };
        effects::drive (l, r, 3, amount);
        EXPECT_NEAR (l[0], 0.06f, 1e-7) << amount;
        EXPECT_EQ (l[1], 0.0f) << amount;
        EXPECT_NEAR (r[0], 0.06f, 1e-7) << amount;
    }
}

TEST (Drive, isAsymmetricAndLeavesTheSignalAloneAtZero)
{
    float l[2] = { 0.5f, -0.5f }, r[2] = { 0.5f, -0.5f };
    effects::drive (l, r, 2, 0.0);
    EXPECT_EQ (l[0], 0.5f);
    // At 0.8 the outputs for +0.5 and -0.5 are not opposites, so the curve is asymmetric. At 0.0
    // the first call left 0.5 unchanged.
    effects::drive (l, r, 2, 0.8);
    EXPECT_NE (l[0], -l[1]);
}

// The curve's constants are kept between calls: every change of the amount
// remakes them, so each call shapes as a fresh one would.
TEST (Drive, keptShapeFollowsEveryChangeOfTheAmount)
{
    // The amounts repeat 0.3, pass through 0.0 and come back to earlier values, so both skipping a
    // recomputation and recomputing too late would show up as a mismatch with the fresh call.
    DriveShape shape;
    for (double amount : { 0.3, 0.3, 0.7, 0.0, 0.7, 1.0, 0.05, 0.3 })
    {
        float l[3] = { 0.5f, -0.25f, 0.06f }, r[3] = { -0.5f, 0.1f, 0.9f };
        float freshL[3] = { 0.5f, -0.25f, 0.06f }, freshR[3] = { -0.5f, 0.1f, 0.9f };
        effects::drive (l, r, 3, shape, amount);
        effects::drive (freshL, freshR, 3, amount);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (l[i], freshL[i]) << amount;
            EXPECT_EQ (r[i], freshR[i]) << amount;
        }
    }
}

TEST (ClipAndBits, quantiseToTheStepsOfTheirDepth)
{
    // The step is 2^-(bits-1): 2 bits give 0.5, 8 give 1/128 and 15 give 1/16384. Every output
    // must be a whole number of steps within 1e-3.
    const struct { int bits; double step; } cases[] = { { 2, 0.5 }, { 8, 1.0 / 128.0 }, { 15, 1.0 / 16384.0 } };
    for (const auto& c : cases)
    {
        std::vector<float> l = sine (97.0, 4800), r = l;
        double in[2] = {}, out[2] = {};
        effects::clipBitsAndBlockDc (l.data(), r.data(), 4800, c.bits, false, 0.999, in, out);
        for (float x : l)
        {
            const double steps = x / c.step;
            ASSERT_NEAR (steps, std::round (steps), 1e-3) << c.bits;
        }
    }
}

TEST (ClipAndBits, sixteenBitsOnlySoftClips)
{
    // At 16 bits the only change is tanh(0.8x), so an input peak of 1.5 comes out at tanh(1.2),
    // about 0.834, with no rounding to steps.
    std::vector<float> l = sine (97.0, 4800, 1.5), r = l;
    const std::vector<float> x = l;
    double in[2] = {}, out[2] = {};
    effects::clipBitsAndBlockDc (l.data(), r.data(), 4800, 16, false, 0.999, in, out);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ (l[i], (float) std::tanh (0.8 * x[i]));
}

TEST (ClipAndBits, dcBlockerFollowsTheSignalWhileOffSoTurningItOnDoesNotClick)
{
    // The coefficient 1 - 2π·10/48000 is about 0.99869.
    const double coefficient = 1.0 - 2.0 * M_PI * 10.0 / rate;
    double in[2] = {}, out[2] = {};
    std::vector<float> l (48000, 0.3f), r = l;
    // The blocker keeps updating in and out while it is switched off, so after one second of
    // constant 0.3 its state has settled. The output still equals the clipped input alone.
    effects::clipBitsAndBlockDc (l.data(), r.data(), 48000, 16, false, coefficient, in, out);
    EXPECT_EQ (l.back(), (float) std::tanh (0.8 * (double) 0.3f));   // not heard while off

    std::vector<float> l2 (64, 0.3f), r2 = l2;
    // Switching the blocker on against that settled state removes the offset at once, with no
    // step, so every sample stays under 1e-4.
    effects::clipBitsAndBlockDc (l2.data(), r2.data(), 64, 16, true, coefficient, in, out);
    for (float x : l2)
        EXPECT_LT (std::abs (x), 1e-4);
}

//==============================================================================
TEST (ToneAndEcho, withoutEchoIsTheToneLowPassTimes09)
{
    // With the echo at 0 the left channel must be 0.9 times a low-pass at the cutoff, limited to
    // 0.49 × rate (23520 Hz). A cutoff of 30000 is therefore clamped, and 18000 is not.
    for (double cutoff : { 300.0, 2000.0, 18000.0, 30000.0 })
    {
        std::vector<float> l = sine (1500.0, 4800), r = sine (700.0, 4800);
        const std::vector<float> x = l;
        Echo echo;
        echo.run (l, r, 0.0, 120.0, 0.25, cutoff);

        Biquad reference;
        reference.setLowPass (std::min (cutoff, 0.49 * rate), rate, 2.143038610475213);
        for (size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR (l[i], 0.9 * reference.process (x[i]), 1e-6) << cutoff;
    }
}

TEST (ToneAndEcho, firstRepeatLeftAfterTheEchoTimeThenRightAfterTwice)
{
    // The echo time is three steps, 3 × stepBeats × 60 / tempo, capped at 0.95 s. At 120 bpm with
    // 0.25 beats that is 0.375 s, or 18000 samples. The other two cases would be 1 s and 3 s, so
    // both fall to the cap.
    const struct { double tempo, stepBeats, seconds; } cases[] = {
        { 120.0, 0.25, 0.375 },   // three sixteenths
        { 90.0, 0.5, 0.95 },      // three eighths would be 1 s: capped
        { 60.0, 1.0, 0.95 },      // three beats would be 3 s: capped
    };
    for (const auto& c : cases)
    {
        const size_t d = (size_t) std::llround (c.seconds * rate);
        // Three echo times of signal leave room for the second repeat.
        std::vector<float> l (3 * d, 0.0f), r (3 * d, 0.0f);
        l[0] = 1.0f;
        Echo echo;
        echo.run (l, r, 0.5, c.tempo, c.stepBeats);
        EXPECT_DOUBLE_EQ (echo.delay, c.seconds * rate);

        // The dry peak may move a little through the tone filter, so it is found first. The
        // repeats are expected at exactly dry + d on the left and dry + 2d on the right,
        // alternating between the sides.
        const size_t dry = peakIndex (l, 0, 200);
        EXPECT_EQ (peakIndex (l, d - 200, d + 200), dry + d);
        // Near d the right channel's largest sample is more than 100 samples before d, so the
        // first repeat has not reached the right yet.
        EXPECT_EQ (peakIndex (r, d - 200, d + 200) < d - 100, true);   // nothing on the right yet
        EXPECT_EQ (peakIndex (r, 2 * d - 200, 2 * d + 200), dry + 2 * d);
        EXPECT_GT (std::abs (r[dry + 2 * d]), 0.01);
    }
}

TEST (ToneAndEcho, echoTimeGlidesWithA50msTimeConstantAndStartsAtTheTarget)
{
    Echo echo;
    std::vector<float> l (4800, 0.0f), r (4800, 0.0f);
    // The first run starts the echo time at its target: 0.375 s, or 18000 samples.
    echo.run (l, r, 0.3, 120.0, 0.25);
    EXPECT_DOUBLE_EQ (echo.delay, 18000.0);

    std::vector<float> l2 (2400, 0.0f), r2 (2400, 0.0f);
    echo.run (l2, r2, 0.3, 60.0, 0.25);     // target 0.75 s
    // The new target is 0.75 s (36000). After 2400 samples, which is 50 ms or one time constant,
    // the glide has covered 1 - 1/e of the gap: 36000 - 18000/e, about 29378.
    EXPECT_NEAR (echo.delay, 36000.0 - 18000.0 * std::exp (-1.0), 1.0);

    std::vector<float> l3 (48000, 0.0f), r3 (48000, 0.0f);
    echo.run (l3, r3, 0.3, 60.0, 0.25);
    // Another second, 20 time constants, brings it exactly to 36000.
    EXPECT_DOUBLE_EQ (echo.delay, 36000.0);
}

TEST (SubBus, addsASoftClippedMonoSignalToBothChannels)
{
    float l[3] = { 0.1f, 0.0f, 0.0f }, r[3] = { -0.1f, 0.0f, 0.0f };
    const float sub[3] = { 0.0f, 0.5f, -4.0f };
    // The sub is added to both channels as 0.9·tanh(1.2s)/1.2. Zero sub leaves 0.1 alone, 0.5 adds
    // about 0.403, and -4 adds about -0.75, near the clip's limit.
    effects::addSub (l, r, sub, 3);
    EXPECT_EQ (l[0], 0.1f);
    EXPECT_NEAR (l[1], 0.9 * std::tanh (0.6) / 1.2, 1e-7);
    EXPECT_NEAR (r[1], 0.9 * std::tanh (0.6) / 1.2, 1e-7);
    EXPECT_NEAR (l[2], -0.9 * std::tanh (4.8) / 1.2, 1e-7);
}

//==============================================================================
TEST (Equaliser, bandsWithin001dBBypassItEntirely)
{
    // The first two cases bypass because every band is within 0.01 dB of zero. In the third, mud
    // -3 also bypasses, since a negative mud value leaves that band flat.
    const struct { double low, mud, air; } cases[] = {
        { 0.0, 0.0, 0.0 }, { 0.01, 0.01, -0.01 }, { -0.009, -3.0, 0.005 },
    };
    for (const auto& c : cases)
    {
        Equaliser eq;
        EqualiserGains gains;
        bool ready = true;
        std::vector<float> l = sine (100.0, 4800), r = sine (5000.0, 4800);
        const std::vector<float> x = l, y = r;
        effects::equalise (l.data(), r.data(), 4800, eq, gains, ready, c.low, c.mud, c.air, rate);
        EXPECT_EQ (l, x);
        EXPECT_EQ (r, y);
        // ready stays false when the equaliser is bypassed and the samples are passed through
        // untouched.
        EXPECT_FALSE (ready);
    }
}

// The low shelf gives half its gain at 120 Hz and all of it at 15 Hz. A positive mud value cuts by
// that many dB at 400 Hz. The air shelf gives half at 3500 Hz and all at 20000 Hz.
TEST (Equaliser, givesItsGainsAtTheBandCentres)
{
    // A shelf gives half its gain in dB at its corner and all of it far away.
    const struct { double low, mud, air, hz, dB, tolerance; } cases[] = {
        { 12.0, 0.0, 0.0, 120.0, 6.0, 0.01 },
        { 12.0, 0.0, 0.0, 15.0, 12.0, 0.2 },
        { -9.0, 0.0, 0.0, 120.0, -4.5, 0.01 },
        { 0.0, 12.0, 0.0, 400.0, -12.0, 0.01 },
        { 0.0, 5.0, 0.0, 400.0, -5.0, 0.01 },
        { 0.0, 0.0, 12.0, 3500.0, 6.0, 0.01 },
        { 0.0, 0.0, -12.0, 20000.0, -12.0, 0.3 },
        { 0.0, -6.0, 3.0, 400.0, 0.0, 0.2 },   // the mud band never boosts
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        Equaliser eq;
        EqualiserGains gains;
        bool ready = false;
        const int frames = 96000;
        std::vector<float> l = sine (c.hz, frames), r = l;
        // Two seconds in blocks of 1024, with the measurement taken over the second one so the
        // filters have settled.
        for (int at = 0; at < frames; at += 1024)
            effects::equalise (l.data() + at, r.data() + at, std::min (1024, frames - at), eq, gains, ready,
                               c.low, c.mud, c.air, rate);
        // Converts to dB against the input amplitude of 0.5: a measured 1.0 reads as +6.02 dB.
        const double measured = 20.0 * std::log10 (amplitudeAt (l, 48000, 48000, c.hz) / 0.5);
        EXPECT_NEAR (measured, c.dB, c.tolerance);
        // Both channels got the same input, so they must come out bit-equal.
        EXPECT_EQ (l, r);
    }
}

// gains keeps the last values the filters were set for, and ready tells whether they are active.
TEST (Equaliser, recomputesOnlyWhenAValueChangesAndKeepsItsStateWhileBypassed)
{
    Equaliser eq;
    EqualiserGains gains;
    bool ready = false;
    std::vector<float> l = sine (300.0, 512), r = l;
    effects::equalise (l.data(), r.data(), 512, eq, gains, ready, 6.0, 0.0, 0.0, rate);
    EXPECT_TRUE (ready);
    EXPECT_EQ (gains.low, 6.0);
    const Biquad state = eq.left[0];

    // All bands zero bypasses the equaliser, and the filter memory (y1) is left as it was, so the
    // equaliser picks up from that state when it returns.
    effects::equalise (l.data(), r.data(), 512, eq, gains, ready, 0.0, 0.0, 0.0, rate);
    EXPECT_FALSE (ready);
    EXPECT_EQ (eq.left[0].y1, state.y1);   // untouched while bypassed

    // Changing only mud must leave band 1 with exactly the coefficients a fresh equaliser set to
    // the same gains would have.
    effects::equalise (l.data(), r.data(), 512, eq, gains, ready, 6.0, 3.0, 0.0, rate);
    EXPECT_EQ (gains.mud, 3.0);
    Equaliser fresh;
    fresh.setGains ({ 6.0, 3.0, 0.0 }, rate);
    EXPECT_EQ (eq.left[1].b0, fresh.left[1].b0);
}

//==============================================================================
namespace
{
// Re-struck chords: a four-note chord every two seconds, decaying.
void chord (std::vector<float>& l, std::vector<float>& r, int64_t start, double sampleRate)
{
    for (size_t i = 0; i < l.size(); ++i)
    {
        // Time is taken from the absolute frame, so consecutive blocks join up. fmod makes the 3/s
        // decay restart every 2 s, and four unit sines under 0.3 peak at no more than 1.2.
        const double t = (double) (start + (int64_t) i) / sampleRate;
        const double since = std::fmod (t, 2.0);
        double x = 0.0;
        for (double hz : { 261.6, 329.6, 392.0, 523.3 })
            x += std::sin (2.0 * M_PI * hz * t);
        l[i] = r[i] = (float) (0.3 * std::exp (-3.0 * since) * x);
    }
}
} // namespace

TEST (Reverb, staysFiniteAndBoundedForMinutesAtFullSizeAndShimmer)
{
    // 120 s at 48 kHz and 40 s at 96 kHz, both at full size and full shimmer with an amount of
    // 0.85.
    const struct { double sampleRate, seconds; } cases[] = { { 48000.0, 120.0 }, { 96000.0, 40.0 } };
    for (const auto& c : cases)
    {
        const double sampleRate = c.sampleRate;
        Space space;
        space.prepare (sampleRate);
        std::vector<float> l (1024), r (1024);
        double peak = 0.0, lastPeak = 0.0;
        const int64_t total = (int64_t) (c.seconds * sampleRate);
        for (int64_t at = 0; at < total; at += 1024)
        {
            chord (l, r, at, sampleRate);
            space.process (l.data(), r.data(), 1024, 0.85, 1.0, 1.0);
            for (size_t i = 0; i < l.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i]));
                peak = std::max ({ peak, (double) std::abs (l[i]), (double) std::abs (r[i]) });
                // lastPeak looks only at the left channel over the last 20 s, to check that the
                // level stays below 2 once the chords have been repeating.
                if (at > total - (int64_t) (20.0 * sampleRate))
                    lastPeak = std::max (lastPeak, (double) std::abs (l[i]));
            }
        }
        EXPECT_LT (peak, 4.0) << sampleRate;
        EXPECT_LT (lastPeak, 2.0) << sampleRate;

        // Then silence: the tail dies away.
        double tail = 0.0;
        for (int64_t at = 0; at < (int64_t) (40.0 * sampleRate); at += 1024)
        {
            std::fill (l.begin(), l.end(), 0.0f);
            std::fill (r.begin(), r.end(), 0.0f);
            space.process (l.data(), r.data(), 1024, 0.85, 1.0, 1.0);
            // Only the first sample of the last silent block is kept, after 40 s of silence.
            tail = std::abs (l[0]);
        }
        EXPECT_LT (tail, 1e-3) << sampleRate;
    }
}

TEST (Reverb, sizeSetsDelaysAndA06To30SecondDecay)
{
    // Size 0 gives delays at 0.55 of the base with a 0.6 s decay, and size 1 gives the base delays
    // with a 30 s decay.
    const struct { double size, spread, decaySeconds; } cases[] = { { 0.0, 0.55, 0.6 }, { 1.0, 1.0, 30.0 } };
    for (const auto& c : cases)
    {
        Space space;
        space.prepare (rate);
        float l[16] = {}, r[16] = {};
        // A single block of silence is processed so the delays and gains are set for this size.
        space.process (l, r, 16, 0.5, c.size, 0.0);
        const int base[8] = { 1447, 1811, 2143, 2531, 2957, 3389, 3907, 4523 };
        for (int k = 0; k < 8; ++k)
        {
            // For example, 1447 × 0.55 = 795.85 samples at size 0.
            EXPECT_FLOAT_EQ (space.delay[k], (float) (base[k] * c.spread));
            // 60 dB over the decay time: gain^(samples / delay) = 10^-3.
            EXPECT_NEAR (std::log10 ((double) space.gain[k]) * c.decaySeconds * rate / space.delay[k], -3.0, 1e-4);
        }
    }
}

TEST (Reverb, amountSetsDryAndWetWithoutRescaling)
{
    Space space;
    space.prepare (rate);
    float l[4] = { 1.0f, 0.0f, 0.0f, 0.0f }, r[4] = { 0.5f, 0.0f, 0.0f, 0.0f };
    space.process (l, r, 4, 0.85, 0.6, 0.0);
    // Nothing has come round the network yet: only the dry gain 1 - a²/2.
    EXPECT_FLOAT_EQ (l[0], (float) (1.0 - 0.5 * 0.85 * 0.85));
    EXPECT_FLOAT_EQ (r[0], (float) (0.5 * (1.0 - 0.5 * 0.85 * 0.85)));
}

TEST (Reverb, offLeavesSignalAndTailUntouchedAndShimmerOffWritesNothing)
{
    Space space;
    space.prepare (rate);
    std::vector<float> l = sine (440.0, 4800), r = l;
    // With shimmer at 0, the shimmer line must stay all zeros and its feedback 0.
    space.process (l.data(), r.data(), 4800, 0.5, 0.6, 0.0);
    for (float x : space.shimmerLine.buffer)
        ASSERT_EQ (x, 0.0f);
    EXPECT_EQ (space.shimmerFeedback, 0.0);

    const std::vector<float> tail = space.lines[3].buffer;
    const double lfo = space.lfoPhase;
    std::vector<float> x = sine (440.0, 4800), y = x;
    const std::vector<float> before = x;
    // An amount of 0 must pass the signal through bit-exact and leave the lines and the LFO phase
    // as they were, even with shimmer at 1.
    space.process (x.data(), y.data(), 4800, 0.0, 0.6, 1.0);
    EXPECT_EQ (x, before);
    EXPECT_EQ (space.lines[3].buffer, tail);
    EXPECT_EQ (space.lfoPhase, lfo);
}

TEST (Reverb, resetSilencesEveryLine)
{
    Space space;
    space.prepare (44100.0);
    std::vector<float> l = sine (440.0, 4800), r = l;
    // A loud signal fills every line and the shimmer path before the reset.
    space.process (l.data(), r.data(), 4800, 0.85, 1.0, 1.0);
    space.reset();
    std::vector<float> z (4800, 0.0f), w (4800, 0.0f);
    // After reset, silence in must give exact zeros out, so no line keeps any trace of the earlier
    // signal.
    space.process (z.data(), w.data(), 4800, 0.85, 1.0, 1.0);
    for (size_t i = 0; i < z.size(); ++i)
        ASSERT_TRUE (z[i] == 0.0f && w[i] == 0.0f);
}

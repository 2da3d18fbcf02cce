// Letter notes of every kind, the choke rule, the note cap, pads, the
// lookahead delay and the rack's reset.

#include "VoicesTestSupport.h"

#include "AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace voicestest;
using Swashels::Voices;

namespace
{
// One row per note kind: the fundamental to expect and where in the note to measure it.
struct KindCase
{
    int kind;
    double frequency;
    double seconds;       // note length
    double pitchFactor;   // expected fundamental / frequency; 0 = unpitched
    double windowAt;      // where the pitch is measured, as a share of the length
};

// Fall sweeps from 4 f down to f and rise from f / 2 up to 2 f: at the middle
// of the note they sound 2 f and f. Warble holds f for its first 1/22 s. Warm
// has a sine an octave below its saws. Glass and music box have inharmonic
// partials and are measured by their spectral peak.
const KindCase kindCases[] = {
    { 0, 220.0, 0.5, 1.0, 0.004 },
    { 1, 220.0, 0.3, 0.0, 0.0 },
    { 2, 220.0, 0.5, 1.0, 0.2 },
    { 3, 220.0, 0.5, 1.0, 0.2 },
    { 4, 220.0, 0.5, 1.0, 0.5 },
    { 5, 220.0, 0.5, 2.0, 0.48 },
    { 6, 220.0, 0.3, 0.0, 0.0 },
    { 7, 220.0, 0.5, 1.0, 0.48 },
    { 8, 440.0, 1.0, 1.0, 0.1 },
    { 9, 220.0, 0.9, 1.0, 0.1 },
    { 10, 220.0, 1.0, 0.5, 0.1 },
    { 11, 220.0, 1.0, 1.0, 0.1 },
    { 12, 220.0, 1.6, 1.0, 0.1 },
    { 13, 880.0, 1.3, 1.0, 0.1 },
    { 14, 220.0, 1.5, 1.0, 0.1 },
    { 15, 220.0, 0.9, 1.0, 0.1 },
    { 16, 110.0, 0.8, 1.0, 0.2 },
    { 17, 110.0, 0.7, 1.0, 0.2 },
};
} // namespace

TEST (LetterNotes, everyKindSoundsAtItsPitchForItsLength)
{
    for (const auto& c : kindCases)
    {
        SCOPED_TRACE ("kind " + std::to_string (c.kind));
        Rack rack;
        // Each note is rendered 2048 samples past its length, so a note that outlived its length
        // would show.
        const int length = (int) rack.samples (c.seconds);
        rack.voices.startNote (note (c.kind, c.frequency, length));
        rack.render (length + 2048);

        // A finished note must have left the event list.
        EXPECT_TRUE (rack.voices.events.empty());
        // The last non-zero sample must fall within the note's final 48 samples (1 ms at 48 kHz),
        // never after it.
        const int64_t last = lastSounding (rack.left);
        EXPECT_LE (last, length - 1);
        EXPECT_GE (last, length - 48);
        EXPECT_GT (rms (rack.left, 0, (size_t) length), 1e-3);

        if (c.pitchFactor > 0.0)
        {
            // Kind 0 is measured over 1500 samples, the others over 2048.
            const int window = c.kind == 0 ? 1500 : 2048;
            // The window starts at windowAt × length but never before sample 100: kind 0 gives
            // 0.004 × 24000 = 96, so it starts at 100.
            const size_t start = (size_t) std::max (100.0, c.windowAt * length);
            const double expected = c.frequency * c.pitchFactor;
            // Kinds 8 and 13 are measured by spectral peak over 8192 samples instead of by pitch.
            const bool inharmonic = c.kind == 8 || c.kind == 13;
            const double pitch = inharmonic ? measurePeak (rack.left, start, 8192, 48000.0, expected)
                                            : measurePitch (rack.left, start, window, 48000.0, expected);
            // Kinds 5 and 7 sweep through the window, so they get 3 % instead of 1 %.
            EXPECT_NEAR (pitch / expected, 1.0, c.kind == 5 || c.kind == 7 ? 0.03 : 0.01);
        }
    }
}

// A letter note may sound at up to 0.45 × the rate, where chirp's modulator
// (3.01 f) moves more than a whole turn per sample and beep's sweep and
// warble's upper tone come near one: every phase must still wrap into 0..1.
// At the lowest rate a host offers, each kind stays finite and in range.
TEST (LetterNotes, everyKindStaysInRangeAtItsHighestFrequency)
{
    // The highest frequency tested is 0.45 × 22050 = 9922.5 Hz.
    constexpr double rate = 22050.0;

    for (int kind = 0; kind < 18; ++kind)
    {
        SCOPED_TRACE ("kind " + std::to_string (kind));
        Rack rack (rate);
        const int length = (int) rack.samples (0.5);
        auto n = note (kind, 0.45 * rate, length);
        // Full amplitude and level with 737-sample stretches.
        n.amplitude = 1.0;
        n.level = 1.0;
        rack.voices.startNote (n);
        rack.render (length + 2048, 737);

        float peak = 0.0f;
        bool finite = true;
        // Left, right and sub are all checked for finite samples and a peak under 4.
        for (const auto* channel : { &rack.left, &rack.right, &rack.sub })
            for (const float x : *channel)
            {
                finite = finite && std::isfinite (x);
                peak = std::max (peak, std::abs (x));
            }
        EXPECT_TRUE (finite);
        EXPECT_LT (peak, 4.0f);
    }
}

// Pads top out at 0.2 × the rate; both pad sounds stay finite there.
TEST (Pads, bothSoundsStayInRangeAtTheHighestFrequency)
{
    for (const bool warm : { false, true })
    {
        Rack rack (22050.0);
        rack.voices.padLevel = 1.0;
        rack.voices.padSound = warm;
        const int codes[] = { 255, 0, 128, 7, 200, 33 };
        // Started at 0.2 × 22050 = 4410 Hz.
        rack.voices.startPad (1, 0.2 * 22050.0, 1.0);
        rack.voices.setPadCodes (1, codes, 6);
        rack.render (rack.samples (1.0), 737);

        float peak = 0.0f;
        for (const float x : rack.left)
            peak = std::isfinite (x) ? std::max (peak, std::abs (x)) : INFINITY;
        EXPECT_LT (peak, 4.0f) << (warm ? "warm" : "from the text");
    }
}

// Hum's oscillator and vibrato run as rotating phasors; over a long note they
// must still follow the plain formula to float accuracy.
TEST (LetterNotes, humFollowsItsFormulaOverALongNote)
{
    const double sr = 48000.0, f = 311.13;
    // 4.68 s is 224640 samples at 48 kHz.
    const int length = (int) (4.68 * sr);
    Rack rack;
    auto n = note (15, f, length);
    n.decay = 4.0;
    rack.voices.startNote (n);
    rack.render (length, 2048);

    // The reference draws the same xorshift noise from seed 1 as the note must for the 1e-7 match:
    // shifts of 13, 17 and 5 each sample, mapped to −1..1 and smoothed by a one-pole lowpass at
    // min(3f, 6000), here about 933 Hz.
    uint32_t rng = 1;
    const double D = 2.5, nk = 1.0 - std::exp (-2.0 * M_PI * std::min (3.0 * f, 6000.0) / sr);
    // Two one-pole stages filter the tone at min(6f, 1800): 6 × 311.13 = 1866.8, so 1800 Hz.
    const double k = 1.0 - std::exp (-2.0 * M_PI * std::min (6.0 * f, 1800.0) / sr);
    // Decay multiplier for a time constant of 0.5 × D seconds, 1.25 s here.
    const double envF = std::exp (-1.0 / (0.5 * D * sr));
    // The fade is 1440 samples, 30 ms rounded.
    const int fade = (int) std::floor (0.03 * sr + 0.5);
    // cos(π/4) is a centred note's equal-power gain.
    const double gain = n.amplitude * std::cos (M_PI / 4.0);
    double p = 0.0, noiseState = 0.0, s1 = 0.0, s2 = 0.0, env = 1.0, worst = 0.0;
    for (int pos = 0; pos < length; ++pos)
    {
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        noiseState += (2.0 * (rng / 4294967296.0) - 1.0 - noiseState) * nk;
        // Three harmonics at 0.4, 0.2 and 0.1 with fixed phase offsets, plus the smoothed noise.
        const double x = 0.4 * std::sin (2.0 * M_PI * p) + 0.2 * std::sin (4.0 * M_PI * p + 0.6)
                       + 0.1 * std::sin (6.0 * M_PI * p + 1.1) + 0.12 * noiseState;
        // Vibrato at 3.8 Hz swings the phase step by ±0.012 octaves, about 14 cents; the phase
        // then wraps into 0..1.
        p += f * std::pow (2.0, 0.012 * std::sin (2.0 * M_PI * 3.8 * pos / sr)) / sr;
        p -= std::floor (p);
        s1 += (x - s1) * k;
        s2 += (s1 - s2) * k;
        // 30 ms linear attack, exponential decay and a linear fade over the last 1440 samples.
        const double e = std::min (pos / (0.03 * sr), 1.0) * env * std::min (1.0, (double) (length - pos) / fade);
        env *= envF;
        worst = std::max (worst, std::abs (gain * e * s2 - rack.left[(size_t) pos]));
    }
    EXPECT_LT (worst, 1e-7);
}

// Piano and music box sum their partials a stretch at a time; over a long note
// in odd-sized stretches they must still follow the plain per-sample formula.
TEST (LetterNotes, partialBanksFollowTheirFormulaAcrossStretches)
{
    const double sr = 48000.0;
    for (int kind : { 12, 13 })
    {
        SCOPED_TRACE (kind);
        // 130.81 Hz gives m ≈ 48 in the note-number formula below.
        const double f = 130.81;
        const int length = (int) (2.5 * sr);
        Rack rack;
        auto n = note (kind, f, length);
        n.level = 0.7;
        n.codeFactor = 0.55;
        rack.voices.startNote (n);
        rack.render (length, 777);

        // The bank as the formula states it.
        struct Partial { double hz, fast, slow, fastTime, slowTime; };
        std::vector<Partial> bank;
        // Lp = 0.7 × (0.4 × 0.55 + 0.6) = 0.574, and m = 12·log2(f/440) + 69 ≈ 48.
        const double L = 0.7, c = 0.55, Lp = L * (0.4 * c + 0.6), m = 12.0 * std::log2 (f / 440.0) + 69.0;
        double noiseLevel, noiseHz, noiseTime;
        if (kind == 12)
        {
            // Inharmonicity B = 2^((48 − 60)/18) × 0.00025 ≈ 1.6e-4, held within 4e-5..0.004;
            // partial k sits at k·f·√(B·k² + 1).
            const double B = std::min (std::max (std::pow (2.0, (m - 60.0) / 18.0) * 0.00025, 4e-5), 0.004);
            // Rolloff h = 0.62 − 0.38 × 0.574 ≈ 0.40, never below 0.1.
            const double h = std::max (0.62 - 0.38 * Lp, 0.1);
            // Slow decay T = 7.5 × 2^0 = 7.5 s here, held within 0.9..14 s; fast parts decay at
            // 0.22 T.
            const double T = std::min (std::max (7.5 * std::pow (2.0, -(m - 48.0) / 16.0), 0.9), 14.0);
            const double f1 = f * std::sqrt (B + 1.0), f2 = 2.0 * f * std::sqrt (4.0 * B + 1.0);
            const double a2 = std::pow (2.0, -1.05) * std::exp (-h);
            // The first two partials each have a detuned twin, × 1.00045 and × 1.0009, that decays
            // 10 % slower.
            const Partial lowest[] = { { f1, 0.55, 0.45, 0.22 * T, T }, { 1.00045 * f1, 0.55 * 0.6, 0.55 * 0.4, 0.22 * 1.1 * T, 1.1 * T },
                                       { f2, a2 * 0.7, a2 * 0.3, 0.22 * T / 1.4, T / 1.4 },
                                       { 1.0009 * f2, a2 * 0.55 * 0.6, a2 * 0.55 * 0.4, 0.22 * 1.1 * T / 1.4, 1.1 * T / 1.4 } };
            for (const auto& p : lowest)
                bank.push_back (p);
            // Partials 3 to 8 split 70/30 between fast and slow decay, with times shortening as (k
            // − 1)^1.3 grows.
            for (int k = 3; k <= 8; ++k)
            {
                const double a = std::pow (k, -1.05) * std::exp (-(k - 1) * h), t = T / (0.4 * std::pow (k - 1.0, 1.3) + 1.0);
                bank.push_back ({ k * f * std::sqrt (B * k * k + 1.0), a * 0.7, a * 0.3, 0.22 * t, t });
            }
            // Attack noise at (0.65 × 0.574 + 0.35) × 0.12 ≈ 0.087, lowpassed at 2200 × 0.574 +
            // 600 ≈ 1863 Hz and fading in 12 ms.
            noiseLevel = (0.65 * Lp + 0.35) * 0.12;
            noiseHz = std::min (2200.0 * Lp + 600.0, 6000.0);
            noiseTime = 0.012;
        }
        else
        {
            // Slow decay 3.2 × 2^((72 − 48)/24) = 6.4 s, held to the 6 s ceiling.
            const double T = std::min (std::max (3.2 * std::pow (2.0, -(m - 72.0) / 24.0), 1.0), 6.0);
            // H = 0.55 × 0.574 + 0.45 ≈ 0.77 scales the two upper partials at 6.27 f and 17.55 f.
            const double H = std::min (0.55 * Lp + 0.45, 1.0);
            const Partial box[] = { { f, 0.186, 0.434, 0.22 * T, T }, { 2.0 * f, 0.024, 0.056, 0.22 * 0.6 * T, 0.6 * T },
                     { 6.27 * f, 0.044 * H, 0.176 * H, 0.22 * 0.16 * T, 0.16 * T },
                                    { 17.55 * f, 0.0, 0.07 * H, 0.22 * 0.04 * T, 0.04 * T } };
            for (const auto& p : box)
                bank.push_back (p);
            // Noise at (0.6 × 0.574 + 0.4) × 0.05 ≈ 0.037, at 7 kHz, fading in 3 ms.
            noiseLevel = (0.6 * Lp + 0.4) * 0.05;
            noiseHz = 7000.0;
            noiseTime = 0.003;
        }

        uint32_t rng = 1;
        const double noiseK = 1.0 - std::exp (-2.0 * M_PI * noiseHz / sr);
        // Brightness decays with a 1.2 s time constant.
        const double brightnessFactor = std::exp (-1.0 / (1.2 * sr));
        const int fade = (int) std::floor (0.03 * sr + 0.5);
        const double gain = n.amplitude * std::cos (M_PI / 4.0);
        double na = 0.0, nb = 0.0, s1 = 0.0, s2 = 0.0, k = 0.0, b = 1.0, worst = 0.0, peak = 0.0;
        for (int pos = 0; pos < length; ++pos)
        {
            double v = 0.0;
            for (const auto& p : bank)
                v += (p.fast * std::exp (-pos / (p.fastTime * sr)) + p.slow * std::exp (-pos / (p.slowTime * sr)))
                   * std::cos (2.0 * M_PI * p.hz * pos / sr);
            // Once the noise level is down to 1e-5 it is dropped and the generator is no longer
            // stepped.
            if (noiseLevel > 1e-5)
            {
                rng ^= rng << 13;
                rng ^= rng >> 17;
                rng ^= rng << 5;
                na += (2.0 * (rng / 4294967296.0) - 1.0 - na) * noiseK;
                nb += (na - nb) * noiseK;
                v += nb * noiseLevel;
                noiseLevel *= std::exp (-1.0 / (noiseTime * sr));
            }
            if (kind == 12)
            {
                // The two lowpass stages are retuned every 16 samples to (18 × 0.7 × 0.55 + 5) × f
                // × (0.45 b + 0.55), about 1561 Hz at the start, held within 900..14000 Hz.
                if (pos % 16 == 0)
                    k = 1.0 - std::exp (-2.0 * M_PI * std::min (std::max ((18.0 * L * c + 5.0) * f * (0.45 * b + 0.55), 900.0), 14000.0) / sr);
                s1 += (v - s1) * k;
                s2 += (s1 - s2) * k;
                v = s2;
                b *= brightnessFactor;
            }
            // 48-sample attack ramp and 1440-sample fade-out.
            const double e = std::min (pos / 48.0, 1.0) * std::min (1.0, (double) (length - pos) / fade);
            const double expected = gain * e * v;
            peak = std::max (peak, std::abs (expected));
            worst = std::max (worst, std::abs (expected - rack.left[(size_t) pos]));
        }
        // A peak above 0.01 keeps a silent render from passing the 1e-7 match.
        EXPECT_GT (peak, 0.01);
        EXPECT_LT (worst, 1e-7);
    }
}

TEST (LetterNotes, aNoteWaitsForItsStartOffset)
{
    Rack rack;
    // The rack is 100 samples in when the note comes, so its 1000-sample offset counts from there.
    rack.render (100);
    rack.voices.startNote (note (9, 220.0, 4800, 1, 1000));
    rack.render (4096);
    const auto first = std::find_if (rack.left.begin(), rack.left.end(), [] (float x) { return x != 0.0f; });
    // The first sample (pos 0) is silent under the attack ramp; the note sounds from the next.
    EXPECT_EQ (first - rack.left.begin(), 100 + 1000 + 1);
    // Reads −1 if the event is gone, so a failure shows a value instead of reading an empty list.
    EXPECT_EQ (rack.voices.events.empty() ? -1 : rack.voices.events[0].start, 100 + 1000);
}

TEST (LetterNotes, bassKindsFeedTheSubBusAndOthersDoNot)
{
    for (int kind : { 9, 12, 15, 16, 17 })
    {
        Rack rack;
        rack.voices.startNote (note (kind, 110.0, 9600));
        rack.render (9600);
        // Any non-zero sample on the sub bus counts; of these kinds only 16 and 17 may feed it.
        const bool hasSub = rms (rack.sub, 0, 9600) > 0.0;
        EXPECT_EQ (hasSub, kind >= 16) << "kind " << kind;
    }
}

TEST (LetterNotes, harpStringDelayStaysInsideItsLine)
{
    // The cases pin the delay to period − 1, held within 2..4092 samples.
    const struct { double frequency; double delay; } cases[] = {
        { 10.0, 4092.0 },     // a period of 4800 samples
        { 20000.0, 2.0 },     // above a third of the rate
        { 480.0, 99.0 },      // period 100, read 99 back (the loop filter adds one)
    };
    for (const auto& c : cases)
    {
        Rack rack;
        rack.voices.startNote (note (14, c.frequency, 4800));
        ASSERT_EQ (rack.voices.events.size(), 1u);
        // The delay is set when the note starts, before any rendering.
        EXPECT_DOUBLE_EQ (rack.voices.blocks[(size_t) rack.voices.events[0].block].delay, c.delay);
        rack.render (4800);
        for (float x : rack.left)
            ASSERT_TRUE (std::isfinite (x));
    }
}

TEST (LetterNotes, centredNoteGivesIdenticalChannels)
{
    Rack rack;
    for (int kind = 0; kind < 18; ++kind)
        rack.voices.startNote (note (kind, 220.0, 4800, kind));
    rack.render (4800);
    EXPECT_EQ (rack.left, rack.right);
}

TEST (LetterNotes, panFollowsEqualPowerAngle)
{
    Rack rack;
    auto n = note (11, 220.0, 4800);
    // Just right of hard left: angle = (1/175) × π/4 ≈ 0.0045 rad, so left ≈ 1 and right ≈ 0.0045.
    n.pan = -1.0 + 1.0 / 175.0;
    rack.voices.startNote (n);
    const auto& e = rack.voices.events[0];
    const double angle = (n.pan + 1.0) * M_PI / 4.0;
    // The 1e-15 tolerance asks for the cos and sin of exactly this angle.
    EXPECT_NEAR (e.panLeft, std::cos (angle), 1e-15);
    EXPECT_NEAR (e.panRight, std::sin (angle), 1e-15);
}

//==============================================================================
TEST (Choke, aReadersNewSustainedNoteCutsItsPreviousOne)
{
    // A choked first note gets a release at the second note's start, 1000 + 300; −1 means it is
    // not cut. A different serial never chokes.
    const struct { int first, second; bool sameSerial, choked; } cases[] = {
        { 12, 12, true, true },
        { 8, 17, true, true },
        { 14, 16, true, true },
        { 13, 8, true, true },
        { 12, 12, false, false },
        { 9, 12, true, false },    // pluck is never cut
        { 12, 9, true, false },    // and cuts nothing
        { 15, 15, true, false },
        { 3, 3, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.first) + " then " + std::to_string (c.second));
        Rack rack;
        rack.voices.startNote (note (c.first, 220.0, 48000, 1));
        rack.render (1000);
        // The 300-sample offset sets when the second note starts, and so when the first is cut.
        rack.voices.startNote (note (c.second, 220.0, 48000, c.sameSerial ? 1 : 2, 300));
        ASSERT_EQ (rack.voices.events.size(), 2u);
        EXPECT_EQ (rack.voices.events[0].releaseAt, c.choked ? 1000 + 300 : -1);
    }
}

TEST (Choke, aCutNoteFadesWithTheReleaseTimeConstantAndEnds)
{
    Rack rack;
    rack.voices.startNote (note (12, 220.0, 96000, 1));
    rack.render (1024);
    // Zero offset, so the cut falls at the current time, 1024.
    rack.voices.startNote (note (12, 330.0, 96000, 1, 0));
    const int released = 1024;
    // Render up to one time constant (45 ms) after the cut.
    rack.render (rack.samples (0.045));
    const auto& cut = rack.voices.events[0];
    EXPECT_EQ (cut.releaseAt, released);
    // e^−1 within 1e-3 shows an exponential fade, not a linear one.
    EXPECT_NEAR (cut.releaseGain, std::exp (-1.0), 1e-3);
    // Falls below 1e-4 after 0.045 × ln(1e4) = 0.41 s and is removed.
    rack.render (rack.samples (0.4));
    // 0.045 + 0.4 = 0.445 s is past 0.41 s, so only the new 330 Hz note remains.
    EXPECT_EQ (rack.voices.events.size(), 1u);
    EXPECT_EQ (rack.voices.events[0].frequency, 330.0);
}

TEST (NoteCap, the221stNoteRemovesTheOldest)
{
    Rack rack;
    for (int i = 0; i < 221; ++i)
    {
        // 480000-sample notes, so none ends on its own.
        rack.voices.startNote (note (9, 220.0, 480000, i));
        EXPECT_LE (rack.voices.events.size(), 220u);
    }
    // Serial 0, the oldest, went when the 221st note came.
    EXPECT_EQ (rack.voices.events.front().serial, 1);
    EXPECT_EQ (rack.voices.events.back().serial, 220);
}

TEST (NoteCap, blockKindsNeverRunOutOfBlocks)
{
    Rack rack;
    for (int i = 0; i < 300; ++i)
    {
        // 300 notes cycling through kinds 12 to 15.
        rack.voices.startNote (note (12 + i % 4, 220.0, 480000, i));
        ASSERT_FALSE (rack.voices.events.empty());
        EXPECT_EQ (rack.voices.events.back().serial, i);
        // Every new note gets a block even after more notes than blocks have started.
        EXPECT_GE (rack.voices.events.back().block, 0);
    }
    // Live events and free blocks together account for each block once, since every event here is
    // a block kind.
    EXPECT_EQ (rack.voices.events.size() + rack.voices.freeBlocks.size(), (size_t) Voices::blockCount);
    // Rendering with every block taken must still work.
    rack.render (512);
}

TEST (NoteCap, startingAndRenderingAllocatesNothing)
{
    Rack rack;
    rack.voices.startPad (1, 110.0, 0.35);
    // A pad and one render before counting, so allocation made on first use is not counted.
    rack.render (512);
    std::vector<float> l (2048), r (2048);
    testsupport::ScopedAllocationCount allocations;
    // 240 notes pass the 220-note cap and 80 pads pass the 64-pad cap, so eviction also runs
    // inside the count.
    for (int i = 0; i < 240; ++i)
        rack.voices.startNote (note (i % 18, 220.0, 48000, i));
    for (int i = 0; i < 80; ++i)
        rack.voices.startPad (100 + i, 110.0, 0.35);
    rack.voices.lookahead = 5760;
    // Renders straight through Voices with the lookahead on.
    rack.voices.render (l.data(), r.data(), 2048);
    EXPECT_EQ (allocations.count(), 0u);
}

//==============================================================================
TEST (Pads, riseIn350msAndFadeWith300msTimeConstant)
{
    Rack rack;
    rack.voices.padLevel = 1.0;
    rack.voices.padSound = true;
    rack.voices.startPad (7, 110.0, 0.35);
    rack.render (rack.samples (0.175));
    // Half of 350 ms gives half the envelope: a linear rise.
    EXPECT_NEAR (rack.voices.pads[0].envelope, 0.5, 1e-3);
    rack.render (rack.samples (0.175));
    EXPECT_NEAR (rack.voices.pads[0].envelope, 1.0, 1e-3);

    rack.voices.releasePads (7);
    rack.render (rack.samples (0.3));
    // After 0.3 s of release the envelope is at e^−1.
    EXPECT_NEAR (rack.voices.pads[0].envelope, std::exp (-1.0), 1e-3);
    // Below 1e-4 after 0.3 × ln(1e4) = 2.76 s in all.
    rack.render (rack.samples (2.4));
    // 2.7 s after release the pad is still listed; by 2.8 s it has gone.
    EXPECT_EQ (rack.voices.pads.size(), 1u);
    rack.render (rack.samples (0.1));
    EXPECT_TRUE (rack.voices.pads.empty());
}

TEST (Pads, warmPadSoundsAtItsFrequency)
{
    Rack rack;
    rack.voices.padLevel = 1.0;
    rack.voices.padSound = true;
    rack.voices.startPad (1, 220.0, 0.35);
    rack.render (rack.samples (0.5));
    // Left is detuned 4 cents down, right 4 cents up.
    EXPECT_NEAR (measurePitch (rack.left, 12000, 4096, 48000.0, 220.0), 220.0 * 0.99769, 0.4);
    EXPECT_NEAR (measurePitch (rack.right, 12000, 4096, 48000.0, 220.0), 220.0 * 1.00231, 0.4);
}

TEST (Pads, textPadIsSilentUntilTheFirstCodesThenGlidesToThem)
{
    Rack rack;
    rack.voices.padLevel = 1.0;
    rack.voices.padSound = false;
    rack.voices.startPad (1, 220.0, 0.35);
    rack.render (4096);
    // No codes yet, so the text pad adds nothing.
    EXPECT_EQ (lastSounding (rack.left), -1);

    const int codes[] = { 0x74, 0x68, 0x65, 0x20, 0x72 };
    rack.voices.setPadCodes (1, codes, 5);
    // A reference into the pad list, read again after each render.
    const auto& pad = rack.voices.pads[0];
    rack.render (512);
    // One glide step of 512 samples at 48 kHz covers 4 % of the way.
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (pad.table[i], 0.04f * pad.target[i], 1e-6);
    rack.render (rack.samples (2.0));
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (pad.table[i], pad.target[i], 1e-3);
    EXPECT_GT (rms (rack.left, rack.left.size() - 4096, 4096), 1e-3);
    // The text pad's left channel is detuned down like the warm pad's.
    EXPECT_NEAR (measurePitch (rack.left, rack.left.size() - 8192, 4096, 48000.0, 220.0), 220.0 * 0.99769, 0.4);
}

TEST (Pads, textTableIsTheCodesCentredAndNormalised)
{
    Rack rack;
    rack.voices.startPad (3, 220.0, 0.35);
    const int codes[] = { 97, 98, 120 };
    rack.voices.setPadCodes (3, codes, 3);
    const auto& target = rack.voices.pads[0].target;

    double raw[32], mean = 0.0;
    // Codes repeat cyclically over the 32 entries and map to −1..1 as code/127.5 − 1: 97 gives
    // about −0.239.
    for (int i = 0; i < 32; ++i)
        mean += raw[i] = codes[i % 3] / 127.5 - 1.0;
    mean /= 32.0;
    double peak = 0.0;
    // The mean is removed and everything is divided by the largest magnitude, so the table peaks
    // at ±1.
    for (double& x : raw)
        peak = std::max (peak, std::abs (x -= mean));
    for (int i = 0; i < 32; ++i)
        EXPECT_NEAR (target[i], raw[i] / peak, 1e-6);

    // A single repeated code leaves nothing after centring: silence, not noise.
    const int same[] = { 65 };
    // A constant table has peak 0 after centring, and the target is zero instead of a division by
    // it.
    rack.voices.setPadCodes (3, same, 1);
    for (float x : target)
        EXPECT_EQ (x, 0.0f);
}

TEST (Pads, the65thPadReplacesTheFirstReleasedOrElseTheOldest)
{
    Rack rack;
    // 64 pads fill the list.
    for (int id = 0; id < 64; ++id)
        rack.voices.startPad (id, 110.0, 0.35);
    rack.voices.releasePads (5);
    rack.voices.releasePads (9);
    // Pad 100 takes the place of the first released pad, 5, and goes to the back.
    rack.voices.startPad (100, 110.0, 0.35);
    ASSERT_EQ (rack.voices.pads.size(), 64u);
    EXPECT_TRUE (std::none_of (rack.voices.pads.begin(), rack.voices.pads.end(), [] (auto& p) { return p.id == 5; }));
    EXPECT_EQ (rack.voices.pads.back().id, 100);

    // The next one takes the other released pad, 9.
    rack.voices.startPad (101, 110.0, 0.35);
    EXPECT_TRUE (std::none_of (rack.voices.pads.begin(), rack.voices.pads.end(), [] (auto& p) { return p.id == 9; }));
    // With nothing released, the oldest, id 0, goes.
    rack.voices.startPad (102, 110.0, 0.35);
    EXPECT_EQ (rack.voices.pads.front().id, 1);   // none released: the oldest went

    // A pad with a known id restarts in place.
    rack.voices.startPad (40, 220.0, 0.2);
    EXPECT_EQ (rack.voices.pads.size(), 64u);
    const auto found = std::find_if (rack.voices.pads.begin(), rack.voices.pads.end(), [] (auto& p) { return p.id == 40; });
    EXPECT_EQ (found->frequency, 220.0);
    // Restarted, it takes the new frequency and is held again.
    EXPECT_TRUE (found->held);
}

//==============================================================================
TEST (Lookahead, delaysLettersPadsAndSubByExactlyTheLookahead)
{
    // 0.12 × 48000 = 5760 samples.
    const int lookahead = (int) std::llround (0.12 * 48000.0);
    Rack direct, delayed;
    delayed.voices.lookahead = lookahead;
    for (Rack* rack : { &direct, &delayed })
    {
        rack->voices.padLevel = 1.0;
        rack->voices.padSound = true;
        rack->voices.startPad (1, 110.0, 0.35);
        // The same pad and two notes in both racks, rendered in 333-sample stretches.
        rack->voices.startNote (note (1, 880.0, 4800, 1, 37));
        rack->voices.startNote (note (16, 55.0, 9600, 2, 500));
    }
    direct.render (20000, 333);
    // The delayed rack renders 5760 more so both cover the same 20000 samples of sound.
    delayed.render (20000 + lookahead, 333);

    for (int i = 0; i < lookahead; ++i)
        ASSERT_EQ (delayed.left[(size_t) i], 0.0f);
    for (size_t i = 0; i < 20000; ++i)
    {
        // After the silent lead-in, every sample on every bus matches the undelayed rack exactly.
        ASSERT_EQ (delayed.left[i + (size_t) lookahead], direct.left[i]) << i;
        ASSERT_EQ (delayed.right[i + (size_t) lookahead], direct.right[i]) << i;
        ASSERT_EQ (delayed.sub[i + (size_t) lookahead], direct.sub[i]) << i;
    }
}

TEST (Lookahead, robotBusIsMixedUndelayed)
{
    Rack rack;
    rack.voices.lookahead = 5760;
    std::vector<float> robotL (512, 0.0f), robotR (512, 0.0f);
    // Single samples on the bus show whether they arrive shifted.
    robotL[10] = 0.5f;
    robotR[11] = -0.25f;
    rack.voices.robotLeft = robotL.data();
    rack.voices.robotRight = robotR.data();
    rack.render (512);
    // They appear at their own index despite the 5760-sample lookahead.
    EXPECT_EQ (rack.left[10], 0.5f);
    EXPECT_EQ (rack.right[11], -0.25f);

    // Without a bus nothing is added.
    rack.voices.robotLeft = rack.voices.robotRight = nullptr;
    rack.render (512);
    // Renders append to rack.left, so the last sounding sample staying at 10 shows the second 512
    // added nothing.
    EXPECT_EQ (lastSounding (rack.left), 10);
}

//==============================================================================
TEST (RackReset, leavesExactSilenceAndEveryBlockFree)
{
    Rack rack;
    rack.voices.padLevel = 1.0;
    rack.voices.lookahead = 5760;
    // Reverb, lookahead and every kind are running, so reset has tails and delay contents to
    // clear.
    rack.voices.reverbAmount = 0.85;
    for (int i = 0; i < 18; ++i)
        rack.voices.startNote (note (i, 220.0, 48000, i));
    rack.voices.startPad (1, 110.0, 0.35);
    rack.render (9000);

    for (bool keepTime : { false, true })
    {
        rack.render (100);
        const int64_t before = rack.voices.now;
        if (keepTime)
            rack.voices.resetKeepingTime();
        else
            rack.voices.reset();
        // reset sets the time back to 0; resetKeepingTime keeps it.
        EXPECT_EQ (rack.voices.now, keepTime ? before : 0);
        EXPECT_TRUE (rack.voices.events.empty());
        EXPECT_TRUE (rack.voices.pads.empty());
        EXPECT_EQ (rack.voices.freeBlocks.size(), (size_t) Voices::blockCount);
        // The free list is rebuilt whole, with block 0 at its back.
        EXPECT_EQ (rack.voices.freeBlocks.back(), 0);

        // Output is cleared so only what follows the reset is checked.
        rack.left.clear();
        rack.right.clear();
        rack.sub.clear();
        // 8000 samples after the reset must be exactly zero on all three buses, reverb tail
        // included.
        rack.render (8000);
        EXPECT_EQ (lastSounding (rack.left), -1);
        EXPECT_EQ (lastSounding (rack.right), -1);
        EXPECT_EQ (lastSounding (rack.sub), -1);
    }
}

TEST (RackReset, prepareGivesBitIdenticalOutputForTheSameInput)
{
    Rack rack;
    std::vector<float> first;
    for (int pass = 0; pass < 2; ++pass)
    {
        // Both passes start from random = 1 and a fresh prepare, so any state prepare leaves
        // behind shows as a difference.
        rack.random = 1;
        rack.voices.prepare (48000.0);
        rack.left.clear();
        rack.voices.padLevel = 0.8;
        rack.voices.startPad (1, 110.0, 0.35);
        const int codes[] = { 1, 50, 200 };
        rack.voices.setPadCodes (1, codes, 3);
        for (int i = 0; i < 18; ++i)
            rack.voices.startNote (note (i, 150.0 + 20 * i, 24000, i, 37 * i));
        rack.render (30000, 300);
        if (pass == 0)
            first = rack.left;
    }
    EXPECT_EQ (rack.left, first);
}

// What the kinds make from the rate (onsets, fades, sweeps) follows the rate
// the rack was prepared for: a smooth note at 96 kHz, taken every other
// sample, is the same note at 48 kHz.
TEST (LetterNotes, smoothKindsSoundTheSameAtDoubleTheRate)
{
    for (int kind : { 3, 4, 5, 7, 11 })
    {
        Rack at48 (48000.0), at96 (96000.0);
        at48.voices.startNote (note (kind, 220.0, 9600));
        // Both racks get a 0.2 s note: 9600 samples at 48 kHz, 19200 at 96 kHz.
        at96.voices.startNote (note (kind, 220.0, 19200));
        at48.render (9600, 64);
        at96.render (19200, 64);

        double peak = 0.0, worst = 0.0;
        for (size_t n = 0; n < 9600; ++n)
        {
            peak = std::max (peak, (double) std::abs (at48.left[n]));
            // Every other 96 kHz sample is compared with the 48 kHz one at the same time.
            worst = std::max (worst, (double) std::abs (at48.left[n] - at96.left[2 * n]));
        }
        ASSERT_GT (peak, 0.01) << kind;
        // The difference must stay under 2 % of the 48 kHz peak.
        EXPECT_LT (worst, 0.02 * peak) << kind;
    }
}

// What the kinds make from the rate at prepare and from a note at its start:
// a rack moved to another rate sounds exactly as one prepared there alone.
TEST (RackReset, anotherRateRemakesEveryRateConstant)
{
    for (double rate : { 22050.0, 44100.0, 96000.0 })
    {
        // One rack made at 192000 Hz and then moved to the tested rate, the other made at that
        // rate.
        Rack moved (192000.0), fresh (rate);
        moved.voices.prepare (rate);
        for (Rack* rack : { &moved, &fresh })
        {
            rack->voices.padLevel = 0.8;
            rack->voices.startPad (1, 110.0, 0.35);
            const int codes[] = { 1, 50, 200 };
            rack->voices.setPadCodes (1, codes, 3);
            for (int i = 0; i < 18; ++i)
                rack->voices.startNote (note (i, 150.0 + 20 * i, 12000, i, 37 * i));
            rack->render (16000, 100);
        }
        // All three buses must be bit-identical.
        EXPECT_EQ (moved.left, fresh.left) << rate;
        EXPECT_EQ (moved.right, fresh.right) << rate;
        EXPECT_EQ (moved.sub, fresh.sub) << rate;
    }
}

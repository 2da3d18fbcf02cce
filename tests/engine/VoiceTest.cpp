// The robot voice as heard: formants where the phone table puts them, sung
// pitch, held vowels, release, cut, cancel, retuning, the queue, stretch
// independence, allocation-free rendering and sane output at odd rates.

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "VoiceTestSupport.h"

#include <cmath>
#include <complex>
#include <vector>

using Swashels::speech::Settings;
using Swashels::speech::Voice;
using testsupport::Queued;
using testsupport::queue;
using testsupport::says;

namespace
{
constexpr double pi = 3.14159265358979323846;

// Renders in chunks of stretch frames, the last one shorter: 5000 frames at 2048 go as 2048, 2048
// and 904.
std::vector<float> renderVoice (Voice& voice, int64_t frames, int stretch = 2048)
{
    std::vector<float> out ((size_t) frames, 0.0f);
    for (int64_t at = 0; at < frames; at += stretch)
        voice.render (out.data() + at, (int) std::min<int64_t> (stretch, frames - at));
    return out;
}

// Magnitude of the signal's component at hz over [from, to).
double magnitudeAt (const std::vector<float>& x, size_t from, size_t to, double hz, double rate)
{
    const double w = 2.0 * pi * hz / rate;
    const double c = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = from; i < to; ++i)
    {
        const double s0 = x[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double re = s1 - s2 * std::cos (w);
    const double im = s2 * std::sin (w);
    return std::sqrt (re * re + im * im) / (double) (to - from);
}

// Needs to > from; an empty range divides by zero.
double rms (const std::vector<float>& x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) (to - from));
}

// Queue settings with the pitch and the sing flag set and everything else left at its default.
Queued sung (double hz)
{
    Queued q;
    q.pitchHz = hz;
    q.sing = true;
    return q;
}

// Renders sample by sample until the current segment changes.
void renderUntilSegmentChanges (Voice& voice, int limit = 100000)
{
    // Stops at the first sample where the cursor moves, so glide state can be read right at the
    // segment boundary; gives up after limit samples if it never moves.
    const int64_t start = voice.cursor;
    float sink = 0.0f;
    for (int i = 0; i < limit && voice.cursor == start; ++i)
        voice.render (&sink, 1);
}
} // namespace

TEST (Voice, sungVowelShowsItsFormantsWhereThePhoneTablePutsThem)
{
    struct Case
    {
        const char* vowel;
        double f1, f2, f3;
    };
    const Case cases[] = {
        { "AA1", 720, 1180, 2550 }, { "IY1", 260, 2350, 3050 }, { "UW1", 330, 1000, 2250 },
        { "AE1", 660, 1650, 2450 }, { "EH1", 540, 1700, 2500 }, { "AO1", 600, 950, 2500 },
    };
    const double rate = 48000.0;
    const double f0 = 100.0; // harmonics every 100 Hz, exact over whole periods

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.vowel);
        Voice voice;
        voice.prepare (rate);
        queue (voice, says (c.vowel), sung (f0));
        // 57600 samples are 1.2 s; the analysis runs from 19200 to 57600, 38400 samples or 80
        // periods of 100 Hz, leaving out the onset.
        const auto out = renderVoice (voice, 57600);

        // The harmonic envelope's strongest harmonic around each formant.
        const auto peakBetween = [&] (double lo, double hi)
        {
            // Only multiples of f0 inside [lo, hi] and under 5000 Hz are scored; a range with none
            // returns 0 Hz and fails the check.
            double best = 0.0, bestHz = 0.0;
            for (double hz = f0; hz < 5000.0; hz += f0)
                if (hz >= lo && hz <= hi)
                    if (const double m = magnitudeAt (out, 19200, 57600, hz, rate); m > best)
                    {
                        best = m;
                        bestHz = hz;
                    }
            return bestHz;
        };
        // For AA1 the splits are 950 and 1865 Hz, so F1 is sought in 150–950 Hz and F2 in 950–1865
        // Hz; F3 only places the second split.
        const double split12 = 0.5 * (c.f1 + c.f2), split23 = 0.5 * (c.f2 + c.f3);
        EXPECT_NEAR (peakBetween (150.0, split12), c.f1, 75.0); // within a harmonic
        // F2's tolerance widens to 5 % above 1500 Hz, e.g. 117.5 Hz for IY1's 2350.
        EXPECT_NEAR (peakBetween (split12, split23), c.f2, std::max (75.0, 0.05 * c.f2));
    }
}

TEST (Voice, sungVowelSoundsAtTheAskedPitchForEitherSource)
{
    const double rate = 48000.0;
    // Both sources at three pitches, six voices in all.
    for (int source : { 0, 1 })
        for (double hz : { 110.0, 220.0, 330.0 })
        {
            SCOPED_TRACE (source);
            SCOPED_TRACE (hz);
            Voice voice;
            voice.prepare (rate);
            Queued how = sung (hz);
            how.settings.source = source;
            queue (voice, says ("AA1"), how);
            const auto out = renderVoice (voice, 96000);

            double best = 0.0, bestHz = 0.0;
            // Scans ±2 % around the asked pitch in steps of 0.005 %, e.g. 215.6–224.4 Hz in 0.011
            // Hz steps at 220 Hz, over the last 1.5 s (samples 24000–96000).
            for (double f = hz * 0.98; f <= hz * 1.02; f += hz * 0.00005)
                if (const double m = magnitudeAt (out, 24000, 96000, f, rate); m > best)
                {
                    best = m;
                    bestHz = f;
                }
            // The strongest frequency must lie within 1 cent of the asked one.
            EXPECT_NEAR (1200.0 * std::log2 (bestHz / hz), 0.0, 1.0);
        }
}

TEST (Voice, sungVowelHoldsUntilReleasedThenDiesAway)
{
    Voice voice;
    // The sample counts below match 48000 Hz: 1920 is 40 ms.
    queue (voice, says ("AA1 T"), sung (150.0));
    auto out = renderVoice (voice, 48000 * 3);
    // Three seconds in, the voice is still on the held vowel, whose length sits at 600 × 48000
    // samples while it is held.
    EXPECT_EQ (voice.heldIndex, 0);
    EXPECT_EQ (voice.cursor, 0);
    EXPECT_EQ (voice.segments[0].length, 600 * 48000);
    const double heldLevel = rms (out, 48000 * 2, 48000 * 3);
    EXPECT_GT (heldLevel, 0.01);
    // The second second must be within 10 % of the third's level: the hold is steady, not
    // decaying.
    EXPECT_NEAR (rms (out, 48000, 48000 * 2), heldLevel, 0.1 * heldLevel);

    voice.release (false);
    // Release ends the vowel 1920 samples after the current position, 144000 + 1920, and points
    // cutPoint at the next segment.
    EXPECT_EQ (voice.segments[0].length, 48000 * 3 + 1920);
    EXPECT_EQ (voice.cutPoint, 1);
    EXPECT_EQ (voice.heldIndex, -1);
    out = renderVoice (voice, 48000);
    EXPECT_TRUE (voice.isIdle());
    // The second half of the second after release must be silent to 1e-6.
    EXPECT_LT (rms (out, 24000, 48000), 1e-6);
}

TEST (Voice, releaseEndsTheHeldVowelFortyOrTwentyFiveMsLater)
{
    struct Case
    {
        bool quick;
        int64_t held;
        double codaFactor;
    };
    // A quick release gives 1200 samples (25 ms) and shortens every later segment to 90 %,
    // compared after truncation to whole samples; a normal one gives 1920 and keeps them.
    for (const Case c : { Case { false, 1920, 1.0 }, Case { true, 1200, 0.9 } })
    {
        Voice voice;
        queue (voice, says ("AA1 T"), sung (150.0));
        renderVoice (voice, 5000);
        // Copied before release so the later lengths can be compared with the unscaled ones.
        const auto natural = voice.segments;
        voice.release (c.quick);
        EXPECT_EQ (voice.segments[0].length, 5000 + c.held);
        for (size_t j = 1; j < natural.size(); ++j)
            EXPECT_EQ (voice.segments[j].length, (int64_t) (natural[j].length * c.codaFactor));
    }

    // Released before it is reached, the held vowel gets back its natural length.
    Voice early;
    queue (early, says ("S AA1"), sung (150.0));
    // After 100 samples the voice is still in the S, so the vowel has not been reached.
    renderVoice (early, 100);
    const int64_t natural = early.heldLength;
    early.release (false);
    EXPECT_EQ (early.segments[1].length, natural);
}

TEST (Voice, cutDropsTheCodaButKeepsTheTail)
{
    // Cut while the vowel is held.
    Voice held;
    queue (held, says ("AA1 T S"), sung (150.0));
    renderVoice (held, 4000);
    held.cut();
    // Cutting ends the held vowel 960 samples (20 ms) on, zeroes every segment after it except the
    // last, and keeps the last one's 2880.
    EXPECT_EQ (held.segments[0].length, 4000 + 960);
    for (size_t j = 1; j + 1 < held.segments.size(); ++j)
        EXPECT_EQ (held.segments[j].length, 0);
    EXPECT_EQ (held.segments.back().length, 2880);
    EXPECT_EQ (held.heldIndex, -1);

    // Cut after a release: from the cut point on, the current segment ends 15 ms later.
    Voice released;
    queue (released, says ("AA1 T S"), sung (150.0));
    // Release at 4000 ends the vowel at 5920; 2000 more samples stop at 6000, inside the T.
    renderVoice (released, 4000);
    released.release (false);
    renderVoice (released, 2000); // into the T's closure
    ASSERT_EQ (released.cursor, 1);
    const int64_t position = released.position;
    released.cut();
    // Here the cut ends the current segment 720 samples (15 ms) past the position and clears the
    // cut point the release had set.
    EXPECT_EQ (released.segments[1].length, position + 720);
    for (size_t j = 2; j + 1 < released.segments.size(); ++j)
        EXPECT_EQ (released.segments[j].length, 0);
    EXPECT_EQ (released.segments.back().length, 2880);
    EXPECT_EQ (released.cutPoint, -1);
}

TEST (Voice, cancelStopsWithinFifteenMsAndDropsTheQueue)
{
    Voice voice;
    queue (voice, says ("HH AH0 L OW1 | #260 W ER1 L D"));
    Queued later;
    later.startOffset = 30000;
    // A second utterance due 30000 samples later, so the queue still holds something when cancel
    // comes.
    queue (voice, says ("AA1"), later);
    renderVoice (voice, 6000);
    voice.releaseAfter (100, false);
    const int64_t current = voice.cursor;
    const int64_t position = voice.position;
    voice.cancel();
    EXPECT_EQ (voice.pendingCount, 0);
    EXPECT_EQ (voice.releaseAt, -1);
    // At most 720 samples (15 ms) remain in the current segment.
    EXPECT_LE (voice.segments[(size_t) current].length, position + 720);
    for (size_t j = (size_t) current + 1; j + 1 < voice.segments.size(); ++j)
        EXPECT_EQ (voice.segments[j].length, 0);
    EXPECT_EQ (voice.segments.back().length, 2880);

    // Within 24000 samples the voice goes idle, and the last 12000 are silent.
    const auto out = renderVoice (voice, 24000);
    EXPECT_TRUE (voice.isIdle());
    EXPECT_LT (rms (out, 12000, 24000), 1e-6);
}

TEST (Voice, scheduledReleaseCountsDownAcrossStretches)
{
    Voice voice;
    queue (voice, says ("AA1"), sung (150.0));
    renderVoice (voice, 100);
    voice.releaseAfter (2900, false); // at clock 3000
    // The clock is 2148 after this stretch, 852 samples short of the release, so the vowel is
    // still held.
    renderVoice (voice, 2048);
    EXPECT_EQ (voice.releaseAt, 2900 - 2048);
    EXPECT_EQ (voice.segments[0].length, 600 * 48000);
    renderVoice (voice, 2048);
    EXPECT_EQ (voice.releaseAt, -1);
    // The release lands on sample 3000 itself, not at the start of the stretch it falls in.
    EXPECT_EQ (voice.segments[0].length, 3000 + 1920);
}

TEST (Voice, idleVoiceCountsDownItsScheduleSoItNeverFallsOnALaterUtterance)
{
    Voice voice;
    ASSERT_TRUE (voice.isIdle());
    voice.releaseAfter (1000, false);
    voice.cutAfter (1500);
    voice.skip (2048);
    // Release at 1000 and cut at 1500 both come due within the 4096 skipped samples while the
    // voice is idle, so both are used up.
    voice.skip (2048);
    EXPECT_EQ (voice.releaseAt, -1);
    EXPECT_EQ (voice.cutAt, -1);
    EXPECT_EQ (voice.clock, 4096);

    Queued how = sung (150.0);
    how.startOffset = 1500;
    queue (voice, says ("AA1"), how);
    renderVoice (voice, 4096);
    // The later utterance stays held, so neither stale schedule fired on it.
    EXPECT_EQ (voice.heldIndex, 0);

    Voice waiting;
    // A schedule beyond the skip keeps its remaining 2952 samples and its quick flag.
    waiting.releaseAfter (5000, true);
    waiting.skip (2048);
    EXPECT_EQ (waiting.releaseAt, 5000 - 2048);
    EXPECT_TRUE (waiting.quickRelease);
}

TEST (Voice, retuneInsideAVowelWaitsForItsEndThenGlidesWithATwentyMsTimeConstant)
{
    Voice voice;
    Queued how;
    how.pitchHz = 200.0;
    queue (voice, says ("AA1 T IY1"), how);
    renderVoice (voice, 2000);
    // Spoken at 200 Hz; 2000 samples in, the voice is still in the first vowel.
    ASSERT_EQ (voice.cursor, 0);
    // Inside a vowel the retune is only recorded: target 300 and glide time 0.06, with pitch and
    // ratio untouched.
    voice.glideTo (300.0);
    EXPECT_EQ (voice.glideTarget, 300.0);
    EXPECT_EQ (voice.glideTime, 0.06);
    EXPECT_EQ (voice.pitchHz, 200.0);
    EXPECT_EQ (voice.glideRatio, 1.0);

    renderUntilSegmentChanges (voice);
    // At the segment change the pitch takes 300 Hz while glideRatio starts near 200/300, so the
    // heard pitch starts from where it was.
    EXPECT_EQ (voice.pitchHz, 300.0);
    EXPECT_EQ (voice.glideTarget, 0.0);
    const double startRatio = voice.glideRatio;
    EXPECT_NEAR (startRatio, 200.0 / 300.0, 1e-3);
    renderVoice (voice, 960, 1);
    // After 960 samples (20 ms) the log of the ratio has fallen to e^−1 of its start: an
    // exponential glide in log frequency.
    EXPECT_NEAR (std::log (voice.glideRatio) / std::log (startRatio), std::exp (-1.0), 0.01);
}

TEST (Voice, retuneInAConsonantGlidesAtOnceAndInTheLastVowelChangesNothing)
{
    Voice consonant;
    Queued how;
    how.pitchHz = 200.0;
    queue (consonant, says ("S AA1"), how);
    renderVoice (consonant, 500);
    const double before = consonant.f0;
    // In the S the new pitch applies at once, yet the ratio carries the old pitch, so f0 on the
    // next sample stays within 1 %.
    consonant.glideTo (300.0);
    EXPECT_EQ (consonant.pitchHz, 300.0);
    EXPECT_EQ (consonant.glideTarget, 0.0);
    renderVoice (consonant, 1, 1);
    EXPECT_NEAR (consonant.f0, before, 0.01 * before); // no jump
    // 9600 samples are ten time constants, which leaves the ratio at 1 within 1e-3.
    renderVoice (consonant, 9600);
    EXPECT_NEAR (consonant.glideRatio, 1.0, 1e-3);

    Voice last;
    queue (last, says ("S AA1"), how);
    renderVoice (last, 6000);
    // 6000 samples in, the voice is in its last vowel, where glideTo changes neither pitch nor
    // ratio.
    ASSERT_EQ (last.cursor, 1);
    last.glideTo (300.0);
    EXPECT_EQ (last.pitchHz, 200.0);
    EXPECT_EQ (last.glideTarget, 0.0);
    EXPECT_EQ (last.glideRatio, 1.0);
}

TEST (Voice, queuedUtterancesStartAtTheirOffsetAndALaterOneWins)
{
    Voice voice;
    Queued a, b;
    a.startOffset = b.startOffset = 3000;
    queue (voice, says ("AA1"), a);
    queue (voice, says ("IY1"), b);
    // Both wait 3000 samples; after the first 2048 the head's offset has counted down to 952 and
    // nothing has started.
    renderVoice (voice, 2048);
    EXPECT_EQ (voice.pendingCount, 2);
    EXPECT_EQ (voice.pending[0].startOffset, 3000 - 2048);
    EXPECT_TRUE (voice.segments.empty());
    renderVoice (voice, 2048);
    EXPECT_EQ (voice.pendingCount, 0);
    ASSERT_FALSE (voice.segments.empty());
    // Once both are due, the later utterance replaces the earlier: F1 260 Hz is IY1's, as the
    // formant test lists it.
    EXPECT_FLOAT_EQ (voice.segments[0].f1, 260.0f);
    EXPECT_EQ (voice.cursor, 0);
    // Timing counts from the exact due sample: 4096 − 3000 = 1096 samples in.
    EXPECT_EQ (voice.position, 4096 - 3000);
}

TEST (Voice, startAppliesAccentOnsetBudgetAndFirstVowel)
{
    Voice voice;
    Queued how;
    how.accent = true;
    how.onsetBudget = 0;
    queue (voice, says ("S T AA1 T"), how);
    renderVoice (voice, 1);
    // firstVowel is a segment index, not a token index: the vowel is segment 4.
    EXPECT_EQ (voice.firstVowel, 4);
    EXPECT_FLOAT_EQ (voice.segments[2].frication, (float) (0.7 * 3.2 * 1.5));       // before the vowel
    EXPECT_FLOAT_EQ (voice.segments[6].frication, (float) (0.7 * 3.2 * 0.4));       // after it
    EXPECT_EQ (voice.segments[0].length, 2160);                                     // tightened to its floor
    EXPECT_EQ (voice.segments[2].length, 384);                                      // the release is kept
}

TEST (Voice, renderingInAnyStretchesGivesTheSameSamples)
{
    // Jitter, shimmer, breath, lilt, the comb and the second source are all on, so any state tied
    // to stretch boundaries would show as differing samples.
    Settings robot;
    robot.source = 1;
    robot.robot = 1.0;
    robot.combAtPitch = true;
    robot.jitter = 0.3;
    robot.shimmer = 0.3;
    robot.breath = 0.2;
    robot.noiseSource = 1;
    robot.lilt = 0.3;

    const auto run = [&robot] (const std::vector<int>& stretches)
    {
        Voice voice;
        voice.vibratoCents = 30.0;
        Queued how = sung (180.0);
        how.settings = robot;
        how.startOffset = 77;
        queue (voice, says ("HH AH0 L OW1 | #260 W ER1 L D"), how);
        std::vector<float> out;
        size_t at = 0;
        bool released = false;
        while (out.size() < 60000)
        {
            // Stretch sizes cycle through the list.
            const int n = stretches[at++ % stretches.size()];
            if (! released && out.size() >= 36000)
            {
                // The release is asked for at the first boundary past 36000, with the delay
                // reduced by the samples already out, so it lands on sample 40123 whatever the
                // stretches.
                voice.releaseAfter (40123 - (int) out.size(), false); // at the same sample however cut
                released = true;
            }
            std::vector<float> part ((size_t) n, 0.0f);
            voice.render (part.data(), n);
            out.insert (out.end(), part.begin(), part.end());
        }
        // The last stretch may overshoot, so every run is trimmed to 60000 before comparing.
        out.resize (60000);
        return out;
    };
    const auto whole = run ({ 2048 });
    EXPECT_EQ (run ({ 64 }), whole);
    EXPECT_EQ (run ({ 1, 17, 333, 2048, 5, 64 }), whole);
}

TEST (Voice, renderingStartsAndSchedulingAllocateNothing)
{
    Voice voice;
    voice.prepare (44100.0);
    std::vector<float> out (2048);
    Queued how = sung (220.0);
    how.settings.robot = 0.6;
    queue (voice, says ("HH AH0 L OW1 | #260 W ER1 L D"), how);
    how.startOffset = 5000;
    // Both utterances are queued before counting starts; the 5000-sample offset makes the second
    // one start inside the counted renders.
    queue (voice, says ("K AE1 T"), how);

    testsupport::ScopedAllocationCount allocations;
    // 8 × 2048 = 16384 samples, well past the second utterance's start.
    for (int i = 0; i < 8; ++i)
        voice.render (out.data(), 2048);
    voice.glideTo (330.0);
    voice.release (true);
    voice.render (out.data(), 2048);
    voice.cut();
    voice.releaseAfter (10, false);
    voice.cutAfter (20);
    voice.render (out.data(), 64);
    voice.cancel();
    voice.render (out.data(), 2048);
    voice.reset();
    voice.skip (2048);
    EXPECT_EQ (allocations.count(), 0u);
}

TEST (Voice, everyCharacterStaysFiniteAndBoundedAtOddRates)
{
    // source, robot, combAtPitch, ringRate, noiseCeiling, lofi, formantScale, jitter, shimmer, breath
    struct Character
    {
        int source;
        double robot;
        bool combAtPitch;
        double ringRate, noiseCeiling;
        bool lofi;
        double formantScale, jitter, shimmer, breath;
    };
    const Character characters[] = {
        { 0, 0.0, false, 0, 20000, false, 1.0, 0.7, 0.6, 0.35 },
        { 1, 1.0, true, 0, 20000, false, 1.0, 0.3, 0.3, 0.0 },
        { 1, 1.0, true, 55, 20000, false, 1.0, 0.25, 0.25, 0.0 },
        { 1, 1.0, false, 30, 20000, false, 1.0, 0.25, 0.25, 0.0 },
        { 0, 0.0, false, 0, 3400, true, 1.0, 0.0, 0.0, 0.0 },
        { 1, 0.6, false, 0, 20000, false, 0.78, 0.5, 0.4, 0.2 },
    };
    // 4 rates × 6 characters × 2 noise sources = 48 voices.
    for (double rate : { 22050.0, 44100.0, 88200.0, 192000.0 })
        for (const auto& c : characters)
            for (int noiseSource : { 0, 1 })
            {
                Voice voice;
                voice.prepare (rate);
                voice.vibratoCents = 35.0;
                // The character with formant scale 0.78 sings at 55 Hz, the rest at 440 Hz.
                Queued how = sung (c.formantScale < 1.0 ? 55.0 : 440.0);
                Settings& s = how.settings;
                s.source = c.source;
                s.robot = c.robot;
                s.combAtPitch = c.combAtPitch;
                s.ringRate = c.ringRate;
                s.noiseCeiling = c.noiseCeiling;
                s.lofi = c.lofi;
                s.formantScale = c.formantScale;
                s.jitter = c.jitter;
                s.shimmer = c.shimmer;
                s.breath = c.breath;
                s.noiseSource = noiseSource;
                s.lilt = 0.5;
                s.ending = 2;
                queue (voice, says ("S T R EH1 NG K TH S | #120 CH IH1 P S"), how);
                // One second sounding, then a release and one more second; the voice must be idle
                // by then at every rate.
                auto out = renderVoice (voice, (int64_t) rate);
                voice.release (false);
                const auto tail = renderVoice (voice, (int64_t) rate);
                out.insert (out.end(), tail.begin(), tail.end());
                double peak = 0.0;
                bool finite = true;
                for (float x : out)
                {
                    finite = finite && std::isfinite (x);
                    peak = std::max (peak, (double) std::fabs (x));
                }
                SCOPED_TRACE (rate);
                EXPECT_TRUE (finite);
                // Peak under 30 and above 0.01: neither blowing up nor silent.
                EXPECT_LT (peak, 30.0);
                EXPECT_GT (peak, 0.01);
                EXPECT_TRUE (voice.isIdle());
            }
}

TEST (Voice, lofiHoldsSixtyStepValues)
{
    Voice voice;
    Queued how = sung (200.0);
    how.settings.lofi = true;
    queue (voice, says ("AA1"), how);
    // 50 stretches of 97 samples; after each, the held value must be a whole number of 1/60 steps.
    for (int i = 0; i < 50; ++i)
    {
        renderVoice (voice, 97, 97);
        const double steps = voice.lofiHeld * 60.0;
        EXPECT_NEAR (steps, std::round (steps), 1e-9);
    }
}

TEST (Voice, unpreparedVoiceHasFullListsAndResetKeepsPitchAndPhases)
{
    Voice voice;
    // Both lists are reserved to segmentCapacity at construction, before any prepare.
    EXPECT_GE (voice.segments.capacity(), (size_t) Voice::segmentCapacity);
    EXPECT_GE (voice.scratch.capacity(), (size_t) Voice::segmentCapacity);
    EXPECT_EQ (voice.pitchHz, 110.0);
    // 512 before prepare; prepare at 44100 Hz recomputes it as 470.
    EXPECT_EQ (voice.robotComb.size(), 512u);
    queue (voice, says ("AA1"));
    renderVoice (voice, 64);
    // The one AA1 token gives two segments.
    EXPECT_EQ (voice.segments.size(), 2u);

    voice.vibratoPhase = 0.25;
    voice.pitchHz = 300.0;
    // reset clears segments and queue but keeps pitch and vibrato phase, and sets the seed back to
    // 22222.
    voice.reset();
    EXPECT_TRUE (voice.segments.empty());
    EXPECT_EQ (voice.pendingCount, 0);
    EXPECT_EQ (voice.pitchHz, 300.0);
    EXPECT_EQ (voice.vibratoPhase, 0.25);
    EXPECT_EQ (voice.seed, 22222u);
    EXPECT_TRUE (voice.isIdle());

    voice.prepare (44100.0);
    EXPECT_EQ (voice.robotComb.size(), 470u);
    // prepare also recomputes the drift coefficient as a one-pole coefficient for 4 Hz at the new
    // rate.
    EXPECT_NEAR (voice.driftCoefficient, 1.0 - std::exp (-2.0 * pi * 4.0 / 44100.0), 1e-15);
}

TEST (Voice, vibratoSwingsThePitchByItsDepthAtFiveAndAHalfHertz)
{
    Voice voice;
    voice.vibratoCents = 35.0;
    queue (voice, says ("AA1"), sung (200.0));
    double lowest = 1e9, highest = 0.0;
    int crossings = 0;
    bool above = false;
    float sink = 0.0f;
    // One second at 200 Hz with 35 cents depth; the first 4800 samples (0.1 s) are not measured.
    for (int i = 0; i < 48000; ++i)
    {
        voice.render (&sink, 1);
        if (i < 4800)
            continue; // let the segment pitch settle
        lowest = std::min (lowest, voice.f0);
        highest = std::max (highest, voice.f0);
        const bool nowAbove = voice.f0 > 200.0;
        // Counts upward crossings of 200 Hz, one per vibrato cycle.
        crossings += nowAbove && ! above ? 1 : 0;
        above = nowAbove;
    }
    EXPECT_NEAR (1200.0 * std::log2 (highest / 200.0), 35.0, 0.1);
    EXPECT_NEAR (1200.0 * std::log2 (lowest / 200.0), -35.0, 0.1);
    // 5.5 Hz over the 0.9 s measured gives 4.95 cycles, allowed ±1.
    EXPECT_NEAR (crossings, 0.9 * 5.5, 1.0);
}

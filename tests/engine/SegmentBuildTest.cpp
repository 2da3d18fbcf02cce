// The segment builder and onset tightening: lengths, formants, noise bands,
// intonation, fitting and the list's capacity.

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "VoiceTestSupport.h"
#include "engine/speech/LoudnessDb.h"
#include "engine/speech/WholeSamples.h"

#include <cmath>

using Swashels::speech::Segment;
using Swashels::speech::Settings;
using Swashels::speech::Voice;
using testsupport::says;

namespace
{
// Builds segments at the voice's default rate. It reserves Voice::segmentCapacity first and uses
// target 0 and default settings unless a test passes others.
struct Builder
{
    Voice voice; // 48 kHz from construction

    std::vector<Segment> build (const std::string& text, double target = 0.0, Settings settings = {})
    {
        const auto tokens = says (text);
        std::vector<Segment> out;
        out.reserve (Voice::segmentCapacity);
        voice.build (out, tokens.data(), (int64_t) tokens.size(), target, settings);
        return out;
    }
};

// Converts a pitch factor to semitones, so a factor of 2^(0.3/12) reads as 0.3.
double semitones (float factor) { return 12.0 * std::log2 ((double) factor); }

std::vector<int64_t> lengthsOf (const std::vector<Segment>& segments)
{
    std::vector<int64_t> lengths;
    for (const auto& g : segments)
        lengths.push_back (g.length);
    return lengths;
}
} // namespace

TEST (SegmentBuild, initialPHasTwelveMsClosureAndReleaseAndAspirationByPosition)
{
    Builder b;
    const auto open = b.build ("P IY1");
    ASSERT_EQ (open.size(), 5u); // closure, release, aspiration, vowel, tail
    EXPECT_EQ (open[0].length, 576);
    EXPECT_EQ (open[1].length, 576);
    // At 48 kHz, 12 ms is 576 samples and 55 ms is 2640. Before a vowel the aspiration lasts 55 ms
    // at 0.95. A final P gets 18 ms at half that, 0.475, and its release frication drops to 0.4 of
    // 0.7 × 3.2 × 1.5 = 3.36.
    EXPECT_EQ (open[2].length, 2640);
    EXPECT_FLOAT_EQ (open[2].aspiration, 0.95f);
    EXPECT_TRUE (open[1].fixed);
    EXPECT_TRUE (open[1].burst);
    EXPECT_FLOAT_EQ (open[1].frication, (float) (0.7 * 3.2 * 1.5));

    // Final: 18 ms is exactly 864 samples at 48 kHz, not 863.
    const auto alone = b.build ("P");
    ASSERT_EQ (alone.size(), 4u);
    EXPECT_EQ (alone[0].length, 576);
    EXPECT_EQ (alone[1].length, 576);
    EXPECT_EQ (alone[2].length, 864);
    EXPECT_FLOAT_EQ (alone[2].aspiration, 0.475f);
    EXPECT_FLOAT_EQ (alone[1].frication, (float) (0.7 * 3.2 * 1.5 * 0.4));
}

TEST (SegmentBuild, millisecondsThatAreWholeInSamplesLoseNoSampleAtAnyRate)
{
    Voice voice;
    // At 96 kHz the same 18 ms doubles to 1728 samples and the 60 ms tail to 5760, so lengths
    // follow the prepared rate.
    voice.prepare (96000.0);
    const auto tokens = says ("P");
    std::vector<Segment> out;
    out.reserve (Voice::segmentCapacity);
    voice.build (out, tokens.data(), (int64_t) tokens.size(), 0.0, {});
    EXPECT_EQ (out[2].length, 1728);  // 18 ms
    EXPECT_EQ (out.back().length, 5760); // 60 ms tail
}

TEST (SegmentBuild, velarBurstTakesTheColourOfTheFollowingVowel)
{
    Builder b;
    const auto k = b.build ("K IY1");
    // Index 1 is the release. Its first noise band comes from the vowel that follows, and the
    // second band sits at 1.75 times the first.
    EXPECT_FLOAT_EQ (k[1].band1Freq, 2702.5f);
    EXPECT_FLOAT_EQ (k[1].band2Freq, 2702.5f * 1.75f);

    // Pauses are skipped, the band is clamped to 1400..3000.
    const auto g = b.build ("G #120 UW1");
    EXPECT_FLOAT_EQ (g[1].band1Freq, 1400.0f);
    const auto t = b.build ("T IY1");
    EXPECT_FLOAT_EQ (t[1].band1Freq, 4600.0f); // other stops keep their own bands
}

TEST (SegmentBuild, withoutLiltEveryPitchFactorIsOne)
{
    Builder b;
    // Default settings have zero lilt, so across a boundary, a pause and two words every segment
    // keeps pitch factor 1 exactly.
    for (const auto& g : b.build ("HH AH0 L OW1 | #260 W ER1 L D"))
    {
        EXPECT_EQ (g.pitchStart, 1.0f);
        EXPECT_EQ (g.pitchEnd, 1.0f);
    }
}

TEST (SegmentBuild, singleVowelFallsThroughTheMiddle)
{
    Builder b;
    Settings s;
    s.lilt = 0.5;
    // Lilt 0.5 is doubled to 1, so the offsets appear as written: the lone vowel falls from +0.3
    // to −0.3 semitones.
    const auto segments = b.build ("S IY1", 0.0, s);
    EXPECT_NEAR (semitones (segments[0].pitchStart), 0.3, 1e-5); // consonant at the start value
    EXPECT_NEAR (semitones (segments[1].pitchStart), 0.3, 1e-5);
    EXPECT_NEAR (semitones (segments[1].pitchEnd), -0.3, 1e-5);
    EXPECT_NEAR (semitones (segments[2].pitchStart), -0.3, 1e-5); // tail holds the end
}

TEST (SegmentBuild, contourRisesToTheStressedVowelAndEndsByPunctuation)
{
    struct Case
    {
        int ending;
        double lastStart, lastEnd;
    };
    const Case cases[] = { { 0, 0.3, -0.8 }, { 1, 0.3, -1.3 }, { 2, 0.0, 1.4 }, { 3, 0.3, -0.3 } };

    for (const auto& c : cases)
    {
        Builder b;
        Settings s;
        s.lilt = 0.5; // offsets × 2 × lilt = × 1
        s.ending = c.ending;
        // The segments are S 0, AA0 1, T closure 2, release 3, aspiration 4, AE1 5, M 6, IY0 7 and
        // the tail 8. The stressed AE1 starts at the 1.0 peak, and only the final vowel depends on
        // ending.
        const auto g = b.build ("S AA0 T AE1 M IY0", 0.0, s);
        ASSERT_EQ (g.size(), 9u);
        SCOPED_TRACE (c.ending);
        EXPECT_NEAR (semitones (g[0].pitchStart), -0.3, 1e-5);
        EXPECT_NEAR (semitones (g[1].pitchStart), -0.3, 1e-5);
        EXPECT_NEAR (semitones (g[1].pitchEnd), 0.8, 1e-5);
        EXPECT_NEAR (semitones (g[2].pitchStart), 0.8, 1e-5); // the T's three segments
        EXPECT_NEAR (semitones (g[5].pitchStart), 1.0, 1e-5);
        EXPECT_NEAR (semitones (g[5].pitchEnd), 0.5, 1e-5);
        EXPECT_NEAR (semitones (g[6].pitchEnd), 0.5, 1e-5); // M
        // Ending 0 falls from 0.3 to −0.8, and 1 falls further to −1.3. Ending 2 starts at 0 and
        // rises to 1.4, and 3 stops at −0.3.
        EXPECT_NEAR (semitones (g[7].pitchStart), c.lastStart, 1e-5);
        EXPECT_NEAR (semitones (g[7].pitchEnd), c.lastEnd, 1e-5);
    }
}

TEST (SegmentBuild, contourScalesWithLiltAndPeaksOnTheFirstVowelWithoutStress)
{
    Builder b;
    Settings s;
    s.lilt = 0.25; // × 0.5
    const auto g = b.build ("AA0 AE0 IY0 UW0", 0.0, s);
    // Peak on the first vowel: 1.0 → 0.5, then 0.3 - 1.1 j / 3 down to the last.
    EXPECT_NEAR (semitones (g[0].pitchStart), 0.5, 1e-5);
    EXPECT_NEAR (semitones (g[0].pitchEnd), 0.25, 1e-5);
    // The second vowel starts at 0.5 × 0.3 = 0.15, and the last one ends at 0.5 × (0.3 − 1.1) =
    // −0.4.
    EXPECT_NEAR (semitones (g[1].pitchStart), 0.15, 1e-5);
    EXPECT_NEAR (semitones (g[3].pitchEnd), 0.5 * (0.3 - 1.1), 1e-5);
}

TEST (SegmentBuild, durationRulesFromStressAndNeighbours)
{
    struct Case
    {
        const char* text;
        size_t index;
        int64_t length;
    };
    // Lengths are milliseconds times 48, truncated: 48.36 ms gives 2321.28, kept as 2321. AA1
    // alone is 165 ms, M 70 ms and NG 110 ms, and the multipliers scale these.
    const Case cases[] = {
        { "M AX0 N", 1, 2321 },   // 60 × 0.62 × 1.3 ms between nasals
        { "S AX0 N", 1, 1785 },   // 60 × 0.62 ms
        { "AA1 R T", 1, 1224 },   // R between a vowel and a consonant: 85 × 0.3 ms
        { "AA1 R T", 0, 10296 },  // a vowel before such an R: 165 × 1.3 ms
        { "AA1 |", 0, 9900 },     // a vowel at a boundary: × 1.25
        { "AA2", 0, 6732 },       // secondary stress: × 0.85
        { "S L AA1", 1, 5100 },   // an approximant after a fricative: × 1.25
        { "M AA1", 0, 2688 },     // initial nasal: × 0.8
        { "AA1 M P", 1, 2352 },   // nasal before a stop: × 0.7
        { "AA1 NG |", 1, 6072 },  // final NG: × 1.15
        { "AA1 M", 1, 3360 },
        { "#260", 0, 12480 },
        { "#0", 0, 0 },
        { "AA1 T IY1", 1, 2640 }, // a closure inside a word lasts the phone
        { "AA1 P IY1", 1, 3216 }, // P's closure 12 ms longer
        { "AA1 CH IY1", 1, 2160 }, // an affricate's closure 45 ms
        { "AA1 CH IY1", 2, 3840 }, // its friction d - 40 ms
    };
    for (const auto& c : cases)
    {
        Builder b;
        const auto g = b.build (c.text);
        // Each case builds afresh, and the guard stops a short build from being indexed out of
        // range.
        ASSERT_GT (g.size(), c.index) << c.text;
        EXPECT_EQ (g[c.index].length, c.length) << c.text;
    }
}

TEST (SegmentBuild, formantsFollowThePhoneAndItsNeighbours)
{
    struct Case
    {
        const char* text;
        size_t index;
        float f1, f2, f3, f1End, f2End, f3End;
    };
    // Steady segments are expected to leave f1End to f3End at 0. AY1 moves from 700/1200 toward
    // 380/1950.
    const Case cases[] = {
        { "AA1", 0, 720, 1180, 2550, 0, 0, 0 },
        { "AY1", 0, 700, 1200, 2550, 380, 1950, 2550 },        // diphthong glides
        { "AA1 NG", 0, 720, 1180, 2550, 720, 1894, 2445 },     // toward the nasal (NG as 2200, 2400)
        { "AA1 N", 0, 720, 1180, 2550, 720, 1474, 2585 },
        { "AA1 L", 1, 450, 950, 2600, 0, 0, 0 },               // dark L
        { "L AA1", 0, 450, 1300, 3000, 0, 0, 0 },
        { "P R AA1", 3, 320, 1350, 1500, 0, 0, 0 },            // devoiced R after P
        { "P R AA1", 4, 320, 1350, 1500, 0, 0, 0 },
        { "AA1 NG |", 1, 280, 2200, 2450, 0, 0, 0 },
        { "T AA1", 2, 720, 1180, 2550, 0, 0, 0 },              // aspiration in the next vowel's shape
        { "T", 2, 300, 1750, 2650, 0, 0, 0 },                  // or its own
        { "HH AA1", 0, 720, 1180, 2550, 0, 0, 0 },
        { "AA1 HH", 1, 720, 1180, 2550, 0, 0, 0 },             // word-final HH keeps the vowel's shape
        { "AY1 HH", 1, 380, 1950, 2550, 0, 0, 0 },             // where the diphthong ended
        { "HH", 0, 500, 1500, 2500, 0, 0, 0 },
        { "#120", 0, 500, 1500, 2500, 0, 0, 0 },
        { "AA1 R |", 1, 450, 1300, 1650, 0, 0, 0 },            // r-coloured ending
    };
    for (const auto& c : cases)
    {
        Builder b;
        // P and T each give closure, release and aspiration. So in "P R AA1" indices 3 and 4 are
        // the devoiced and the voiced R, and in "T" index 2 is the aspiration.
        const auto g = b.build (c.text);
        ASSERT_GT (g.size(), c.index) << c.text;
        const Segment& s = g[c.index];
        EXPECT_FLOAT_EQ (s.f1, c.f1) << c.text;
        EXPECT_FLOAT_EQ (s.f2, c.f2) << c.text;
        EXPECT_FLOAT_EQ (s.f3, c.f3) << c.text;
        EXPECT_FLOAT_EQ (s.f1End, c.f1End) << c.text;
        EXPECT_FLOAT_EQ (s.f2End, c.f2End) << c.text;
        EXPECT_FLOAT_EQ (s.f3End, c.f3End) << c.text;
    }
}

TEST (SegmentBuild, formantScaleMovesEveryFormantButNotBandwidths)
{
    Builder b;
    Settings s;
    s.formantScale = 0.78;
    // Scale 0.78 multiplies the vowel's start and end formants and the pause's neutral 1500, but
    // bandwidth b1 stays at 70.
    const auto g = b.build ("AY1 #120", 0.0, s);
    EXPECT_FLOAT_EQ (g[0].f1, (float) (700 * 0.78));
    EXPECT_FLOAT_EQ (g[0].f2End, (float) (1950 * 0.78));
    EXPECT_FLOAT_EQ (g[0].b1, 70.0f);
    EXPECT_FLOAT_EQ (g[1].f2, (float) (1500 * 0.78));
}

TEST (SegmentBuild, levelsAndFlagsByKind)
{
    Builder b;
    // The segments are IY 0, W 1, AA 2, R 3 and Z 4. Voicing is a decibel level turned into a
    // factor as 10^(dB/20), so 6.7 dB is about 2.16.
    const auto g = b.build ("IY1 W AA1 R | Z");
    EXPECT_FLOAT_EQ (g[0].voicing, (float) std::pow (10.0, 6.7 / 20.0));
    EXPECT_TRUE (g[0].nucleus);
    EXPECT_TRUE (g[1].glide);
    EXPECT_FLOAT_EQ (g[1].voicing, (float) std::pow (10.0, 3.0 / 20.0));
    EXPECT_FLOAT_EQ (g[1].b1, 90.0f);
    EXPECT_TRUE (g[3].nucleus); // syllable-final R after a vowel
    EXPECT_FLOAT_EQ (g[3].voicing, 0.7f);
    EXPECT_EQ (g[3].length, 95 * 48);
    EXPECT_FLOAT_EQ (g[4].voicing, 0.6f); // voiced fricative
    EXPECT_FLOAT_EQ (g[4].frication, 1.0f);
    EXPECT_FLOAT_EQ (g[4].band1Freq, 5600.0f);
    EXPECT_FLOAT_EQ (g[4].hissLevel, 0.017f);

    EXPECT_DOUBLE_EQ (Swashels::speech::loudnessDb ("AA"), 0.0);
    EXPECT_DOUBLE_EQ (Swashels::speech::loudnessDb ("OW"), 3.7);
}

TEST (SegmentBuild, stopBeforeApproximantHasShortStrongAspiration)
{
    Builder b;
    // Before an approximant the aspiration shrinks to 25 ms (1200 samples) at level 0.8. The R
    // then splits its 85 × 1.25 = 106.25 ms (5100 samples) into 2295 devoiced and 2805 voiced.
    const auto t = b.build ("T R AA1");
    EXPECT_EQ (t[2].length, 25 * 48);
    EXPECT_FLOAT_EQ (t[2].aspiration, 0.8f);
    EXPECT_FLOAT_EQ (t[2].frication, 0.4f);
    EXPECT_FLOAT_EQ (t[2].band1Freq, 4600.0f);
    EXPECT_EQ (t[3].aspiration, 0.85f); // then a devoiced R, 0.45 of 85 × 1.25 ms
    EXPECT_EQ (t[3].length, 2295);
    EXPECT_EQ (t[4].length, 2805);

    const auto p = b.build ("P L AA1");
    // After P the short aspiration carries no frication, unlike the 0.4 after T.
    EXPECT_FLOAT_EQ (p[2].frication, 0.0f);
}

TEST (SegmentBuild, speedBelowAQuarterCountsAsAQuarter)
{
    Builder b;
    Settings slow, slowest, normal;
    slow.speed = 0.25;
    slowest.speed = 0.1;
    // Speed 0.25 makes every length four times longer, and 0.1 is raised to 0.25, so it gives the
    // same list.
    const auto atQuarter = b.build ("HH AH0 L OW1 | #260 W ER1 L D", 0.0, slow);
    EXPECT_EQ (lengthsOf (b.build ("HH AH0 L OW1 | #260 W ER1 L D", 0.0, slowest)), lengthsOf (atQuarter));
    EXPECT_EQ (atQuarter[0].length, 4 * b.build ("HH AH0 L OW1", 0.0, normal)[0].length);
}

TEST (SegmentBuild, fittingGivesTheVowelsWhatTheConsonantsLeave)
{
    Builder b;
    // Natural: S 4800, AA 7920, T closure 2640, release 384, aspiration 864.
    const auto natural = b.build ("S AA1 T");
    // A 0.5 s target is 24000 samples. The consonants' 4800 + 2640 + 384 + 864 = 8688 leave 15312
    // for the vowel, and the tail stays out of the count. At 0.15 s, 7200 minus the vowel's 1440
    // minimum leaves 5760. S becomes 4800 × 5760 / 8688 → 3182 and the closure 2640 × 5760 / 8688
    // → 1750. At 0.01 s, S rests at its 1920 floor (40 ms) and the closure at 144 (3 ms).
    EXPECT_EQ (lengthsOf (natural), (std::vector<int64_t> { 4800, 7920, 2640, 384, 864, 2880 }));

    // The consonants fit into 0.5 s: only the vowel changes.
    EXPECT_EQ (lengthsOf (b.build ("S AA1 T", 0.5)), (std::vector<int64_t> { 4800, 15312, 2640, 384, 864, 2880 }));

    // Into 0.15 s they shrink by 5760 / 8688 above their floors, the fixed
    // release stays, and the vowel keeps its 30 ms minimum.
    EXPECT_EQ (lengthsOf (b.build ("S AA1 T", 0.15)), (std::vector<int64_t> { 3182, 1440, 1750, 384, 864, 2880 }));

    // Far too short: every consonant at its floor.
    EXPECT_EQ (lengthsOf (b.build ("S AA1 T", 0.01)), (std::vector<int64_t> { 1920, 1440, 144, 384, 864, 2880 }));

    // Without vowels nothing is fitted.
    EXPECT_EQ (lengthsOf (b.build ("S T", 0.01)), lengthsOf (b.build ("S T")));
}

TEST (SegmentBuild, tightenOnsetTakesTheOnsetToItsFloorsAndKeepsTheRelease)
{
    Builder b;
    auto g = b.build ("S P L AY1");
    // S 4800, P closure 3216, release 576, aspiration 1200, devoiced L 2295, L 2805, AY.
    ASSERT_EQ (g.size(), 8u);
    // The segments are S 0, P closure 1, release 2, aspiration 3, devoiced L 4, L 5, AY 6 and the
    // tail 7.
    EXPECT_EQ (g[2].length, 576);

    auto untouched = g;
    // A budget equal to the onset's natural total changes nothing.
    b.voice.tightenOnset (untouched, 4800 + 3216 + 576 + 1200 + 2295 + 2805);
    EXPECT_EQ (lengthsOf (untouched), lengthsOf (g));

    auto tight = g;
    // Budget 0 sends each loose onset segment to its floor: S 45 ms, closure 4 ms, aspiration and
    // devoiced L 20 ms, L 45 ms. The release keeps 576, and the vowel and tail are untouched.
    b.voice.tightenOnset (tight, 0);
    EXPECT_EQ (lengthsOf (tight), (std::vector<int64_t> { 2160, 192, 576, 960, 960, 2160, g[6].length, g[7].length }));

    // Half the room: each loose segment scaled by (budget - fixed) / loose, above its floor.
    auto half = g;
    // Here loose is 14316 and budget is 7734, so the ratio is 7158 / 14316 = 0.5. S becomes 2400,
    // above its 2160 floor, and the closure becomes 1608.
    const int64_t loose = 4800 + 3216 + 1200 + 2295 + 2805;
    const int64_t budget = 576 + loose / 2;
    b.voice.tightenOnset (half, budget);
    EXPECT_EQ (half[0].length, std::max<int64_t> (4800 * (budget - 576) / loose, 2160));
    EXPECT_EQ (half[1].length, 3216 * (budget - 576) / loose);
    EXPECT_EQ (half[2].length, 576);

    auto glide = b.build ("W AA1");
    b.voice.tightenOnset (glide, 0);
    EXPECT_EQ (glide[0].length, 2640); // 55 ms is under the 75 ms floor of a glide

    auto noVowel = b.build ("S T");
    const auto before = lengthsOf (noVowel);
    // With no vowel there is no onset, so the lengths stay as built.
    b.voice.tightenOnset (noVowel, 0);
    EXPECT_EQ (lengthsOf (noVowel), before);
}

TEST (SegmentBuild, tailHoldsTheLastShapeAndPitchWithLevelsAtZero)
{
    Builder b;
    Settings s;
    s.lilt = 0.5;
    const auto g = b.build ("IY1", 0.0, s);
    const auto& tail = g.back();
    // The 60 ms tail copies the last shape, here IY's F2 of 2350, and its final pitch, with every
    // source level at 0.
    EXPECT_EQ (tail.length, 2880);
    EXPECT_FLOAT_EQ (tail.f2, 2350.0f);
    EXPECT_FLOAT_EQ (tail.pitchStart, g[0].pitchEnd);
    EXPECT_FLOAT_EQ (tail.pitchEnd, g[0].pitchEnd);
    EXPECT_EQ (tail.voicing, 0.0f);
    EXPECT_EQ (tail.aspiration, 0.0f);
    EXPECT_EQ (tail.frication, 0.0f);
    EXPECT_FALSE (tail.nucleus);

    // An empty token list still gives the tail alone, with the neutral F1 of 500 and pitch factor
    // 1.
    const auto empty = b.build ("");
    ASSERT_EQ (empty.size(), 1u);
    EXPECT_FLOAT_EQ (empty[0].f1, 500.0f);
    EXPECT_FLOAT_EQ (empty[0].pitchEnd, 1.0f);
}

TEST (SegmentBuild, neverGrowsPastTheVoicesCapacityAndAllocatesNothing)
{
    Voice voice;
    std::vector<Swashels::speech::Token> tokens;
    for (const auto& t : says ("T AA1 S"))
        tokens.push_back (t);
    // Repeats T AA1 S up to 3000 tokens, far more than the segment list can hold.
    while (tokens.size() < 3000)
        tokens.push_back (tokens[tokens.size() % 3]);

    // Counts heap allocations from here on, so the expected 0 means both of the voice's lists
    // already have room for every write.
    testsupport::ScopedAllocationCount allocations;
    voice.build (voice.scratch, tokens.data(), (int64_t) tokens.size(), 20.0, {});
    voice.tightenOnset (voice.scratch, 0);
    voice.build (voice.segments, tokens.data(), 160, 1.0, {});
    EXPECT_EQ (allocations.count(), 0u);
    EXPECT_LE (voice.scratch.size(), (size_t) Voice::segmentCapacity);
    // Output stops short of the capacity instead of growing the vector, and it ends within 8
    // segments of it.
    EXPECT_GE (voice.scratch.size(), (size_t) Voice::segmentCapacity - 8);
    EXPECT_GE (voice.scratch.capacity(), (size_t) Voice::segmentCapacity);
}

TEST (SegmentBuild, badInputStaysFinite)
{
    Builder b;
    Settings s;
    // NaN speed, negative lilt and a negative target must still give non-negative lengths and
    // finite pitch.
    s.speed = std::nan ("");
    s.lilt = -3.0;
    const auto g = b.build ("HH AH0 L OW1", -1.0, s);
    for (const auto& seg : g)
    {
        EXPECT_GE (seg.length, 0);
        EXPECT_TRUE (std::isfinite (seg.pitchStart));
    }
    std::vector<Segment> out;
    out.reserve (Voice::segmentCapacity);
    // Null tokens with a non-zero count are read as nothing and leave only the tail segment.
    b.voice.build (out, nullptr, 5, 0.0, {});
    EXPECT_EQ (out.size(), 1u);
}

TEST (SegmentBuild, wholeSamplesTruncatesButKeepsProductsThatAreWhole)
{
    struct Case
    {
        double x;
        int64_t expected;
    };
    // A product that misses a whole number only through floating-point rounding counts as that
    // number. 863.9999 lies far enough below to truncate to 863, and negative or NaN input gives
    // 0.
    const Case cases[] = {
        { 18.0 / 1000.0 * 48000.0, 864 }, // 863.9999999999999 in floating point
        { 0.018 * 96000.0, 1728 },
        { 863.5, 863 },
        { 863.9999, 863 },
        { 4166.4, 4166 },
        { -0.5, 0 },
        { 0.0, 0 },
        { std::nan (""), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Swashels::speech::wholeSamples (c.x), c.expected) << c.x;
}

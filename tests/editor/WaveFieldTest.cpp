// The wave behind the field against hand-computed numbers: the edge sponge,
// a splash, a pulse, one integration step and the wave going to rest.

#include "editor/widgets/WaveField.h"

#include <gtest/gtest.h>

#include <algorithm>

using SwashelsUI::WaveField;

namespace
{
float at (const std::vector<float>& grid, const WaveField& w, int row, int col)
{
    return grid[(size_t) w.index (row, col)];
}
} // namespace

TEST (WaveField, spongeDampsLeftRightAndTopEdgesButNotTheBottom)
{
    const WaveField w;
    ASSERT_EQ (w.cols, 175);
    ASSERT_EQ (w.rows, 32);

    struct Case { int row, col; float damping; };
    const Case cases[] = {
        { 10, 50, 0.55f },       // interior
        { 31, 50, 0.55f },       // bottom edge reflects
        { 0, 50, 7.55f },        // top edge: 0.55 + 7
        { 2, 50, 2.3f },         // two in: 0.55 + 7 × 0.5²
        { 20, 3, 0.9875f },      // three in from the left: 0.55 + 7 × 0.25²
        { 20, 4, 0.55f },        // four in: no sponge
        { 20, 174, 7.55f },      // right edge
        { 31, 0, 7.55f },        // bottom-left corner belongs to the left edge
    };

    for (const auto& c : cases)
        EXPECT_NEAR (at (w.damping, w, c.row, c.col), c.damping, 1e-6f) << c.row << "," << c.col;
}

TEST (WaveField, splashKicksTheVelocityAroundTheCellsCentre)
{
    WaveField w;
    w.splash (5 * 175 + 10, 2.0); // row 5, column 10: wave centre (10, 10.5)

    EXPECT_TRUE (w.active);
    EXPECT_NEAR (at (w.velocity, w, 10, 10), 1.2905819f, 1e-5f);
    EXPECT_NEAR (at (w.velocity, w, 11, 10), 1.2905819f, 1e-5f);
    EXPECT_NEAR (at (w.velocity, w, 10, 12), -0.1498662f, 1e-5f);
    EXPECT_EQ (at (w.velocity, w, 5, 10), 0.0f);   // outside rows 6..14
    EXPECT_EQ (at (w.velocity, w, 10, 15), 0.0f);  // outside columns 6..14
    EXPECT_TRUE (std::all_of (w.height.begin(), w.height.end(), [] (float h) { return h == 0.0f; }));
}

TEST (WaveField, splashOutsideTheFieldOnlyWakesTheWave)
{
    WaveField w;
    w.splash (-1, 5.0);
    w.splash (175 * 16, 5.0);

    EXPECT_TRUE (w.active);
    EXPECT_TRUE (std::all_of (w.velocity.begin(), w.velocity.end(), [] (float v) { return v == 0.0f; }));
}

TEST (WaveField, pulseAddsARickerRingAroundTheBottomSource)
{
    WaveField w;
    w.pulse (500.0, 1.0); // rows 19..31, columns 47..73

    EXPECT_NEAR (at (w.height, w, 31, 65), 0.98940206f, 1e-6f);
    EXPECT_NEAR (at (w.velocity, w, 31, 65), 2.789593f, 1e-5f);
    EXPECT_NEAR (at (w.height, w, 28, 60), -0.43120775f, 1e-6f);
    EXPECT_NEAR (at (w.velocity, w, 28, 60), 2.0098383f, 1e-5f);
    EXPECT_NEAR (at (w.height, w, 31, 70), -0.0017340354f, 1e-7f);
    EXPECT_EQ (at (w.height, w, 18, 60), 0.0f);  // above the rows reached
    EXPECT_EQ (at (w.height, w, 31, 74), 0.0f);  // right of the columns reached
    EXPECT_FALSE (w.active);                     // the caller wakes the wave
}

TEST (WaveField, oneStepSpreadsAnImpulseToItsNeighbours)
{
    WaveField w;
    w.height[(size_t) w.index (16, 80)] = 1.0f;
    w.step();

    EXPECT_FLOAT_EQ (at (w.velocity, w, 16, 80), -5.5968723f);
    EXPECT_FLOAT_EQ (at (w.height, w, 16, 80), 0.94919276f);
    EXPECT_FLOAT_EQ (at (w.velocity, w, 16, 81), 1.452f);
    EXPECT_FLOAT_EQ (at (w.height, w, 16, 81), 0.0121f);
    EXPECT_FLOAT_EQ (at (w.velocity, w, 15, 80), 1.3464363f);
    EXPECT_FLOAT_EQ (at (w.height, w, 15, 80), 0.0112203024f);
    EXPECT_EQ (at (w.height, w, 16, 82), 0.0f);
    EXPECT_TRUE (w.active);
}

TEST (WaveField, restsAndClearsOnlyWithoutSources)
{
    WaveField quiet;
    quiet.height[(size_t) quiet.index (16, 80)] = 0.001f;
    quiet.active = true;
    quiet.step();
    EXPECT_FALSE (quiet.active);
    EXPECT_EQ (at (quiet.height, quiet, 16, 80), 0.0f);

    WaveField fed;
    fed.height[(size_t) fed.index (16, 80)] = 0.001f;
    fed.sources.push_back ({});
    fed.step();
    EXPECT_FALSE (fed.active);
    EXPECT_GT (at (fed.height, fed, 16, 80), 0.0f);
}

TEST (WaveField, aPulseTravelsOutwardAndDiesDown)
{
    WaveField w;
    w.pulse (700.0, 1.0);
    w.active = true;

    auto peakColumn = [&w] {
        int best = 84;
        for (int c = 84; c < w.cols; ++c)
            if (at (w.height, w, 31, c) > at (w.height, w, 31, best))
                best = c;
        return best;
    };

    const int before = peakColumn();

    for (int i = 0; i < 24; ++i)
        w.step();

    EXPECT_GT (peakColumn(), before); // 0.2 s at 110 units/s: about 22 units further out

    for (int i = 0; i < 120 * 20 && w.active; ++i)
        w.step();

    EXPECT_FALSE (w.active);
    EXPECT_TRUE (std::all_of (w.height.begin(), w.height.end(), [] (float h) { return h == 0.0f; }));
}

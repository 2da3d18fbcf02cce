// The field view painted to images: lit cells at their level's brightness,
// patches that never touch a neighbour, a patched base equal to a fresh one,
// characters the terminal faces lack drawn with ink, bounded caches, steady
// frames that redraw nothing, and a ripple ring moving outward.

#include "ViewTestSupport.h"

#include "core/PluginProcessor.h"
#include "editor/ContentPlayback.h"
#include "editor/type/Type.h"
#include "editor/widgets/FieldView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using SwashelsUI::FieldView;

namespace
{
// With 175 columns to a row, this is row 3, column 80.
constexpr int quietCell = 3 * 175 + 80; // away from the edges and the idle hint

// The brightness a glyph of this level is drawn in (its red channel).
int levelBrightness (int level)
{
    // Level 0 gives 28 and level 15 gives 243. Level 4 works out to about 54, the brightness that
    // later tests use as the line between lit and faded.
    return (int) std::nearbyint (std::pow (level / 15.0, 1.6) * 215.0 + 28.0);
}

class FieldViewPaintTest : public ::testing::Test
{
protected:
    FieldViewPaintTest()
    {
        view = std::make_unique<FieldView> (processor);
        // At a width of 1248 each of the 175 columns is about 7.13 units wide. The ring test
        // relies on this when it places the ring's source.
        view->setBounds (0, 0, 1248, 237);
        view->lastInput = view->clock; // no idle hint
        // The playback is handed *view and declared after it, so it is destroyed first.
        playback = std::make_unique<ContentPlayback> (processor, *view);
    }

    // Reads are handed straight to the playback as due, without going through the processor's
    // readEvents queue.
    void play (const Swashels::ReadEvent& e) { playback->play (e, ContentPlayback::Timing::due); }

    // One frame of animation with the output at this level.
    void advance (double dt, float outputLevel)
    {
        // The output level is set before animate so that this frame's animation sees it.
        processor.outputLevel = outputLevel;
        playback->animate (dt);
    }

    SwashelsProcessor processor;
    std::unique_ptr<FieldView> view;
    std::unique_ptr<ContentPlayback> playback;
};
} // namespace

TEST_F (FieldViewPaintTest, aLitCellShowsItsLevelAndLeavesItsNeighboursAlone)
{
    viewtest::setText (*view, "HM#@");

    // The 0.95 scale checks cell rectangles that do not land on whole pixels.
    for (float scale : { 1.0f, 2.0f, 0.95f })
    {
        SCOPED_TRACE (scale);
        // All levels are cleared so that each scale starts from the same dark baseline snapshot.
        std::fill (view->levels.begin(), view->levels.end(), 0);
        const auto unlit = viewtest::snapshot (*view, scale);
        const auto area = viewtest::cellArea (*view, quietCell, scale);
        // An unlit cell is still drawn at level 0's brightness, about 28, not black.
        EXPECT_NEAR (viewtest::brightestIn (unlit, area), levelBrightness (0), 10);

        for (int level : { 15, 8, 3 })
        {
            SCOPED_TRACE (level);
            // Levels are written directly with no playback. Each pass of the loop overwrites the
            // same cell with the next level.
            view->levels[quietCell] = (uint8_t) level;
            const auto lit = viewtest::snapshot (*view, scale);
            EXPECT_NEAR (viewtest::brightestIn (lit, area), levelBrightness (level), 10);

            // The difference is taken against the cell's own rectangle. It must change some pixels
            // there, and d.outside must stay false: no pixel past the rectangle may change.
            const auto d = viewtest::difference (unlit, lit, area);
            EXPECT_GT (d.pixels, 0);
            EXPECT_FALSE (d.outside);

            // Only one image is kept, the fully lit cell at scale 1.
            if (level == 15 && scale == 1.0f)
                viewtest::keep (lit, "field-lit-cell");
        }

        view->levels[quietCell] = 0;
        // Once the cell is dark again, the whole image (an empty area) must match the unlit one
        // pixel for pixel.
        EXPECT_EQ (viewtest::difference (unlit, viewtest::snapshot (*view, scale), {}).pixels, 0);
    }
}

TEST_F (FieldViewPaintTest, manyLitCellsStillTouchOnlyTheirOwnRectangles)
{
    viewtest::setText (*view, "WWMM##");
    const auto unlit = viewtest::snapshot (*view);

    // Every other cell of row 5 lit: the dark ones between must stay as they were.
    for (int col = 10; col < 160; col += 2)
        view->levels[(size_t) (5 * 175 + col)] = 15;

    const auto lit = viewtest::snapshot (*view);

    // The odd columns between the lit ones are the cells that must be untouched.
    for (int col = 11; col < 160; col += 2)
    {
        const auto area = viewtest::cellArea (*view, 5 * 175 + col, 1.0f);
        EXPECT_EQ (viewtest::difference (unlit.getClippedImage (area), lit.getClippedImage (area), {}).pixels, 0) << col;
    }

    // The lit columns run 10, 12, …, 158, which is (158 − 10) / 2 + 1 = 75 cells. Each is redrawn
    // once.
    EXPECT_EQ (view->counters.cellsRedrawn, 75);
}

TEST_F (FieldViewPaintTest, aSpaceCellAlwaysShowsTheDot)
{
    viewtest::setText (*view, "ab ");
    int space = -1;

    // The search looks for the first space in row 2, cells 350 to 524.
    for (int cell = 2 * 175; cell < 3 * 175 && space < 0; ++cell)
        if (view->field.text->cellChar[(size_t) cell] == U' ')
            space = cell;

    ASSERT_GE (space, 0);
    const auto before = viewtest::snapshot (*view);
    view->levels[(size_t) space] = 15;
    const auto after = viewtest::snapshot (*view);

    // Lighting a space must change nothing at all: its dot looks the same at any level.
    EXPECT_EQ (viewtest::difference (before, after, {}).pixels, 0);
    // The dot's brightest pixel must exceed 0x18 − 4, that is 20.
    EXPECT_GT (viewtest::brightestIn (after, viewtest::cellArea (*view, space, 1.0f)), 0x18 - 4);
}

TEST_F (FieldViewPaintTest, aChangedCharacterPatchesOnlyItsCellAndMatchesAFreshPaint)
{
    viewtest::setText (*view, "HMHM");

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto before = viewtest::snapshot (*view, scale);
        // The rebuild count is noted so the patch can be shown to reuse the existing base.
        const auto rebuilds = view->counters.baseRebuilds;

        view->field.text->cellChar[quietCell] = U'%';
        view->field.text->cellCode[quietCell] = '%';
        view->levels[quietCell + 1] = 12; // a lit neighbour keeps its light
        // Writing the cell arrays directly does not mark the view; dirty makes the next paint look
        // at them.
        view->dirty = true;
        const auto after = viewtest::snapshot (*view, scale);

        EXPECT_EQ (view->counters.baseRebuilds, rebuilds);
        EXPECT_EQ (view->counters.baseCellsPatched, 1);
        // Only the changed cell and its lit neighbour may differ from the snapshot taken before.
        const auto changed = viewtest::cellArea (*view, quietCell, scale).getUnion (viewtest::cellArea (*view, quietCell + 1, scale));
        EXPECT_FALSE (viewtest::difference (before, after, changed).outside);

        // A new view built from the same characters, codes and levels must paint exactly what the
        // patched view shows.
        FieldView fresh (processor);
        fresh.setBounds (view->getBounds());
        fresh.lastInput = fresh.clock;
        fresh.field.text = fresh.field.makeText (view->field.text->chars);
        fresh.field.text->cellChar = view->field.text->cellChar;
        fresh.field.text->cellCode = view->field.text->cellCode;
        fresh.levels = view->levels;
        EXPECT_EQ (viewtest::difference (after, viewtest::snapshot (fresh, scale), {}).pixels, 0);

        // The character goes back to 'H' and the neighbour goes dark, so the next scale takes its
        // before snapshot from this state.
        view->field.text->cellChar[quietCell] = U'H';
        view->levels[quietCell + 1] = 0;
        view->dirty = true;
    }
}

TEST_F (FieldViewPaintTest, charactersTheTerminalFacesLackAreDrawnWithInk)
{
    // Block elements become rectangles; Greek and Cyrillic come from the fallback face.
    const char32_t characters[] = { U'\u2584', U'\u2588', U'\u2592', U'\u2581', U'\u0416', U'\u0436', U'\u03BB', U'\u00E9' };
    std::u32string text (characters, std::size (characters));
    view->field.text = view->field.makeText (text);
    view->dirty = true;

    // Rows 0 to 2 (525 cells) are lit, so every checked cell is drawn at full brightness.
    for (int cell = 0; cell < 3 * 175; ++cell)
        view->levels[(size_t) cell] = 15;

    for (float scale : { 1.0f, 2.0f })
    {
        const auto image = viewtest::snapshot (*view, scale);

        viewtest::keep (image, "field-missing-glyphs-" + juce::String (scale, 0) + "x");

        // The check covers the first 40 cells of row 2.
        for (int cell = 2 * 175; cell < 2 * 175 + 40; ++cell)
        {
            const auto c = view->field.text->cellChar[(size_t) cell];

            if (c == U' ') // the space between repeats of the text
                continue;

            const auto area = viewtest::cellArea (*view, cell, scale);
            const int ink = viewtest::inkIn (image, area, 100);
            // Every non-space cell must ink at least a twelfth of its area. U+2581, the lower
            // one-eighth block, covers less, so it needs only a fourteenth.
            EXPECT_GE (ink, area.getWidth() * area.getHeight() / (c == U'\u2581' ? 14 : 12))
                << "U+" << std::hex << (uint32_t) c << " at scale " << scale;
        }
    }
}

TEST_F (FieldViewPaintTest, glyphAndCellCachesStayBounded)
{
    // The view is asked for 2000 distinct characters, which is more than the cache may hold.
    for (char32_t c = 0x100; c < 0x100 + 2000; ++c)
        view->glyph (c, (int) (c % 16), 8.0f, 15.0f);

    EXPECT_LE (view->glyphCache.size(), FieldView::maxCachedCharacters);

    // A text of 2800 distinct characters, every cell lit.
    std::u32string text;
    // 2800 distinct characters matches the 2800 cells (175 × 16). With every cell lit, one paint
    // meets each of them.
    for (char32_t c = 0x4E00; c < 0x4E00 + 2800; ++c)
        text += c;

    view->field.text = view->field.makeText (text);
    view->dirty = true;
    std::fill (view->levels.begin(), view->levels.end(), 9);
    viewtest::snapshot (*view);

    EXPECT_LE (view->glyphCache.size(), FieldView::maxCachedCharacters);
    EXPECT_LE (view->cellCache.size(), FieldView::maxCachedCharacters);
}

TEST_F (FieldViewPaintTest, steadyFramesRedrawNothingAndBuildNoImages)
{
    viewtest::setText (*view, "the river remembers every stone");

    for (int cell = 0; cell < view->field.cells; cell += 7)
        view->levels[(size_t) cell] = (uint8_t) (cell % 16);

    // The first paint builds whatever images it needs, and the second repaints with nothing
    // changed.
    viewtest::snapshot (*view);
    const auto built = view->counters.imagesBuilt;
    const auto rebuilds = view->counters.baseRebuilds;
    viewtest::snapshot (*view);

    EXPECT_EQ (view->counters.cellsRedrawn, 0);
    EXPECT_EQ (view->counters.imagesBuilt, built);
    EXPECT_EQ (view->counters.baseRebuilds, rebuilds);
}

TEST_F (FieldViewPaintTest, aNewSizeOrFaceRebuildsEverything)
{
    viewtest::snapshot (*view);
    const auto rebuilds = view->counters.baseRebuilds;

    // A new scale alone forces one more base rebuild.
    viewtest::snapshot (*view, 2.0f);
    EXPECT_EQ (view->counters.baseRebuilds, rebuilds + 1);

    // Bumping the type generation stands for a face change. It forces another rebuild, and the
    // view records the generation it built with.
    ++SwashelsUI::type::detail::generation();
    viewtest::snapshot (*view, 2.0f);
    EXPECT_EQ (view->counters.baseRebuilds, rebuilds + 2);
    EXPECT_EQ (view->cacheGeneration, SwashelsUI::type::detail::generation());
}

TEST_F (FieldViewPaintTest, theIdleHintShowsUntilTheFirstReadAndAfterSixQuietSeconds)
{
    viewtest::setText (*view, ".");
    // A last input far in the past, the view's starting value, counts as quiet, so the hint shows.
    view->lastInput = -100.0;
    // The hint area is a strip from y 200 to 227 near the bottom of the 237-high view.
    const auto hintArea = juce::Rectangle<int> (12, 200, 400, 27);
    const int hinted = viewtest::inkIn (viewtest::snapshot (*view), hintArea, 100);
    EXPECT_GT (hinted, 50);

    // A read at cell −1 lights no cell, but it still counts as input and hides the hint.
    play (viewtest::read (1, -1, U' '));
    EXPECT_EQ (viewtest::inkIn (viewtest::snapshot (*view), hintArea, 100), 0);

    // 720 frames at 60 per second is 12 seconds, well past six quiet seconds.
    for (int frame = 0; frame < 60 * 12; ++frame)
        advance (1.0 / 60.0, 0.0);

    EXPECT_TRUE (view->rings.empty());
    // The hint returns with exactly the ink it had before the read.
    EXPECT_EQ (viewtest::inkIn (viewtest::snapshot (*view), hintArea, 100), hinted);
}

TEST_F (FieldViewPaintTest, aRippleRingMovesOutward)
{
    viewtest::setText (*view, "#");
    auto ringRead = viewtest::read (1, -1, U' ');
    ringRead.column = 87;
    ringRead.distance = 160.0;
    ringRead.level = 1.0;
    play (ringRead);

    // Mean distance of the brightly lit cells from the ring's source (bottom
    // centre of column 87), in view units.
    auto litDistance = [this] {
        const auto image = viewtest::snapshot (*view);
        // Column 87's centre is 87.5 × 1248 / 175 = 624, half the width. y 237 is the bottom edge.
        const float sx = 87.5f * 1248.0f / 175.0f;
        const float sy = 237.0f;
        double sum = 0.0;
        int count = 0;

        for (int cell = 0; cell < view->field.cells; ++cell)
        {
            const auto area = viewtest::cellArea (*view, cell, 1.0f);

            // A cell counts as lit when it is brighter than level 4's brightness, about 54.
            if (viewtest::brightestIn (image, area) > levelBrightness (4))
            {
                sum += std::hypot (area.getCentreX() - sx, area.getCentreY() - sy);
                ++count;
            }
        }

        // With no lit cells the mean is 0, which the check on early rejects.
        return count > 0 ? sum / count : 0.0;
    };

    advance (1.0 / 60.0, 0.3);
    const double early = litDistance();
    viewtest::keep (viewtest::snapshot (*view), "field-ring-early");

    // 20 more frames is about a third of a second.
    for (int frame = 0; frame < 20; ++frame)
        advance (1.0 / 60.0, 0.3);

    const double later = litDistance();
    viewtest::keep (viewtest::snapshot (*view), "field-ring-later");

    EXPECT_GT (early, 0.0);
    // Over those frames the mean distance of lit cells from the source must grow by more than 40
    // units.
    EXPECT_GT (later, early + 40.0);
}

TEST_F (FieldViewPaintTest, aPlayedReadLightsItsCellFullyThenItFades)
{
    viewtest::setText (*view, "HM#@");
    auto e = viewtest::read (1, quietCell, U'H', 0, 'H', 60, 60);
    e.column = 80;
    e.distance = 100.0;
    e.level = 1.0;
    e.duration = 0.2;
    play (e);
    advance (0.0, 0.0); // a zero-length frame (the font-change call)

    // A played read puts its cell at the top level, 15, at once.
    EXPECT_EQ (view->levels[quietCell], 15);
    const auto area = viewtest::cellArea (*view, quietCell, 1.0f);
    EXPECT_NEAR (viewtest::brightestIn (viewtest::snapshot (*view), area), levelBrightness (15), 10);

    // Sixty frames is one second, five times the read's 0.2 second duration, so the cell has time
    // to fade below level 4.
    for (int frame = 0; frame < 60; ++frame)
        advance (1.0 / 60.0, 0.0);

    EXPECT_LT (view->levels[quietCell], 4);
    EXPECT_LT (viewtest::brightestIn (viewtest::snapshot (*view), area), levelBrightness (4));
}

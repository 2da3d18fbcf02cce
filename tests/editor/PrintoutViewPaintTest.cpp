// The printout painted to images: the hint when empty, a line with its note
// name in the accent and its glyphs in their kind colours, characters the
// terminal faces lack drawn with ink, and steady printing that builds no new
// glyph images.

#include "ViewTestSupport.h"

#include "editor/type/Colours.h"
#include "editor/widgets/PrintoutView.h"

#include <gtest/gtest.h>

using SwashelsUI::PrintoutView;
using viewtest::read;

namespace
{
// Pixels of an area whose colour lies within a distance of the target.
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour target, int tolerance)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            count += std::abs (c.getRed() - target.getRed()) <= tolerance
                          && std::abs (c.getGreen() - target.getGreen()) <= tolerance
                          && std::abs (c.getBlue() - target.getBlue()) <= tolerance
                       ? 1 : 0;
        }
    }

    return count;
}

struct PrintoutPaintTest : ::testing::Test
{
    PrintoutPaintTest() { printout.setBounds (0, 0, 1248, 80); }

    // Lets the line ease to its full height and its newest glyph slide home.
    void settle (int frames = 60)
    {
        for (int i = 0; i < frames; ++i)
            printout.advance (1.0 / 60.0);
    }

    PrintoutView printout;
    // The glyph area and the columns around it at this width.
    const juce::Rectangle<int> labelArea { 12, 0, 52, 80 };
    const juce::Rectangle<int> glyphArea { 64, 0, 1248 - 64 - 196, 80 };
    const juce::Rectangle<int> detailArea { 1248 - 196 + 12, 0, 184, 80 };
};
} // namespace

TEST_F (PrintoutPaintTest, anEmptyPrintoutShowsItsHint)
{
    const auto image = viewtest::snapshot (printout);
    viewtest::keep (image, "printout-empty");
    EXPECT_GT (pixelsNear (image, { 14, 0, 600, 80 }, SwashelsUI::colours::dim, 40), 100);
}

TEST_F (PrintoutPaintTest, aLineShowsItsNoteNameAndItsGlyphsInKindColours)
{
    for (int i = 0; i < 12; ++i)
        printout.add (read (1, i, U'W', 0, 0x57, 60, 60));

    printout.add (read (1, 12, U'#', 4, 0x23, 60, 60));
    settle();

    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = viewtest::snapshot (printout, scale);
        const auto at = [scale] (juce::Rectangle<int> r) { return (r.toFloat() * scale).getSmallestIntegerContainer(); };

        if (scale == 1.0f)
            viewtest::keep (image, "printout-line");

        EXPECT_GT (pixelsNear (image, at (labelArea), SwashelsUI::colours::accent, 40), 10);                     // "C3"
        EXPECT_GT (pixelsNear (image, at (glyphArea), SwashelsUI::kindColours[0], 40), 40);                      // the W's
        EXPECT_GT (pixelsNear (image, at (glyphArea.withLeft (900)), SwashelsUI::kindColours[4], 40), 5);        // the newest '#'
        EXPECT_GT (pixelsNear (image, at (detailArea), SwashelsUI::colours::mid, 40), 20);                       // '#' 0x23  CHIRP  C3
    }
}

TEST_F (PrintoutPaintTest, charactersTheTerminalFacesLackArePrintedWithInk)
{
    printout.add (read (1, 0, U'\u2588', 2, 0x88, 60, 60));
    settle();
    const auto blockOnly = viewtest::inkIn (viewtest::snapshot (printout), glyphArea, 120);

    printout.add (read (1, 1, U'\u0416', 2, 0x16, 60, 60));
    printout.add (read (1, 2, U'\u03BB', 2, 0xBB, 60, 60));
    settle();
    const auto image = viewtest::snapshot (printout);
    viewtest::keep (image, "printout-missing-glyphs");

    EXPECT_GT (blockOnly, 100);
    EXPECT_GT (viewtest::inkIn (image, glyphArea, 120), blockOnly + 40);

    // The detail names the last character: 'λ' with ink between its quotes.
    EXPECT_EQ (printout.lines[0].detail, juce::String::fromUTF8 ("'\xce\xbb' 0xBB  BLIP  C3"));
    const juce::Rectangle<int> quoted { detailArea.getX(), 0, 28, 80 };
    EXPECT_GT (viewtest::inkIn (image, quoted, 100), 24);
}

TEST_F (PrintoutPaintTest, steadyPrintingBuildsNoNewGlyphImages)
{
    const char32_t text[] = U"the river remembers";

    auto printRound = [&] {
        for (int i = 0; text[i] != 0; ++i)
        {
            printout.add (read (1 + i % 3, i, text[i], i % 8, (int) text[i], 60, 48 + i % 3));
            printout.advance (1.0 / 60.0);
        }

        viewtest::snapshot (printout);
    };

    printRound();
    settle (600); // every line at its full height
    printRound();
    const auto built = printout.glyphImagesBuilt;
    printRound();
    printRound();

    EXPECT_EQ (printout.glyphImagesBuilt, built);
}

TEST_F (PrintoutPaintTest, aSettledPrintoutIsNotDrawnAgain)
{
    const auto empty = viewtest::snapshot (printout);
    const auto drawn = printout.framesDrawn;
    printout.advance (1.0 / 60.0);
    EXPECT_EQ (viewtest::difference (empty, viewtest::snapshot (printout), {}).pixels, 0);
    EXPECT_EQ (printout.framesDrawn, drawn);

    printout.add (read (1, 0, U'a'));
    settle (2000);
    viewtest::snapshot (printout);
    const auto settled = printout.framesDrawn;
    printout.advance (1.0 / 60.0);
    viewtest::snapshot (printout);
    EXPECT_EQ (printout.framesDrawn, settled);

    printout.add (read (1, 1, U'b'));
    printout.advance (1.0 / 60.0);
    viewtest::snapshot (printout);
    EXPECT_EQ (printout.framesDrawn, settled + 1);
}

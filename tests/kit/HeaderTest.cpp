// The header: layout, the About button, help texts and the painted wordmark,
// divider and texts; the wordmark drawings themselves.

#include "FamilyTestSupport.h"

#include "kit/Header.h"
#include "kit/Help.h"
#include "kit/Wordmark.h"

#include <QelBrand.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using qel::family::Header;

// A header named CLATTERMERE with the tagline "Type it. Play it." in the distinct test palette,
// resized by each test.
struct HeaderTest : ::testing::Test
{
    qel::family::Palette palette = familytest::testPalette();
    Header header { palette, "CLATTERMERE", "Type it. Play it.", {} };
};

TEST_F (HeaderTest, placesThePillInTheMiddleAndTheAboutButtonAtTheRight)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> pill, info;
    };
    // Traces: at 1248 by 58, the pill is at (1248 - 400) / 2 = 424, (58 - 34) / 2 = 12, and the
    // button at 1248 - 30 = 1218, (58 - 30) / 2 = 14. At 401 by 35, 1 / 2 truncates to 0. At 300
    // by 20, -100 / 2 = -50 and -14 / 2 = -7.
    const Case cases[] = {
        { 1248, 58, { 424, 12, 400, 34 }, { 1218, 14, 30, 30 } },
        { 401, 35, { 0, 0, 400, 34 }, { 371, 2, 30, 30 } },
        // halves truncate toward zero when the header is smaller than its parts
        { 300, 20, { -50, -7, 400, 34 }, { 270, -5, 30, 30 } },
    };

    for (const auto& c : cases)
    {
        header.setSize (c.w, c.h);
        EXPECT_EQ (header.pill.getBounds(), c.pill) << c.w << "x" << c.h;
        EXPECT_EQ (header.info.getBounds(), c.info) << c.w << "x" << c.h;
    }
}

TEST_F (HeaderTest, givesThePillAndTheAboutButtonTheirHelp)
{
    EXPECT_EQ (header.pill.getProperties()[qel::helpNameProperty].toString(), "Presets");
    // The presets help text must explain the asterisk, which the test matches only by the words "A
    // * means".
    EXPECT_TRUE (header.pill.getProperties()[qel::helpDescriptionProperty].toString().contains ("A * means"));
    EXPECT_EQ (header.info.getProperties()[qel::helpNameProperty].toString(), "About");
    EXPECT_TRUE (header.info.getProperties()[qel::helpDescriptionProperty].toString().isNotEmpty());
    EXPECT_EQ (header.info.getName(), "About");
    EXPECT_TRUE (header.pill.isVisible());
    EXPECT_TRUE (header.info.isVisible());
}

TEST_F (HeaderTest, theAboutButtonCallsOnInfoWhenSet)
{
    header.setSize (1248, 58);

    // Without a handler a click does nothing.
    header.info.triggerClick();
    // With no onInfo set, pumping the queued click must not fail.
    familytest::pumpUntil ([] { return false; }, 5);

    int calls = 0;
    header.onInfo = [&] { ++calls; };
    header.info.triggerClick();
    // Exactly one call, delivered once the click message is pumped.
    EXPECT_TRUE (familytest::pumpUntil ([&] { return calls == 1; }));
}

TEST_F (HeaderTest, theWordmarksInkIsCentredInItsBoxAndInsideIt)
{
    // Several heights check that the wordmark stays vertically centred as the header shrinks to
    // 30, close to the box's 26.
    for (int h : { 58, 40, 30 })
    {
        header.setSize (1248, h);
        const auto image = familytest::snapshot (header);

        // The box: 115.92 by 26 at the left edge, centred vertically.
        const auto boxTop = (h - 26.0f) / 2.0f;
        // Columns 0 to 116 cover the 115.92-wide box rounded up.
        const auto [first, last] = familytest::inkRows (image, palette.text, { 0, 0, 117, h });
        ASSERT_GE (first, 0) << h;
        EXPECT_GE (first, (int) std::floor (boxTop)) << h;
        EXPECT_LE (last, (int) std::ceil (boxTop + 26.0f)) << h;
        // (first + last + 1) / 2 is the centre of the inclusive ink rows. At height 58 the box
        // spans rows 16 to 42, so the centre should be near 29.
        EXPECT_NEAR ((first + last + 1) / 2.0f, h / 2.0f, 1.0f) << h;

        // Nothing of it right of the box's right edge (the divider is further).
        const auto [beyondFirst, beyondLast] = familytest::inkRows (image, palette.text, { 117, 0, 12, h });
        // Columns 117 to 128 must hold no text-coloured ink. The divider starts at 129.92, so it
        // is not in this range.
        EXPECT_EQ (beyondFirst, -1) << h;
    }
}

TEST_F (HeaderTest, theDividerIsTheBrightenedLineColour)
{
    header.setSize (1248, 58);
    const auto image = familytest::snapshot (header, 2.0f);

    // x1 = 115.92 + 14: the divider spans 129.92..130.92, fully covering the
    // physical pixel 260; it is 26 high, centred.
    EXPECT_EQ (image.getPixelAt (260, 58), palette.line.brighter (0.3f));
    // At scale 2 the divider spans logical rows 16 to 42, since (58 - 26) / 2 = 16. Physical row
    // 33 lies just inside its top.
    EXPECT_EQ (image.getPixelAt (260, 2 * 16 + 1), palette.line.brighter (0.3f));
    // Physical rows 30 and 85 are just above and just below the divider, and must stay
    // transparent.
    EXPECT_EQ (image.getPixelAt (260, 2 * 16 - 2).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (260, 2 * 42 + 1).getAlpha(), 0);
}

TEST_F (HeaderTest, drawsTheNameAndTheTaglineRightOfTheDivider)
{
    header.setSize (1248, 58);
    const auto image = familytest::snapshot (header);

    // Name in the text colour in (146, 13, 240, 20); tagline in the accent in (146, 33, 240, 12).
    const auto name = familytest::inkRows (image, palette.text, { 146, 0, 240, 33 });
    // The tagline is searched over the full height, because only the tagline is drawn in the
    // accent colour.
    const auto tagline = familytest::inkRows (image, palette.accent, { 146, 0, 240, 58 });
    ASSERT_GE (name.first, 0);
    ASSERT_GE (tagline.first, 0);
    EXPECT_GE (name.first, 13);
    EXPECT_LE (name.second, 33);
    // The name must lie in rows 13 to 33 and the tagline in rows 33 to 45, so the two never
    // overlap.
    EXPECT_GE (tagline.first, 33);
    EXPECT_LE (tagline.second, 45);
}

//==============================================================================
juce::Image drawn (const juce::Drawable* plain, const juce::Drawable* block, juce::Rectangle<float> area)
{
    // A cleared ARGB image, so every pixel the wordmark leaves untouched has alpha 0.
    juce::Image image (juce::Image::ARGB, 140, 40, true);
    juce::Graphics g (image);
    // Draws in white, whatever the drawings' own fill is, so ink shows as white pixels.
    qel::family::detail::drawWordmark (g, area, juce::Colours::white, plain, block);
    return image;
}

bool blank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

// A drawable whose bounds are exactly r, filled black like the embedded drawings.
std::unique_ptr<juce::Drawable> box (juce::Rectangle<float> r)
{
    auto d = std::make_unique<juce::DrawablePath>();
    juce::Path p;
    p.addRectangle (r);
    d->setPath (p);
    d->setFill (juce::Colours::black);
    return d;
}

TEST (Wordmark, drawsNothingWhenADrawingCannotBeUsed)
{
    const auto plain = box ({ 0, 0, 100, 26 });
    const auto block = box ({ 0, 18.72f, 100, 26 });
    // Degenerate drawings: one of zero height, and one with no extent at all.
    const auto flat = box ({ 0, 0, 100, 0 });
    const auto dot = box ({ 0, 0, 0, 0 });
    const juce::Rectangle<float> area (0, 4, 116, 26);
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    // The valid pair must draw something, so each blank result below comes from the bad input
    // alone.
    ASSERT_FALSE (blank (drawn (plain.get(), block.get(), area)));

    struct Case
    {
        const char* what;
        const juce::Drawable *plain, *block;
        juce::Rectangle<float> area;
    };
    // Each case spoils one input: a missing drawing, an unusable extent, or an area height that
    // gives an infinite, NaN or zero scale.
    const Case cases[] = {
        { "no plain drawing", nullptr, block.get(), area },
        { "no block drawing", plain.get(), nullptr, area },
        { "plain drawing of zero height", flat.get(), block.get(), area },
        { "empty block drawing", plain.get(), dot.get(), area },
        { "infinite scale", plain.get(), block.get(), { 0, 4, 116, inf } },
        { "scale not a number", plain.get(), block.get(), { 0, 4, 116, nan } },
        { "zero height", plain.get(), block.get(), { 0, 4, 116, 0 } },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (blank (drawn (c.plain, c.block, c.area))) << c.what;
}

TEST (Wordmark, theBlockDrawingIsPlacedAgainstThePlainOnesHeight)
{
    // A block shape 18.72 units below a plain shape of height 26 fills the same
    // 0.834 share of the area, centred, from the area's left edge.
    const auto plain = box ({ 5, 2, 100, 26 });
    // The block shape is 18.72 below the plain one (2 + 18.72 = 20.72), with a different x of 3.
    const auto block = box ({ 3, 20.72f, 100, 26 });
    const auto image = drawn (plain.get(), block.get(), { 10, 4, 116, 26 });

    const auto [first, last] = familytest::inkRows (image, juce::Colours::white, { 0, 0, 140, 40 }, 10);
    // The area's centre is 4 + 13 = 17, and the ink is 26 × 0.8343589 ≈ 21.7 high. The rows are
    // therefore expected near 6.15 and 27.85.
    EXPECT_NEAR (first, 4 + 13 - 26 * 0.8343589 / 2, 1.0);
    EXPECT_NEAR (last + 1, 4 + 13 + 26 * 0.8343589 / 2, 1.0);
    // The ink starts at the area's left edge of 10: column 9 is empty and column 11 is fully
    // white.
    EXPECT_EQ (image.getPixelAt (9, 17).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (11, 17), juce::Colours::white);
}

TEST (Wordmark, theEmbeddedDrawingsArePureBlackInOneCoordinateSystem)
{
    struct Resource
    {
        const char* data;
        int size;
    };
    const Resource resources[] = { { QelBrand::_Tamvorowordmark_svg, QelBrand::_Tamvorowordmark_svgSize },
                                   { QelBrand::_Tamvoroblockwordmark_svg, QelBrand::_Tamvoroblockwordmark_svgSize } };

    juce::Rectangle<float> bounds[2];

    for (int i = 0; i < 2; ++i)
    {
        // Each resource is parsed as UTF-8 XML of the given byte size, with svg as the root tag.
        const auto xml = juce::parseXML (juce::String::fromUTF8 (resources[i].data, resources[i].size));
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getTagName(), "svg");

        int paths = 0;
        for (auto* path : xml->getChildWithTagNameIterator ("path"))
        {
            // Every path must be filled exactly #000000, and there must be at least one path.
            EXPECT_EQ (path->getStringAttribute ("fill"), "#000000");
            ++paths;
        }
        EXPECT_GT (paths, 0);

        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
        // The bounds from JUCE's SVG import are compared across the two drawings below.
        bounds[i] = drawable->getDrawableBounds();
    }

    // The plain ink is about 4.46 : 1 (the header's 115.92 by 26 box); the
    // block shapes sit 18.72 units below the plain ones, of the same extent.
    EXPECT_NEAR (bounds[0].getWidth() / bounds[0].getHeight(), 115.92296 / 26.0, 0.01);
    // Same x, width and height as the plain drawing, shifted down by 18.72. This is the offset the
    // block test above relies on.
    EXPECT_NEAR (bounds[1].getY() - bounds[0].getY(), 18.72, 1e-3);
    EXPECT_NEAR (bounds[1].getX(), bounds[0].getX(), 1e-3);
    EXPECT_NEAR (bounds[1].getHeight(), bounds[0].getHeight(), 1e-3);
    EXPECT_NEAR (bounds[1].getWidth(), bounds[0].getWidth(), 1e-3);
}

} // namespace

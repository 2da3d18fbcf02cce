// The footer: layout, the strip's colours, the size button's click and paint.

#include "FamilyTestSupport.h"

#include "kit/Footer.h"
#include "kit/Help.h"

#include <gtest/gtest.h>

namespace
{
using qel::family::Footer;

struct FooterTest : ::testing::Test
{
    qel::family::Palette palette = familytest::testPalette();
    juce::Component root;
    Footer footer { root, palette };
};

TEST_F (FooterTest, putsTheSizeButtonAtTheRightAndTheStripLeftOfIt)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> button, strip;
    };
    const Case cases[] = {
        { 300, 40, { 216, 8, 84, 24 }, { 0, 0, 206, 40 } },
        { 94, 24, { 10, 0, 84, 24 }, { 0, 0, 0, 24 } },
        // narrower than the button: it keeps its width, centred on the footer
        { 60, 40, { -12, 8, 84, 24 }, { 0, 0, 0, 40 } },
    };

    for (const auto& c : cases)
    {
        footer.setSize (c.w, c.h);
        EXPECT_EQ (footer.sizeButton.getBounds(), c.button) << c.w;
        EXPECT_EQ (footer.strip.getBounds(), c.strip) << c.w;
    }
}

TEST_F (FooterTest, theStripTakesThePalettesColours)
{
    EXPECT_EQ (footer.strip.nameColour, palette.text);
    EXPECT_EQ (footer.strip.textColour, palette.textDim);
    EXPECT_EQ (footer.strip.dividerColour, palette.line);
    EXPECT_EQ (footer.strip.glyphColour, palette.text);
    EXPECT_EQ (footer.strip.root, &root);
    EXPECT_TRUE (footer.strip.isVisible());
}

TEST_F (FooterTest, theSizeButtonHasItsNameHelpAndStartsAt100)
{
    EXPECT_EQ (footer.sizeButton.getName(), "Size");
    EXPECT_EQ (footer.sizeButton.percent, 100);
    EXPECT_EQ (footer.sizeButton.getProperties()[qel::helpNameProperty].toString(), "Window Size");
    EXPECT_EQ (footer.sizeButton.getProperties()[qel::helpDescriptionProperty].toString(),
               "Choose a size for the window. You can also drag its bottom-right corner.");
}

TEST_F (FooterTest, aClickOnTheSizeButtonCallsOnSizeWithTheButton)
{
    footer.setSize (300, 40);

    footer.sizeButton.triggerClick(); // no handler: nothing happens
    familytest::pumpUntil ([] { return false; }, 5);

    juce::Component* anchor = nullptr;
    footer.onSize = [&] (juce::Component& c) { anchor = &c; };
    footer.sizeButton.triggerClick();
    EXPECT_TRUE (familytest::pumpUntil ([&] { return anchor != nullptr; }));
    EXPECT_EQ (anchor, &footer.sizeButton);
}

TEST_F (FooterTest, theSizeButtonIsDimUntilHighlighted)
{
    auto& button = footer.sizeButton;
    button.setBounds (0, 0, 84, 24);
    button.percent = 85;

    const juce::Rectangle<int> label (20, 0, 64, 48), digits (84, 0, 84, 48); // at scale 2

    auto image = familytest::snapshot (button, 2.0f);
    EXPECT_EQ (image.getPixelAt (4, 24).getAlpha(), 0); // no fill
    int maxAlpha = 0;
    for (int y = label.getY(); y < label.getBottom(); ++y)
        for (int x = label.getX(); x < label.getRight(); ++x)
            maxAlpha = juce::jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
    EXPECT_GT (maxAlpha, 0x80);
    EXPECT_LE (maxAlpha, 0xbf);
    EXPECT_GE (familytest::inkRows (image, palette.textDim, digits).first, 0);

    button.setState (juce::Button::buttonOver);
    image = familytest::snapshot (button, 2.0f);
    EXPECT_EQ (image.getPixelAt (4, 24), palette.fillHover);
    bool fullStrength = false;
    for (int y = label.getY(); y < label.getBottom() && ! fullStrength; ++y)
        for (int x = label.getX(); x < label.getRight() && ! fullStrength; ++x)
            fullStrength = image.getPixelAt (x, y) == palette.text;
    EXPECT_TRUE (fullStrength);
}

} // namespace

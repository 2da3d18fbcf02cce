// The footer: layout, the strip's colours, the size button's click and paint.

#include "FamilyTestSupport.h"

#include "kit/Footer.h"
#include "kit/Help.h"
#include "kit/ScaledEditor.h"

#include <gtest/gtest.h>

namespace
{
using qel::family::Footer;

// The footer is built on root, and the strip test checks that strip.root points back to it.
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
    // Traces: at 300 by 40, the button sits at 300 - 84 = 216 and y = (40 - 24) / 2 = 8, and the
    // strip is 216 - 10 = 206 wide. At 94 wide the strip gets 94 - 84 - 10 = 0. At 60 wide the
    // button is centred at (60 - 84) / 2 = -12 and the strip stays at 0.
    const Case cases[] = {
        { 300, 40, { 216, 8, 84, 24 }, { 0, 0, 206, 40 } },
        { 94, 24, { 10, 0, 84, 24 }, { 0, 0, 0, 24 } },
        // narrower than the button: it keeps its width, centred on the footer
        { 60, 40, { -12, 8, 84, 24 }, { 0, 0, 0, 40 } },
    };

    for (const auto& c : cases)
    {
        // One footer is resized through all cases, so its layout must depend only on the current
        // size.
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
    // Button::triggerClick delivers the click by a posted message, so the queue is pumped before
    // and after installing the handler.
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

    // Physical pixels at scale 2: the label covers logical x 10 to 42 and the digits logical x 42
    // to 84.
    const juce::Rectangle<int> label (20, 0, 64, 48), digits (84, 0, 84, 48); // at scale 2

    auto image = familytest::snapshot (button, 2.0f);
    // Physical (4, 24) is logical (2, 12), inside the button but left of the label, so it shows
    // the fill or its absence.
    EXPECT_EQ (image.getPixelAt (4, 24).getAlpha(), 0); // no fill
    int maxAlpha = 0;
    for (int y = label.getY(); y < label.getBottom(); ++y)
        for (int x = label.getX(); x < label.getRight(); ++x)
            maxAlpha = juce::jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
    // Undimmed, the label's strongest pixel stays between 0x81 and 0xbf alpha, so it is drawn only
    // partly opaque.
    EXPECT_GT (maxAlpha, 0x80);
    EXPECT_LE (maxAlpha, 0xbf);
    EXPECT_GE (familytest::inkRows (image, palette.textDim, digits).first, 0);

    button.setState (juce::Button::buttonOver);
    image = familytest::snapshot (button, 2.0f);
    // Highlighting fills the button with fillHover and draws the label with at least one pixel in
    // the exact text colour.
    EXPECT_EQ (image.getPixelAt (4, 24), palette.fillHover);
    bool fullStrength = false;
    for (int y = label.getY(); y < label.getBottom() && ! fullStrength; ++y)
        for (int x = label.getX(); x < label.getRight() && ! fullStrength; ++x)
            fullStrength = image.getPixelAt (x, y) == palette.text;
    EXPECT_TRUE (fullStrength);
}

//==============================================================================
// The footer inside the content of a scaled editor, its size button asking the
// editor for its zoom menu, as an editor built on the kit wires it. Each editor
// has a window name of its own, so no zoom saved by an earlier run is found.
struct ContentHolder
{
    // ContentHolder is listed first among the bases, so designContent exists and is sized 1280 by
    // 816 before ScaledEditor's constructor receives it.
    ContentHolder() { designContent.setSize (1280, 816); }
    juce::Component designContent;
};

struct ZoomingEditor : private ContentHolder, public qel::ScaledEditor
{
    explicit ZoomingEditor (juce::AudioProcessor& processor, const qel::family::Palette& palette)
        : ScaledEditor (processor, designContent, "Footer test window " + juce::Uuid().toString(), 1.0),
          footer (designContent, palette)
    {
        designContent.addAndMakeVisible (footer);
        // The footer fills the bottom 40 pixels of the 816-high design content.
        footer.setBounds (0, 776, 1280, 40);
        // The real menu needs a display; the test keeps the menu it would show.
        footer.onSize = [this] (juce::Component& anchor)
        {
            // Stores the menu that would be shown instead of opening a popup.
            shownMenu = buildSizeMenu();
            anchoredTo = &anchor;
        };
    }

    qel::family::Footer footer;
    juce::PopupMenu shownMenu;
    juce::Component* anchoredTo = nullptr;
};

TEST (FooterSizeMenu, aPercentageChosenFromTheSizeButtonsMenuZoomsTheEditor)
{
    familytest::PlainProcessor processor;
    const auto palette = familytest::testPalette();
    ZoomingEditor editor (processor, palette);
    ASSERT_DOUBLE_EQ (editor.zoom(), 1.0);

    editor.footer.sizeButton.triggerClick();
    ASSERT_TRUE (familytest::pumpUntil ([&] { return editor.anchoredTo != nullptr; }));
    EXPECT_EQ (editor.anchoredTo, &editor.footer.sizeButton);

    juce::StringArray texts;
    int choice = 0;
    for (juce::PopupMenu::MenuItemIterator it (editor.shownMenu); it.next();)
    {
        auto& item = it.getItem();
        texts.add (item.text + (item.isTicked ? " (ticked)" : ""));
        if (item.text == "150%")
            choice = item.itemID;
    }
    // The eight choices in order, with 100% ticked because the editor started at zoom 1.0.
    EXPECT_EQ (texts.joinIntoString (", "), "75%, 85%, 100% (ticked), 115%, 125%, 150%, 175%, 200%");

    ASSERT_NE (choice, 0);
    // Choosing the 150% item's id scales the design size: 1280 × 1.5 = 1920 and 816 × 1.5 = 1224.
    editor.applySizeChoice (choice);
    EXPECT_DOUBLE_EQ (editor.zoom(), 1.5);
    EXPECT_EQ (editor.getWidth(), 1920);
    EXPECT_EQ (editor.getHeight(), 1224);
}

} // namespace

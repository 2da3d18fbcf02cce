// The About panel: card geometry, the tips band, closing by Esc and by clicks
// outside the card, the review link, and opening and closing by an owner.

#include "FamilyTestSupport.h"

#include "kit/AboutPanel.h"
#include "kit/Fonts.h"
#include "kit/Header.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using qel::family::AboutPanel;

AboutPanel::Info sampleInfo()
{
    return { "CLATTERMERE", "Type it. Play it.", "1.1.1", {},
             "Pronouncing dictionary and fonts under their own licences, in NOTICES.txt delivered with the app.",
             "https://example.com/plugins/clattermere/?review=1#reviews" };
}

struct AboutPanelTest : ::testing::Test
{
    qel::family::Palette palette = familytest::testPalette();
    AboutPanel panel { palette, sampleInfo() };
    int closes = 0;
    juce::StringArray opened;

    AboutPanelTest()
    {
        panel.setSize (1280, 816);
        panel.onClose = [this] { ++closes; };
        panel.openLink = [this] (const juce::String& address) { opened.add (address); };
    }

    void clickAt (float x, float y) { panel.mouseUp (familytest::mouseAt (panel, { x, y })); }
};

TEST_F (AboutPanelTest, theCardIsCentredWithItsContentInset)
{
    EXPECT_EQ (panel.card(), juce::Rectangle<float> (380, 238, 520, 340));
    EXPECT_EQ (panel.contentArea(), juce::Rectangle<float> (412, 266, 456, 284));

    // The link sits in the content area's bottom-right corner.
    const auto link = panel.reviewLink();
    EXPECT_FLOAT_EQ (link.getRight(), 868.0f);
    EXPECT_FLOAT_EQ (link.getBottom(), 550.0f);
    EXPECT_FLOAT_EQ (link.getHeight(), 16.0f);
    EXPECT_GT (link.getWidth(), 100.0f);

    // The card follows the panel's size; it may reach beyond a small panel.
    panel.setSize (400, 300);
    EXPECT_EQ (panel.card(), juce::Rectangle<float> (-60, -20, 520, 340));
}

TEST (AboutPanelTips, tipsHeightIsTheLaidOutTipsPlus18AndAtLeast110)
{
    const auto palette = familytest::testPalette();
    // The tips are laid out from a first baseline at 0: n lines reach down to
    // (n - 1) line heights plus the descent.
    const auto font = qel::fonts::sans (12.5f, qel::fonts::regular);
    const auto bottom = [&] (int n) { return (float) (n - 1) * font.getHeight() + font.getDescent(); };

    struct Case
    {
        int lines;
        float height;
    };
    const Case cases[] = {
        { 0, 0.0f },                                         // no tips: no band of their own
        { 1, 110.0f },                                       // short tips: the least band
        { 10, std::ceil (bottom (10)) + 18.0f },
        { 20, std::ceil (bottom (20)) + 18.0f },
    };

    for (const auto& c : cases)
    {
        auto info = sampleInfo();
        juce::StringArray lines;
        for (int i = 0; i < c.lines; ++i)
            lines.add ("Tip number " + juce::String (i + 1));
        info.tips = lines.joinIntoString ("\n");

        AboutPanel panel (palette, info);
        panel.setSize (1280, 816);
        EXPECT_FLOAT_EQ (panel.tipsHeight(), c.height) << c.lines;
        EXPECT_FLOAT_EQ (panel.card().getHeight(), 230.0f + (c.lines == 0 ? 110.0f : c.height)) << c.lines;
    }
}

TEST_F (AboutPanelTest, clicksOnTheCardNeverCloseItClicksOutsideDo)
{
    for (auto p : { juce::Point<float> (380, 238), { 640, 408 }, { 899.9f, 577.9f }, { 420, 280 } })
        clickAt (p.x, p.y);
    EXPECT_EQ (closes, 0);

    for (auto p : { juce::Point<float> (900, 400), { 640, 578 }, { 379.9f, 400 }, { 10, 10 } })
        clickAt (p.x, p.y);
    EXPECT_EQ (closes, 4);
    EXPECT_TRUE (opened.isEmpty());

    panel.onClose = nullptr;
    clickAt (10, 10); // nothing to call
}

TEST_F (AboutPanelTest, theLinkOpensTheReviewAddressAndLeavesThePanelOpen)
{
    const auto centre = panel.reviewLink().getCentre();
    clickAt (centre.x, centre.y);
    EXPECT_EQ (opened, juce::StringArray { sampleInfo().reviewUrl });
    EXPECT_EQ (closes, 0);
}

TEST_F (AboutPanelTest, withoutAnAddressTheLinksPlaceIsPartOfTheCard)
{
    auto info = sampleInfo();
    info.reviewUrl = {};
    AboutPanel plain (palette, info);
    plain.setSize (1280, 816);
    plain.onClose = [this] { ++closes; };
    plain.openLink = [this] (const juce::String& a) { opened.add (a); };

    const auto centre = plain.reviewLink().getCentre();
    plain.mouseMove (familytest::mouseAt (plain, centre));
    plain.mouseUp (familytest::mouseAt (plain, centre));
    EXPECT_FALSE (plain.isLinkHovered());
    EXPECT_TRUE (opened.isEmpty());
    EXPECT_EQ (closes, 0);
}

TEST_F (AboutPanelTest, escapeClosesOnlyWithoutModifiersAndOnlyWithAHandler)
{
    using juce::KeyPress;
    using juce::ModifierKeys;

    struct Case
    {
        KeyPress key;
        bool consumed;
    };
    const Case cases[] = {
        { KeyPress (KeyPress::escapeKey), true },
        { KeyPress (KeyPress::escapeKey, ModifierKeys::shiftModifier, 0), false },
        { KeyPress (KeyPress::escapeKey, ModifierKeys::ctrlModifier, 0), false },
        { KeyPress (KeyPress::escapeKey, ModifierKeys::altModifier, 0), false },
        { KeyPress (KeyPress::returnKey), false },
        { KeyPress ('x'), false },
    };

    for (const auto& c : cases)
    {
        closes = 0;
        EXPECT_EQ (panel.keyPressed (c.key), c.consumed) << c.key.getTextDescription();
        EXPECT_EQ (closes, c.consumed ? 1 : 0) << c.key.getTextDescription();
    }

    panel.onClose = nullptr;
    EXPECT_FALSE (panel.keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_TRUE (panel.getWantsKeyboardFocus());
}

TEST_F (AboutPanelTest, hoveringTheLinkShowsTheHandUntilTheMouseLeaves)
{
    const auto link = panel.reviewLink();
    panel.mouseMove (familytest::mouseAt (panel, link.getCentre()));
    EXPECT_TRUE (panel.isLinkHovered());
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The link's right and bottom edges are outside it.
    panel.mouseMove (familytest::mouseAt (panel, { link.getRight(), link.getCentreY() }));
    EXPECT_FALSE (panel.isLinkHovered());
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    panel.mouseMove (familytest::mouseAt (panel, link.getTopLeft()));
    EXPECT_TRUE (panel.isLinkHovered());
    panel.mouseExit (familytest::mouseAt (panel, { 0, 0 }));
    EXPECT_FALSE (panel.isLinkHovered());
    EXPECT_EQ (panel.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

TEST_F (AboutPanelTest, paintsTheDimmingOutlineAndLinkInExactColours)
{
    auto image = familytest::snapshot (panel);
    EXPECT_EQ (image.getPixelAt (10, 10), juce::Colours::black.withAlpha ((juce::uint8) 0x8c));
    EXPECT_EQ (image.getPixelAt (380, 408), palette.line.brighter (0.2f)); // the outline's left side
    EXPECT_EQ (image.getPixelAt (899, 408), palette.line.brighter (0.2f)); // and its right side

    // While hovered the link is underlined 7 px below its middle in the brightened accent.
    const auto link = panel.reviewLink();
    const auto underlineY = (int) (link.getY() + link.getHeight() / 2 + 7);
    EXPECT_NE (image.getPixelAt ((int) link.getCentreX(), underlineY), palette.accent.brighter (0.25f));
    panel.mouseMove (familytest::mouseAt (panel, link.getCentre()));
    image = familytest::snapshot (panel);
    EXPECT_EQ (image.getPixelAt ((int) link.getCentreX(), underlineY), palette.accent.brighter (0.25f));
}

TEST_F (AboutPanelTest, theWordmarkIsCentredInItsRow)
{
    const auto image = familytest::snapshot (panel);
    // The first row of the content area: (412, 266, 84, 20).
    const auto [first, last] = familytest::inkRows (image, palette.text, { 412, 250, 84, 40 });
    ASSERT_GE (first, 0);
    EXPECT_GE (first, 266);
    EXPECT_LE (last, 285);
    EXPECT_NEAR ((first + last + 1) / 2.0f, 276.0f, 1.0f);
}

//==============================================================================
// An owner that opens the card from the header's About button and closes it by
// an asynchronous call that deletes it only while the owner still exists.
struct Owner : juce::Component
{
    explicit Owner (const qel::family::Palette& p) : palette (p)
    {
        header.onInfo = [this] { open(); };
        addAndMakeVisible (header);
        setSize (1280, 816);
        header.setBounds (16, 0, 1248, 58);
    }

    void open()
    {
        about = std::make_unique<AboutPanel> (palette, sampleInfo());
        about->openLink = [] (const juce::String&) {};
        about->onClose = [safe = juce::Component::SafePointer<Owner> (this)]
        {
            juce::MessageManager::callAsync ([safe]
            {
                if (safe != nullptr)
                    safe->about.reset();
            });
        };
        about->setBounds (getLocalBounds());
        addAndMakeVisible (*about);
    }

    const qel::family::Palette& palette;
    qel::family::Header header { palette, "CLATTERMERE", "Type it. Play it.", {} };
    std::unique_ptr<AboutPanel> about;
};

TEST (AboutPanelOwner, opensFromTheAboutButtonAndClosesAsynchronously)
{
    const auto palette = familytest::testPalette();
    Owner owner (palette);

    owner.header.info.triggerClick();
    ASSERT_TRUE (familytest::pumpUntil ([&] { return owner.about != nullptr; }));

    // Esc asks for the close; the card survives its own handler and goes on the next message.
    EXPECT_TRUE (owner.about->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_NE (owner.about, nullptr);
    EXPECT_TRUE (familytest::pumpUntil ([&] { return owner.about == nullptr; }));

    // A click outside the card closes a new one the same way.
    owner.open();
    owner.about->mouseUp (familytest::mouseAt (*owner.about, { 5, 5 }));
    EXPECT_TRUE (familytest::pumpUntil ([&] { return owner.about == nullptr; }));
}

TEST (AboutPanelOwner, aCloseArrivingAfterTheOwnerIsGoneDoesNothing)
{
    const auto palette = familytest::testPalette();
    auto owner = std::make_unique<Owner> (palette);
    owner->open();
    owner->about->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    owner.reset();
    familytest::pumpUntil ([] { return false; }, 5);
    SUCCEED();
}

} // namespace

// The help strip: finding the control with help under a point, what the strip
// shows for it, and what it paints, with help switched on and off.

#include "kit/Colours.h"
#include "kit/Help.h"
#include "kit/InfoStrip.h"
#include "kit/Settings.h"

#include "KitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A control whose hitTest refuses every point, so the help search has to look past it to whatever
// lies underneath.
struct RejectsClicks : juce::Component
{
    bool hitTest (int, int) override { return false; }
};

// A root holding the situations the search must get right.
struct Controls : juce::Component
{
    // Coverage in root coordinates: overlay spans (90,0)-(190,100) over covered; insideOverlay
    // ends up at (150,60)-(170,80); panelChild at (210,20)-(230,40); rejects spans
    // (0,90)-(100,190) over underRejecting; hidden lies exactly over underHidden.
    juce::Component plain, covered, overlay, insideOverlay, panel, panelChild, rejecting, underRejecting, hidden, underHidden;
    RejectsClicks rejects;

    Controls()
    {
        // The root gets help too, so the search can be shown never to return the root itself.
        qel::setHelp (*this, "Root", "never shown");
        // Later children sit on top, so overlay is above covered and hidden is above underHidden.
        // rejects is added last and is the topmost of all.
        for (auto* c : { &plain, &covered, &overlay, &panel, &underRejecting, &underHidden, &hidden })
            addAndMakeVisible (c);
        panel.addAndMakeVisible (panelChild);
        overlay.addAndMakeVisible (insideOverlay);
        addAndMakeVisible (rejects);
        // hidden is made invisible only after it is added, so it still sits in the child list and
        // the search must skip it.
        hidden.setVisible (false);

        plain.setBounds (10, 10, 50, 50);
        covered.setBounds (100, 10, 50, 50);
        overlay.setBounds (90, 0, 100, 100);
        // Neither the overlay nor its children take clicks, yet insideOverlay is still expected at
        // (160,70). The search therefore does not go by this flag.
        overlay.setInterceptsMouseClicks (false, false);
        insideOverlay.setBounds (60, 60, 20, 20);
        panel.setBounds (200, 10, 100, 100);
        panelChild.setBounds (10, 10, 20, 20);
        underRejecting.setBounds (10, 100, 50, 50);
        rejects.setBounds (0, 90, 100, 100);
        underHidden.setBounds (100, 100, 50, 50);
        hidden.setBounds (100, 100, 50, 50);

        qel::setHelp (plain, "Plain", "A plain control.");
        qel::setHelp (covered, "Covered", "Under a layer that ignores clicks.");
        qel::setHelp (insideOverlay, "Inside", "Inside a layer that ignores clicks.");
        qel::setHelp (panel, "Panel", "Explains its children.");
        qel::setHelp (rejects, "Rejects", "Its hitTest says no.");
        qel::setHelp (underRejecting, "Under", "Below the rejecting one.");
        qel::setHelp (hidden, "Hidden", "Not visible.");
        qel::setHelp (underHidden, "Shown", "Below a hidden one.");
        // 400 by 200, so (380,180) lies on the root alone.
        setSize (400, 200);
    }
};

juce::Image snapshot (juce::Component& c)
{
    // Snapshots are taken at scale 1, so image pixels line up with component coordinates.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// True when any pixel in area has nonzero alpha. The area must lie inside the image.
bool anyInk (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;

    return false;
}

class InfoStripTest : public ::testing::Test
{
protected:
    // Help starts on in each case, since a missing settings file counts as on.
    void SetUp() override { qel::settings::fileFor ("Settings").deleteFile(); }
};
} // namespace

TEST_F (InfoStripTest, FindsTheControlWithHelpUnderAPoint)
{
    Controls root;

    const struct
    {
        juce::Point<int> at;
        juce::Component* expected;
    } cases[] {
        { { 20, 20 }, &root.plain },
        { { 120, 20 }, &root.covered },         // through a layer that ignores clicks
        { { 160, 70 }, &root.insideOverlay },   // inside a layer that ignores clicks
        { { 215, 25 }, &root.panel },           // a child without help: its parent explains it
        { { 250, 80 }, &root.panel },
        { { 20, 120 }, &root.underRejecting },  // a hitTest that says no is passed by
        { { 120, 120 }, &root.underHidden },    // hidden components are skipped
        { { 380, 180 }, nullptr },              // the root's own help never counts
        { { 95, 95 }, nullptr },                // only the rejecting one (and the overlay) there
    };

    for (const auto& c : cases)
        EXPECT_EQ (qel::InfoStrip::helpAt (root, c.at), c.expected) << c.at.toString();
}

TEST_F (InfoStripTest, LaysOutButtonAndTextArea)
{
    Controls root;
    qel::InfoStrip strip (root);
    strip.setBounds (0, 0, 600, 30);

    // The 22 pixel button is centred in the 30 pixel strip, (30 - 22) / 2 = 4. The text area
    // starts at 34, which leaves a 12 pixel gap after the button.
    EXPECT_EQ (strip.button.getBounds(), juce::Rectangle<int> (0, 4, 22, 22));
    EXPECT_EQ (strip.getTextArea(), juce::Rectangle<int> (34, 0, 566, 30));
    EXPECT_EQ (strip.button.getName(), "Info");
    EXPECT_EQ (strip.button.getTitle(), "Info");
    EXPECT_EQ (strip.button.getProperties()[qel::helpNameProperty].toString(), "Info");
    EXPECT_EQ (strip.nameColour, qel::colours::accent);
    EXPECT_EQ (strip.textColour, qel::colours::textMuted);
    EXPECT_EQ (strip.dividerColour, qel::colours::divider);
    EXPECT_EQ (strip.glyphColour, qel::colours::textPrimary);

    // Both flags start opposite to the expected values, so the assertions prove the call wrote
    // both of them.
    bool clicksSelf = true, clicksChildren = false;
    strip.getInterceptsMouseClicks (clicksSelf, clicksChildren);
    // The strip lets clicks through to what is below it, while the button inside it still takes
    // them.
    EXPECT_FALSE (clicksSelf);
    EXPECT_TRUE (clicksChildren);
}

TEST_F (InfoStripTest, ShowsTheHelpOfAControlAndPaintsIt)
{
    Controls root;
    qel::InfoStrip strip (root);
    strip.setBounds (0, 0, 600, 30);

    const auto hintImage = snapshot (strip);
    // Trimming the top row leaves out the divider, so any ink found here is text.
    EXPECT_TRUE (anyInk (hintImage, strip.getTextArea().withTrimmedTop (1))); // the hint
    // The top row holds the divider line. It is transparent at x 30, inside the gap before the
    // text area.
    EXPECT_EQ (hintImage.getPixelAt (100, 0), qel::colours::divider);
    EXPECT_EQ (hintImage.getPixelAt (30, 0).getAlpha(), 0); // the line starts after the gap

    strip.showHelpOf (&root.plain);
    EXPECT_EQ (strip.shownName(), "Plain");
    EXPECT_EQ (strip.shownDescription(), "A plain control.");
    EXPECT_TRUE (strip.isHelpShown());
    EXPECT_TRUE (anyInk (snapshot (strip), strip.getTextArea().withTrimmedTop (1)));

    // A title with no text shows the title alone.
    qel::setHelp (root.plain, "Title only", {});
    strip.showHelpOf (&root.plain);
    EXPECT_EQ (strip.shownName(), "Title only");
    EXPECT_EQ (strip.shownDescription(), "");
    EXPECT_TRUE (anyInk (snapshot (strip), strip.getTextArea().withTrimmedTop (1)));

    // Passing null clears the shown help.
    strip.showHelpOf (nullptr);
    EXPECT_EQ (strip.shownName(), "");
}

TEST_F (InfoStripTest, LongHelpStaysInsideTheStrip)
{
    Controls root;
    qel::InfoStrip strip (root);
    // At 300 wide the text area is 34 to 300, which is 266 pixels, too narrow for the text on one
    // line.
    strip.setBounds (0, 0, 300, 30);
    qel::setHelp (root.plain, "Level", "A long help text that cannot fit on one line of a strip this narrow, so it wraps "
                                       "onto more lines at the smaller sizes and is clipped to the strip.");
    strip.showHelpOf (&root.plain);

    // The holder puts empty 30 pixel bands above and below the strip, so any ink that escapes the
    // strip's bounds would show up there.
    juce::Component holder;
    holder.setSize (300, 90);
    holder.addAndMakeVisible (strip);
    strip.setTopLeftPosition (0, 30);
    const auto image = holder.createComponentSnapshot (holder.getLocalBounds(), true, 1.0f);

    // This is the text area below the divider, in holder coordinates offset by 30.
    EXPECT_TRUE (anyInk (image, { 34, 31, 266, 29 }));
    EXPECT_FALSE (anyInk (image, { 0, 0, 300, 30 }));
    EXPECT_FALSE (anyInk (image, { 0, 60, 300, 30 }));
}

TEST_F (InfoStripTest, WithHelpOffOnlyTheButtonExplainsItself)
{
    Controls root;
    qel::InfoStrip strip (root);
    strip.setBounds (0, 0, 600, 30);
    juce::SharedResourcePointer<qel::detail::InfoSettings> settings;

    strip.button.triggerClick();
    // The click is delivered asynchronously, so messages are pumped before the shared switch is
    // checked.
    kittest::pumpMessages();
    ASSERT_FALSE (settings->show);
    EXPECT_FALSE (strip.button.getToggleState());

    // With help off, an ordinary control shows nothing, not even the hint, but the divider is
    // still painted.
    strip.showHelpOf (&root.plain);
    EXPECT_FALSE (strip.isHelpShown());
    EXPECT_EQ (strip.shownName(), "");
    const auto image = snapshot (strip);
    EXPECT_FALSE (anyInk (image, strip.getTextArea().withTrimmedTop (1))); // no hint either
    EXPECT_EQ (image.getPixelAt (100, 0), qel::colours::divider);

    // The button is the one control that keeps explaining itself while help is off, so the user
    // can find the way back on.
    strip.showHelpOf (&strip.button);
    EXPECT_TRUE (strip.isHelpShown());
    EXPECT_EQ (strip.shownName(), "Info");
    EXPECT_EQ (strip.shownDescription(),
               "Shows what the control under the mouse does. Click to switch it off or on in every plugin that has it.");
    EXPECT_TRUE (anyInk (snapshot (strip), strip.getTextArea().withTrimmedTop (1)));

    // A second click turns help back on. The file this writes is deleted by the next case's SetUp.
    strip.button.triggerClick();
    kittest::pumpMessages();
    EXPECT_TRUE (settings->show);
    EXPECT_TRUE (strip.button.getToggleState());
}

TEST_F (InfoStripTest, NothingUnderTheMouseWhileTheRootIsNotShowing)
{
    Controls root;
    qel::InfoStrip strip (root);
    // The root is never put on screen, so nothing is found under the mouse, and a timer tick
    // leaves the strip empty.
    EXPECT_EQ (strip.helpUnderMouse(), nullptr);
    strip.timerCallback();
    EXPECT_EQ (strip.shownName(), "");
}

// The "?" glyph: the strip's title colour brightened while help is on, the
// glyph colour at 0x99 alpha while it is off and the mouse is elsewhere.
TEST_F (InfoStripTest, HelpButtonGlyphFollowsTheSwitch)
{
    Controls root;
    qel::InfoStrip strip (root);
    strip.setBounds (0, 0, 600, 30);
    // Distinct colours make the glyph's pixels easy to pick out in the snapshot.
    strip.nameColour = juce::Colour (0xff2060c0);
    strip.glyphColour = juce::Colour (0xff40c040);

    auto hasPixel = [&] (juce::Colour wanted)
    {
        // The button is rendered at scale 4 so the glyph has solid interior pixels. The comparison
        // allows 1 of alpha and 2 per channel to cover rounding.
        const auto image = strip.button.createComponentSnapshot (strip.button.getLocalBounds(), true, 4.0f);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);

                if (std::abs (p.getAlpha() - wanted.getAlpha()) <= 1 && std::abs (p.getRed() - wanted.getRed()) <= 2
                    && std::abs (p.getGreen() - wanted.getGreen()) <= 2 && std::abs (p.getBlue() - wanted.getBlue()) <= 2)
                    return true;
            }

        return false;
    };

    ASSERT_TRUE (strip.button.getToggleState());
    // Worked numbers for the brightening: 0x20 gives 255 - 223 / 1.3 = 83 (0x53), 0x60 gives 132
    // (0x84), 0xc0 gives 206 (0xce).
    const auto on = juce::Colour (0xff2060c0).brighter (0.3f);
    EXPECT_EQ (on.getARGB(), 0xff5384ceu); // each channel 255 - (255 - c) / 1.3
    EXPECT_TRUE (hasPixel (on));

    // Only the button's state changes here, not the shared setting. The mouse is not over the
    // button, so the off colour applies.
    strip.button.setToggleState (false, juce::dontSendNotification);
    EXPECT_FALSE (hasPixel (on));
    EXPECT_TRUE (hasPixel (juce::Colour (0xff40c040).withAlpha ((juce::uint8) 0x99)));
}

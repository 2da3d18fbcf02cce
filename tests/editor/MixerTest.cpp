// The mixer card and its faders: what the card holds, where it opens, how it
// asks to close, and the faders' painted parts.

#include "WidgetHarness.h"

#include "editor/type/Colours.h"
#include "editor/widgets/MixCard.h"

#include <cmath>

using namespace widgettest;
namespace colours = SwashelsUI::colours;

namespace
{
// Every card and fader opened in these tests gets this colour, so a test can check that each fader
// carries the colour it was given.
const juce::Colour accent { 0xff72e0a4 };

// Each test gets a fresh Host and its own count of close requests.
struct MixerFixture : ::testing::Test
{
    // Builds a card for a button at the given anchor and sets it to a fixed 1280 × 816 area,
    // because every expected rectangle below is measured in that area.
    std::unique_ptr<SwashelsUI::MixCard> open (juce::Rectangle<float> anchor)
    {
        auto card = SwashelsUI::makeMixCard (host.processor.state, anchor, accent);
        // The close test reads this count after each press and key, so every onClose call must be
        // counted.
        card->onClose = [this] { ++closes; };
        // In this area the right-edge case ends the 412 px card at 860 + 412 = 1272, which keeps
        // an 8 px margin from 1280, the same margin the left-edge case keeps at x = 8.
        card->setBounds (0, 0, 1280, 816);
        return card;
    }

    Host host;
    int closes = 0;
};
} // namespace

TEST_F (MixerFixture, HoldsTheFiveFadersInTwoGroups)
{
    auto card = open ({ 600, 700, 60, 24 });
    const char* captions[] = { "LETTERS", "NUMBERS", "SYMBOLS", "ROBOT", "PAD" };
    const char* ids[] = { "mixLetters", "mixNumbers", "mixSymbols", "robotLevel", "pad" };

    // Three level faders come before index 3 and two come after it, which gives the two groups.
    ASSERT_EQ (card->faders.size(), 5u);
    EXPECT_EQ (card->groupStart, 3);
    EXPECT_TRUE (card->getWantsKeyboardFocus());
    for (size_t i = 0; i < 5; ++i)
    {
        auto& fader = *card->faders[i];
        EXPECT_EQ (fader.caption, captions[i]);
        EXPECT_EQ (fader.param, &host.param (ids[i]));
        EXPECT_EQ (fader.colour, accent);
        EXPECT_TRUE (fader.isVisible());
        EXPECT_EQ (fader.getParentComponent(), card.get());
    }
    // Only the robot fader's help properties are checked here, and they hold the caption and
    // description the card passes to it.
    EXPECT_EQ (card->faders[3]->getProperties()["qelHelpName"].toString(), "Robot");
    EXPECT_EQ (card->faders[3]->getProperties()["qelHelpDescription"].toString(), "How loud the robot is.");
}

TEST_F (MixerFixture, OpensAboveTheButtonBelowNearTheTopAndKeepsItsMargins)
{
    struct Case
    {
        juce::Rectangle<float> anchor;
        juce::Rectangle<float> card;
    } const cases[] = {
        { { 600, 700, 60, 24 }, { 424, 446, 412, 246 } },   // centred, above
        { { 600, 10, 60, 24 }, { 424, 42, 412, 246 } },     // too near the top: below
        { { 1250, 700, 30, 24 }, { 860, 446, 412, 246 } },  // pushed left of the right edge
        { { 0, 700, 40, 24 }, { 8, 446, 412, 246 } },       // pushed right of the left edge
    };
    for (const auto& c : cases)
    {
        auto card = open (c.anchor);
        EXPECT_EQ (card->card, c.card) << c.anchor.toString();
    }

    auto card = open ({ 600, 700, 60, 24 });
    // Each fader is 72 px wide, with the first starting 16 px into the card (424 + 16 = 440).
    // After the third fader ends at 656, a 20 px gap moves the fourth to 676. The row sits 40 px
    // below the card's top: 446 + 40 = 486.
    const int xs[] = { 440, 512, 584, 676, 748 };
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ (card->faders[i]->getBounds(), juce::Rectangle<int> (xs[i], 486, 72, 190));
}

TEST_F (MixerFixture, ClosesOnAReleaseOutsideTheCardOrOnPlainEscape)
{
    auto card = open ({ 600, 700, 60, 24 });
    // The point (500, 500) lies inside the card's 424..836 × 446..692 rectangle, so releasing
    // there must not close it.
    press (*card, { 500, 500 }); // inside the card
    EXPECT_EQ (closes, 0);
    press (*card, { 100, 100 }); // on the veil
    EXPECT_EQ (closes, 1);

    // Escape with Shift and any other key report the key as not handled and do not close the card;
    // only a plain Escape returns true and asks to close.
    EXPECT_FALSE (card->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (card->keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (card->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 2);
}

TEST_F (MixerFixture, CardPaintsItsVeilPanelAndGroupDivider)
{
    auto card = open ({ 600, 700, 60, 24 });
    const auto shot = card->createComponentSnapshot (card->getLocalBounds(), true, 1.0f);
    keep (shot, "mixcard");

    // This point is 5 px in from the card's top-left corner, past the outline on x = 424.
    EXPECT_EQ (pixel (shot, 429, 451), juce::Colour (0xff2c2c2e)); // card fill
    EXPECT_EQ (pixel (shot, 424, 600), colours::mid);               // outline
    // x = 666 is the middle of the 20 px gap between the third fader (ending at 656) and the
    // fourth (starting at 676).
    EXPECT_EQ (pixel (shot, 666, 550), colours::line);              // group divider
    EXPECT_EQ (shot.getPixelAt (100, 100).getAlpha(), 0x33);        // the veil
}

TEST_F (MixerFixture, AFaderWithoutATrackIgnoresPressesAndDrags)
{
    // A 40 px high fader has no room for a track, so trackLength is 0. Presses and drags must then
    // leave the value, the gesture count and the dragging flag untouched.
    host.setPlain ("robotLevel", 50.0f);
    SwashelsUI::MixFader fader (host.processor.state, "robotLevel", "Robot", "How loud.", accent);
    fader.setSize (72, 40);
    ASSERT_EQ (fader.trackLength(), 0.0f);

    press (fader, { 36, 24 });
    drag (fader, { 36, 30 }, { 36, 10 });
    EXPECT_EQ (host.plain ("robotLevel"), 50.0f);
    // The normalised value must still be a finite number after the drag over a zero-length track.
    EXPECT_TRUE (std::isfinite (host.param ("robotLevel").getValue()));
    EXPECT_EQ (host.gestures ("robotLevel"), 0);
    EXPECT_FALSE (fader.dragging);
}

namespace
{
// Paints the fader idle or hovered over the harness background and keeps the image under the given
// name.
juce::Image faderImage (const SwashelsUI::MixFader& fader, bool hover, const char* name)
{
    auto image = painted (fader, [&] (juce::Graphics& g) { fader.draw (g, hover); });
    keep (image, name);
    return image;
}
} // namespace

TEST_F (MixerFixture, FaderFillHandleAndZeroMark)
{
    // 72 × 190: track (29, 24, 14, 140), bottom 164.
    host.setPlain ("robotLevel", 50.0f);
    SwashelsUI::MixFader level (host.processor.state, "robotLevel", "Robot", "How loud.", accent);
    level.setSize (72, 190);

    const auto idle = faderImage (level, false, "fader-half");
    // The fill below the handle is the accent at alpha 0xcc over the track's void colour. On hover
    // the alpha rises to 0xf2.
    EXPECT_TRUE (near (pixel (idle, 35, 130), over (accent.withAlpha ((juce::uint8) 0xcc), colours::void_)));
    EXPECT_EQ (pixel (idle, 35, 60), colours::void_);
    EXPECT_EQ (pixel (idle, 29, 60), colours::line);
    // At half the range the handle sits near the track's middle, and its outline is lit here.
    EXPECT_EQ (pixel (idle, 36, 91), colours::lit); // handle outline
    EXPECT_TRUE (near (pixel (faderImage (level, true, "fader-half-hover"), 35, 130),
                       over (accent.withAlpha ((juce::uint8) 0xf2), colours::void_)));

    // A range starting at 0 has no zero mark.
    for (int y = 24; y < 164; ++y)
        if (y < 88 || y > 100)
            ASSERT_EQ (pixel (idle, 25, y), juce::Colours::black) << y;

    // At 0 the fill has no height, so the track stays void just above its bottom at 164.
    host.setPlain ("robotLevel", 0.0f);
    EXPECT_EQ (pixel (faderImage (level, false, "fader-zero"), 35, 150), colours::void_); // no fill at 0

    // -30..6 dB: the 0 dB mark at y = 164 - 140 · 30/36.
    host.setPlain ("mixLetters", -30.0f);
    SwashelsUI::MixFader letters (host.processor.state, "mixLetters", "Letters", "How loud.", accent);
    letters.setSize (72, 190);
    const auto marked = faderImage (letters, false, "fader-zero-mark");
    // 164 − 140 · 30/36 ≈ 47.3, so the mark's brightness is summed over the two pixel rows it can
    // fall on.
    EXPECT_GT (pixel (marked, 25, 46).getBrightness() + pixel (marked, 25, 47).getBrightness(), 0.2f);
    // Far from the 0 dB mark, the column left of the track stays black.
    EXPECT_EQ (pixel (marked, 25, 100), juce::Colours::black);
}

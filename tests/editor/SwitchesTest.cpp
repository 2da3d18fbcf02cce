// Switch buttons, the keep-text state switch, press buttons and the wheel bar:
// their callbacks and their painted states.

#include "WidgetHarness.h"

#include "editor/type/Colours.h"
#include "editor/widgets/PressButton.h"
#include "editor/widgets/StateSwitch.h"
#include "editor/widgets/SwitchButton.h"
#include "editor/widgets/WheelBar.h"

using namespace widgettest;
namespace colours = SwashelsUI::colours;

namespace
{
// Colours read back from pixels: the idle frame, and the level colour given to the wheel bar.
const juce::Colour brightLine { 0xff434346 };
const juce::Colour accent { 0xff72e0a4 };

// Paints the widget through its draw with the given hover or down flags, keeps the image under the
// name and returns it for pixel checks.
template <typename Widget, typename... Args>
juce::Image drawn (const Widget& w, const char* name, Args... args)
{
    auto image = painted (w, [&] (juce::Graphics& g) { w.draw (g, args...); });
    keep (image, name);
    return image;
}
} // namespace

TEST (SwitchButton, FrameAndFillShowOnOffAndHover)
{
    Host host;
    SwashelsUI::SwitchButton hold (host.processor.state, "hold", "Hold", "Keeps playing.");
    hold.setSize (60, 24);
    // The caption is the label in capitals, and the label is also stored as the help name
    // property.
    EXPECT_EQ (hold.caption, "HOLD");
    EXPECT_EQ (hold.getProperties()["qelHelpName"].toString(), "Hold");

    const auto off = drawn (hold, "switch-off", false);
    // Off and idle: the frame is brightLine at the left edge and the inside is panel.
    EXPECT_EQ (pixel (off, 0, 12), brightLine);
    EXPECT_TRUE (near (pixel (off, 59, 12), brightLine));
    EXPECT_EQ (pixel (off, 3, 3), colours::panel);
    // Hover only changes the frame to dim.
    EXPECT_EQ (pixel (drawn (hold, "switch-off-hover", true), 0, 12), colours::dim);

    // A press toggles the switch on, turning the frame accent and the inside accent at alpha 0x1f
    // over black.
    press (hold, { 30, 12 });
    const auto on = drawn (hold, "switch-on", false);
    EXPECT_EQ (pixel (on, 0, 12), colours::accent);
    EXPECT_TRUE (near (pixel (on, 3, 3), over (colours::accent.withAlpha ((juce::uint8) 0x1f), juce::Colours::black)));
}

TEST (StateSwitch, TogglesThroughItsCallbacksAndIgnoresPressesWithoutThem)
{
    SwashelsUI::StateSwitch keepText ("Keep text", "On: presets change the sound only and keep your text.");
    keepText.setSize (80, 24);
    EXPECT_EQ (keepText.caption, "KEEP TEXT");
    EXPECT_EQ (keepText.getProperties()["qelHelpName"].toString(), "Keep text");

    // With no getState or setState the press changes nothing and the shown state stays off.
    press (keepText, { 10, 10 });
    EXPECT_FALSE (keepText.shownState);

    bool stored = false;
    int writes = 0;
    keepText.getState = [&] { return stored; };
    keepText.setState = [&] (bool on) { stored = on; ++writes; };

    // Each press writes the negation of getState and then shows it, so two presses make two
    // writes.
    press (keepText, { 10, 10 });
    EXPECT_TRUE (stored);
    EXPECT_TRUE (keepText.shownState);
    EXPECT_EQ (pixel (drawn (keepText, "stateswitch-on", false), 0, 12), colours::accent);

    press (keepText, { 10, 10 });
    EXPECT_FALSE (stored);
    EXPECT_EQ (writes, 2);

    stored = true; // changed elsewhere (a preset, the host)
    // refresh reads getState again, so a change made without a press still reaches the display.
    keepText.refresh();
    EXPECT_TRUE (keepText.shownState);
}

TEST (PressButton, FiresOnMouseDownEvenWhenDimmed)
{
    SwashelsUI::PressButton restart ("Restart", "Back to the start.");
    restart.setSize (70, 24);
    int presses = 0;
    restart.onPress = [&] { ++presses; };

    press (restart, { 5, 5 });
    // Dimming changes the painting only; the callback still fires.
    restart.dimmed = true;
    press (restart, { 5, 5 });
    EXPECT_EQ (presses, 2);

    SwashelsUI::PressButton unset ("Mix", "Opens the mixer.");
    unset.setSize (40, 24);
    // Without onPress, a press does nothing.
    press (unset, { 5, 5 }); // no callback: nothing happens
}

TEST (PressButton, PaintsDownDimmedAndHoveredStates)
{
    SwashelsUI::PressButton mix ("Mix", "Opens the mixer.");
    mix.setSize (60, 24);

    EXPECT_EQ (pixel (drawn (mix, "press-idle", false, false), 0, 12), brightLine);
    EXPECT_EQ (pixel (drawn (mix, "press-hover", true, false), 0, 12), colours::dim);
    const auto down = drawn (mix, "press-down", true, true);
    // Pressed, the inside fills with lit.
    EXPECT_EQ (pixel (down, 4, 4), colours::lit);

    mix.dimmed = true;
    const auto dimmed = drawn (mix, "press-dimmed", false, false);
    // Dimmed and idle, no frame is drawn and the inside is panel; hovering still shows the dim
    // frame.
    EXPECT_NE (pixel (dimmed, 0, 12), brightLine); // no frame
    EXPECT_EQ (pixel (dimmed, 4, 4), colours::panel);
    EXPECT_EQ (pixel (drawn (mix, "press-dimmed-hover", true, false), 0, 12), colours::dim);
}

TEST (WheelBar, PressHeightSetsTheLevelAndDoubleClickClearsIt)
{
    SwashelsUI::WheelBar bar;
    bar.setSize (20, 100);
    // Without getValue and setValue a press changes nothing.
    press (bar, { 10, 50 }); // no callbacks: ignored

    float value = 0.0f;
    bar.getValue = [&] { return value; };
    bar.setValue = [&] (float v) { value = v; };

    // The level is (97 - y) / 94 clamped to 0..1: y 50 gives 47 / 94 = 0.5, a y of 3 or less gives
    // 1, and 97 or more gives 0.
    struct Case
    {
        float y, expected;
    } const cases[] = { { 0, 1 }, { 3, 1 }, { 50, 0.5f }, { 97, 0 }, { 100, 0 }, { -20, 1 }, { 140, 0 } };
    for (const auto& c : cases)
    {
        press (bar, { 10, c.y });
        EXPECT_FLOAT_EQ (value, c.expected) << "y " << c.y;
        EXPECT_FLOAT_EQ (bar.shownValue, c.expected) << "y " << c.y;
    }

    // A drag follows the pointer: y 26.5 gives (97 - 26.5) / 94 = 0.75.
    drag (bar, { 10, 97 }, { 10, 26.5f });
    EXPECT_FLOAT_EQ (value, 0.75f);

    // A double click sets the value to 0 wherever it lands.
    doubleClick (bar, { 10, 20 });
    EXPECT_EQ (value, 0.0f);
}

TEST (WheelBar, RefreshFollowsTheValueBeyondTheThreshold)
{
    SwashelsUI::WheelBar bar;
    float value = 0.001f;
    bar.getValue = [&] { return value; };
    bar.refresh();
    // A value of 0.001 is shown as 0, while 0.4 is shown as it is.
    EXPECT_EQ (bar.shownValue, 0.0f);
    value = 0.4f;
    bar.refresh();
    EXPECT_EQ (bar.shownValue, 0.4f);
}

TEST (WheelBar, LevelAndItsTopEdgeInTheColour)
{
    SwashelsUI::WheelBar bar;
    bar.setSize (20, 100);
    bar.colour = accent;
    bar.shownValue = 0.5f;

    // Inner height 93: the level starts at y = 50, its edge covers y 49 and 50.
    const auto image = drawn (bar, "wheelbar-half", false);
    EXPECT_EQ (pixel (image, 10, 49), accent);
    EXPECT_EQ (pixel (image, 10, 50), accent);
    // Below the edge the level is accent at alpha 0x38 over panel, and above it is panel; the
    // frame is brightLine, and dim when hovered.
    EXPECT_TRUE (near (pixel (image, 10, 75), over (accent.withAlpha ((juce::uint8) 0x38), colours::panel)));
    EXPECT_EQ (pixel (image, 10, 30), colours::panel);
    EXPECT_EQ (pixel (image, 0, 30), brightLine);
    EXPECT_EQ (pixel (drawn (bar, "wheelbar-hover", true), 0, 30), colours::dim);
}

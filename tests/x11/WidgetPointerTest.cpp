// Editor widgets under a real pointer: a press on a choice row's caption opens
// the real list and a pick from it sets the parameter in one gesture; the key
// picker paints the cell under the real pointer as hovered; the key box
// redraws its value box's outline as the pointer moves into it; the wheel
// bar's outline is redrawn lit while the pointer is over it or dragging and
// unlit once it has left.

#include "X11Support.h"
#include "../core/HostLog.h"
#include "../core/ParamsTestProcessor.h"

#include "editor/type/Colours.h"
#include "editor/widgets/KeyBox.h"
#include "editor/widgets/KeyPicker.h"
#include "editor/widgets/ParamRow.h"
#include "editor/widgets/WheelBar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using x11test::pumpUntil;
using x11test::xdotool;

namespace
{
struct WidgetsUnderPointer : ::testing::Test
{
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server";

        if (! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "needs xdotool";

        processor.addListener (&log);
        window.setSize (600, 400);
        window.setTopLeftPosition (100, 100);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return window.isShowing(); }));
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpUntil ([] { return false; }, 100);
        processor.removeListener (&log);
    }

    void moveTo (juce::Component& c, juce::Point<int> local)
    {
        const auto screen = c.localPointToGlobal (local);
        xdotool ({ "mousemove", juce::String (screen.x), juce::String (screen.y) });
        ASSERT_TRUE (pumpUntil ([&] { return c.isMouseOver() && c.getMouseXYRelative() == local; }));
    }

    int gestures (const char* id) const
    {
        const int index = processor.param (id).getParameterIndex();
        int ends = 0;
        for (auto [i, kind] : log.events)
            ends += i == index && kind == 'e';
        return ends;
    }

    mutable ParamsTestProcessor processor;
    HostLog log;
    juce::Component window;
};
} // namespace

TEST_F (WidgetsUnderPointer, aPickFromTheRealListSetsTheChoice)
{
    SwashelsUI::ParamRow row (processor.state, "voice", "Voice", "The instrument the letters play.");
    row.setBounds (40, 40, 240, 30);
    row.valueWidth = 90;
    window.addAndMakeVisible (row);

    moveTo (row, { 10, 8 }); // the caption
    xdotool ({ "click", "1" });
    ASSERT_TRUE (pumpUntil ([] {
        auto* menu = juce::Component::getCurrentlyModalComponent();
        return menu != nullptr && menu->isShowing();
    })) << "a press on the caption opens the list";
    pumpUntil ([] { return false; }, 300); // the menu window is mapped and takes the keys
    EXPECT_EQ (processor.param ("voice").getValue(), 0.0f);

    // The third choice, "Pluck".
    xdotool ({ "key", "--delay", "60", "Down", "Down", "Down", "Return" });
    ASSERT_TRUE (pumpUntil ([&] { return processor.param ("voice").getValue() > 0.0f; }));

    auto& voice = processor.param ("voice");
    EXPECT_EQ (voice.convertFrom0to1 (voice.getValue()), 2.0f);
    EXPECT_EQ (gestures ("voice"), 1);
}

TEST_F (WidgetsUnderPointer, theKeyPickerLightsTheNoteUnderThePointer)
{
    processor.param ("keyRoot").setValueNotifyingHost (0.0f);
    SwashelsUI::KeyPicker picker (processor.state, { 60, 10, 250, 30 }, SwashelsUI::colours::accent);
    picker.setBounds (window.getLocalBounds());
    window.addAndMakeVisible (picker);

    // The card sits at (8, 48); note cell 5 ("F") spans x 214..252, y 88..122,
    // drawn inset by 2.
    moveTo (picker, { 230, 100 });
    const auto shot = picker.createComponentSnapshot (picker.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (shot.getPixelAt (219, 93).withAlpha ((juce::uint8) 255), SwashelsUI::colours::line);
    EXPECT_EQ (shot.getPixelAt (216, 110).withAlpha ((juce::uint8) 255), SwashelsUI::colours::dim);
    EXPECT_EQ (shot.getPixelAt (257, 93).withAlpha ((juce::uint8) 255), SwashelsUI::colours::void_);

    xdotool ({ "click", "1" });
    ASSERT_TRUE (pumpUntil ([&] { return picker.root == 5; }));
    auto& root = processor.param ("keyRoot");
    EXPECT_EQ (root.convertFrom0to1 (root.getValue()), 5.0f);
}

TEST_F (WidgetsUnderPointer, theKeyBoxRedrawsWhenThePointerMovesIntoItsValueBox)
{
    struct CountingKeyBox : SwashelsUI::KeyBox
    {
        using KeyBox::KeyBox;
        void paint (juce::Graphics& g) override
        {
            ++paints;
            KeyBox::paint (g);
        }
        int paints = 0;
    } box (processor.state);
    box.setBounds (100, 100, 250, 30);
    window.addAndMakeVisible (box);

    moveTo (box, { 10, 15 }); // on "KEY"
    pumpUntil ([] { return false; }, 200);
    const int before = box.paints;

    moveTo (box, { 100, 15 }); // into the value box
    EXPECT_TRUE (pumpUntil ([&] { return box.paints > before; }, 2000)) << "the hover outline is redrawn";

    const int inside = box.paints;
    moveTo (box, { 120, 15 }); // within the value box: nothing to redraw
    pumpUntil ([] { return false; }, 200);
    EXPECT_EQ (box.paints, inside);
}

TEST_F (WidgetsUnderPointer, theWheelBarsOutlineFollowsThePointer)
{
    // Counts paints and the hover state each one drew.
    struct WatchedBar : SwashelsUI::WheelBar
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            lit = isMouseOverOrDragging();
            WheelBar::paint (g);
        }
        int paints = 0;
        bool lit = false;
    } bar;
    float value = 0.0f;
    bar.getValue = [&] { return value; };
    bar.setValue = [&] (float v) { value = v; };
    bar.setBounds (100, 100, 20, 60);
    window.addAndMakeVisible (bar);

    moveTo (window, { 300, 300 });
    pumpUntil ([] { return false; }, 200);

    const auto paintedAfter = [&] (int before, bool lit) {
        return pumpUntil ([&] { return bar.paints > before && bar.lit == lit; }, 2000);
    };

    auto before = bar.paints;
    moveTo (bar, { 10, 30 });
    EXPECT_TRUE (paintedAfter (before, true)) << "lit when the pointer rests on the bar";

    before = bar.paints;
    moveTo (window, { 300, 300 });
    EXPECT_TRUE (paintedAfter (before, false)) << "unlit once the pointer has left";

    // A drag that ends away from the bar: lit while dragging, unlit after.
    moveTo (bar, { 10, 30 });
    xdotool ({ "mousedown", "1" });
    const auto outside = bar.localPointToGlobal (juce::Point<int> { 200, 30 });
    xdotool ({ "mousemove", juce::String (outside.x), juce::String (outside.y) });
    pumpUntil ([] { return false; }, 200);
    EXPECT_TRUE (bar.isMouseButtonDown());

    before = bar.paints;
    xdotool ({ "mouseup", "1" });
    EXPECT_TRUE (paintedAfter (before, false)) << "unlit after a release away from the bar";
    EXPECT_GT (value, 0.0f);
}

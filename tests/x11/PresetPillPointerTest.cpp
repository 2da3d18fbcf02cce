// The preset pill under a real pointer: the zone drawn as hovered is the zone a
// click acts on, also at the pixel where an older rule disagreed; and the kit's
// preset menu, shown for real, loads the chosen preset.

#include "X11Support.h"
#include "../kit/FamilyTestSupport.h"

#include "core/PresetList.h"
#include "kit/PresetPill.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using x11test::pumpUntil;
using x11test::xdotool;

namespace
{
using qel::family::PresetPill;

struct PillUnderPointer : ::testing::Test
{
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server";

        if (! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "needs xdotool";

        window.setSize (440, 60);
        window.setTopLeftPosition (100, 100);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return window.isShowing(); }));
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpUntil ([] { return false; }, 100);
    }

    // Moves the real pointer to a point of the pill and waits until JUCE has seen it there.
    void pointAt (PresetPill& pill, int x, int y)
    {
        const auto screen = pill.localPointToGlobal (juce::Point<int> (x, y));
        xdotool ({ "mousemove", juce::String (screen.x), juce::String (screen.y) });
        ASSERT_TRUE (pumpUntil ([&] { return pill.isMouseOver() && pill.getMouseXYRelative() == juce::Point<int> (x, y); }));
    }

    juce::Component window;
    const qel::family::Palette palette = familytest::testPalette();
};

TEST_F (PillUnderPointer, theHoveredZoneIsTheZoneAClickActsOn)
{
    std::vector<int> steps;
    int menus = 0;
    PresetPill::Source source;
    source.step = [&] (int d) { steps.push_back (d); };
    source.menu = [&] (juce::Component&) { ++menus; };

    PresetPill pill (palette, std::move (source));
    pill.setBounds (20, 13, 400, 34);
    window.addAndMakeVisible (pill);

    // x = 366 lies right of w - 34.5 but not right of w - 34: the middle zone.
    pointAt (pill, 366, 17);
    auto image = familytest::snapshot (pill);
    EXPECT_EQ (image.getPixelAt (200, 4), palette.fillHover) << "the middle is drawn as hovered";
    xdotool ({ "click", "1" });
    ASSERT_TRUE (pumpUntil ([&] { return menus + (int) steps.size() > 0; }));
    EXPECT_EQ (menus, 1);
    EXPECT_TRUE (steps.empty());

    pointAt (pill, 367, 17);
    image = familytest::snapshot (pill);
    EXPECT_EQ (image.getPixelAt (200, 4), palette.fill) << "the right arrow is hovered, not the middle";
    xdotool ({ "click", "1" });
    ASSERT_TRUE (pumpUntil ([&] { return ! steps.empty(); }));
    EXPECT_EQ (steps, std::vector<int> { +1 });
    EXPECT_EQ (menus, 1);
}

TEST_F (PillUnderPointer, theKitsPresetMenuLoadsTheChosenPreset)
{
    familytest::PlainProcessor processor;
    qel::PresetList list { processor.state,
                           {
                               { "Bright", "Music: Leads", { { "tone", 9.0f } } },
                               { "Hollow", "Pads", { { "shape", 2.0f } } },
                           } };

    PresetPill pill (palette, PresetPill::sourceFor (list));
    pill.setBounds (20, 13, 400, 34);
    window.addAndMakeVisible (pill);
    EXPECT_EQ (pill.getTitle(), "Default");

    pointAt (pill, 200, 17);
    xdotool ({ "click", "1" });
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }))
        << "the menu opens";

    // "Default" first, then the first preset under its category's header.
    xdotool ({ "key", "Down", "Down", "Return" });
    ASSERT_TRUE (pumpUntil ([&] { return list.getCurrent() == 1; }));
    pill.timerCallback();
    EXPECT_EQ (pill.getTitle(), "Bright");
    EXPECT_EQ (pill.getLabel(), "Leads");
}
} // namespace

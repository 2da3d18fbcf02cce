// The kit under a real X server: the help strip follows the real pointer, the
// scaled editor opens at the zoom the screen allows and writes nothing, the
// keyboard goes back to the host after a click on a control, and the fit
// button's arrow opens its real menu.

#include "QuietProcessor.h"
#include "X11Support.h"
#include "editor/type/FitButton.h"
#include "kit/Help.h"
#include "kit/HostKeys.h"
#include "kit/InfoStrip.h"
#include "kit/ScaledEditor.h"
#include "kit/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using x11test::pumpUntil;
using x11test::xdotool;

namespace
{
struct KitWindows : ::testing::Test
{
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server";

        if (! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "needs xdotool";

        qel::settings::windowFile().clear();
        qel::settings::windowFile().saveIfNeeded();
        qel::settings::fileFor ("Window").deleteFile();
        qel::settings::fileFor ("Settings").deleteFile();
    }

    static void pointAt (juce::Component& c, juce::Point<int> local)
    {
        const auto p = c.localPointToGlobal (local);
        xdotool ({ "mousemove", juce::String (p.x), juce::String (p.y) });
    }

    static void clickAt (juce::Component& c, juce::Point<int> local)
    {
        pointAt (c, local);
        xdotool ({ "click", "1" });
    }

    static void show (juce::Component& window)
    {
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (pumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }));
        window.toFront (true); // the window an earlier case left may still hold the keyboard
        pumpUntil ([&] { return window.getPeer()->isFocused(); }, 2000);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    }
};

using testsupport::QuietProcessor;

// A design-size content with a knob, a button and a text box, and the help strip.
struct Content : juce::Component
{
    juce::Slider knob { juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox };
    juce::TextButton button { "Go" };
    juce::TextEditor text;
    qel::InfoStrip strip { *this };

    Content()
    {
        knob.setWantsKeyboardFocus (true); // as a knob that takes the focus when clicked
        for (auto* c : { (juce::Component*) &knob, (juce::Component*) &button, (juce::Component*) &text, (juce::Component*) &strip })
            addAndMakeVisible (c);

        knob.setBounds (100, 100, 120, 120);
        button.setBounds (300, 100, 120, 40);
        text.setBounds (500, 100, 300, 40);
        strip.setBounds (0, 780, 1280, 30);
        qel::setHelp (knob, "Level", "How loud it is.");
        qel::setHelp (button, "Go", {});
        setSize (1280, 816);
    }
};

struct ContentHolder
{
    Content designContent;
};

struct Editor : private ContentHolder, public qel::ScaledEditor
{
    explicit Editor (juce::AudioProcessor& p) : qel::ScaledEditor (p, designContent, "X11 window", 1.0), keys (*this) {}
    ~Editor() override { processor.editorBeingDeleted (this); }

    Content& inside() { return designContent; }
    qel::hostkeys::KeysToHost keys;
};

std::optional<juce::Rectangle<int>> mainArea()
{
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        if (d.isMain)
            return d.userArea;

    return std::nullopt;
}
} // namespace

TEST_F (KitWindows, EditorOpensAtTheZoomTheScreenAllowsAndWritesNothing)
{
    QuietProcessor processor;
    const auto area = mainArea();
    ASSERT_TRUE (area.has_value());

    {
        Editor editor (processor);
        show (editor);
        const auto expected = qel::ScaledEditor::fitToArea (1.0, 1280, 816, area, 0.7);
        EXPECT_EQ (editor.getWidth(), juce::roundToInt (1280 * expected));

        if (area->getWidth() == 1440 && area->getHeight() == 930)
            EXPECT_EQ (editor.getWidth(), 1280); // design size at zoom 1.0
    }
    EXPECT_FALSE (qel::settings::fileFor ("Window").exists());

    // A stored zoom too big for the screen opens smaller and stays stored.
    qel::settings::saveZoom ("X11 window", 1.75);
    {
        Editor editor (processor);
        show (editor);
        EXPECT_EQ (editor.getWidth(), juce::roundToInt (1280 * qel::ScaledEditor::fitToArea (1.75, 1280, 816, area, 0.7)));
    }
    EXPECT_EQ (qel::settings::zoomFor ("X11 window", 0.0), 1.75);
}

TEST_F (KitWindows, HelpStripFollowsTheRealPointer)
{
    QuietProcessor processor;
    Editor editor (processor);
    show (editor);
    auto& strip = editor.inside().strip;

    pointAt (editor.inside(), { 160, 160 });
    EXPECT_TRUE (pumpUntil ([&] { return strip.shownName() == "Level"; }));
    EXPECT_EQ (strip.shownDescription(), "How loud it is.");

    pointAt (editor.inside(), { 330, 120 });
    EXPECT_TRUE (pumpUntil ([&] { return strip.shownName() == "Go"; }));
    EXPECT_EQ (strip.shownDescription(), "");

    pointAt (editor.inside(), { 900, 400 }); // no control there: the hint
    EXPECT_TRUE (pumpUntil ([&] { return strip.shownName().isEmpty(); }));
    EXPECT_TRUE (strip.isHelpShown());

    // Switched off by a real click: only the button still explains itself.
    clickAt (strip, strip.button.getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([&] { return ! strip.button.getToggleState(); }));
    EXPECT_TRUE (pumpUntil ([&] { return strip.shownName() == "Info"; }));

    pointAt (editor.inside(), { 160, 160 });
    EXPECT_TRUE (pumpUntil ([&] { return strip.shownName().isEmpty() && ! strip.isHelpShown(); }));

    clickAt (strip, strip.button.getBounds().getCentre());
    EXPECT_TRUE (pumpUntil ([&] { return strip.button.getToggleState(); }));
}

TEST_F (KitWindows, ClickedControlsGiveTheKeyboardBackTextBoxesKeepIt)
{
    QuietProcessor processor;
    Editor editor (processor);
    show (editor);
    auto& content = editor.inside();

    bool knobHadFocus = false;
    struct Watch : juce::FocusChangeListener
    {
        std::function<void (juce::Component*)> seen;
        void globalFocusChanged (juce::Component* c) override { seen (c); }
    } watch;
    watch.seen = [&] (juce::Component* c) { knobHadFocus |= (c == &content.knob); };
    juce::Desktop::getInstance().addFocusChangeListener (&watch);

    // A bare X server sometimes moves its input focus away from a new window
    // (and JUCE's focus with it); such a click is tried again.
    auto& window = *editor.getPeer();
    const auto clickUntil = [&] (juce::Point<int> at, const std::function<bool()>& done)
    {
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            editor.toFront (true);
            pumpUntil ([&] { return window.isFocused(); }, 2000);
            clickAt (content, at);

            if (pumpUntil (done, 2000))
                return true;
        }

        return false;
    };

    EXPECT_TRUE (clickUntil ({ 160, 160 }, [&] { return knobHadFocus; }));
    EXPECT_TRUE (pumpUntil ([&] { return ! content.knob.hasKeyboardFocus (false); }));

    ASSERT_TRUE (clickUntil ({ 600, 120 }, [&] { return content.text.hasKeyboardFocus (false); }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_TRUE (content.text.hasKeyboardFocus (false) || ! window.isFocused());

    EXPECT_TRUE (clickUntil ({ 330, 120 }, [&] { return ! content.text.hasKeyboardFocus (false)
                                                       && ! content.button.hasKeyboardFocus (false); }));

    juce::Desktop::getInstance().removeFocusChangeListener (&watch);
}

TEST_F (KitWindows, FitArrowOpensTheRealMenu)
{
    struct Window : juce::Component
    {
        SwashelsUI::FitButton fit;
        Window()
        {
            addAndMakeVisible (fit);
            fit.setBounds (20, 20, 60, 24);
            setSize (300, 200);
        }
    } window;

    int mode = 0, fits = 0;
    window.fit.getMode = [&] { return mode; };
    window.fit.setMode = [&] (int m) { mode = m; };
    window.fit.onFit = [&] { ++fits; };
    show (window);

    clickAt (window.fit, { 53, 12 }); // the arrow: a menu, no fit
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }));
    EXPECT_EQ (fits, 0);

    xdotool ({ "key", "Down", "Down", "Return" });
    EXPECT_TRUE (pumpUntil ([&] { return fits == 1; }));
    EXPECT_EQ (mode, 1);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    clickAt (window.fit, { 20, 12 }); // the body fits at once
    EXPECT_TRUE (pumpUntil ([&] { return fits == 2; }));
}

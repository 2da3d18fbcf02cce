// The editor in a real window: a press anywhere outside the text box takes the
// keyboard focus from it, a press inside keeps it. Real clicks through the X
// server, so the presses travel JUCE's own mouse path to the content.

#include "X11Support.h"
#include "editor/SwashelsEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>

using x11test::pumpUntil;
using x11test::xdotool;

namespace
{
// Clicks the centre of a component of the content.
void clickOn (juce::Component& c)
{
    const auto centre = c.getScreenBounds().getCentre();
    xdotool ({ "mousemove", juce::String (centre.x), juce::String (centre.y), "click", "1" });
}
} // namespace

TEST (EditorWindow, PressesOutsideTheTextBoxTakeItsFocus)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs an X server";
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs xdotool";

    SwashelsProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& content = dynamic_cast<SwashelsEditor&> (*editor).getContent();

    editor->setTopLeftPosition (0, 0);
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing() && editor->getPeer() != nullptr; }));
    editor->toFront (true);

    const auto textBoxFocused = [&] { return content.textBox.hasKeyboardFocus (true); };

    clickOn (content.textBox);
    ASSERT_TRUE (pumpUntil (textBoxFocused));

    // A second press inside keeps the focus.
    clickOn (content.textBox);
    pumpUntil ([] { return false; }, 200);
    EXPECT_TRUE (textBoxFocused());

    // A press on a knob takes it away.
    clickOn (*content.soundKnobs[1]);
    EXPECT_TRUE (pumpUntil ([&] { return ! textBoxFocused(); }));

    // So does a press on the legend, a plain child of the content.
    clickOn (content.textBox);
    ASSERT_TRUE (pumpUntil (textBoxFocused));
    clickOn (content.legend);
    EXPECT_TRUE (pumpUntil ([&] { return ! textBoxFocused(); }));

    editor->removeFromDesktop();
}

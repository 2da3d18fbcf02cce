// The real preset dialogs under an X server: a name typed into the Save
// Preset dialog is saved, and the delete confirmation is never answered yes
// by a key.

#include "X11Support.h"
#include "core/PluginProcessor.h"
#include "core/UserPresets.h"
#include "editor/PresetDialogs.h"
#include "editor/PresetSide.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using x11test::pumpUntil;
using x11test::xdotool;

namespace
{
struct RealDialogs : ::testing::Test
{
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server";

        if (! juce::File ("/usr/bin/xdotool").existsAsFile())
            GTEST_SKIP() << "needs xdotool";

        UserPresets::folder().deleteRecursively();
        owner.setSize (400, 300);
        owner.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        owner.setVisible (true);
        pumpUntil ([this] { return owner.isShowing(); });
    }

    void TearDown() override { UserPresets::folder().deleteRecursively(); }

    // Runs the message loop until done() holds, for at most limitMs.

    // Runs xdotool with these arguments while the message loop keeps running.

    static juce::TextEditor* focusedEditor()
    {
        return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
    }

    juce::Component owner;
};
} // namespace

TEST_F (RealDialogs, aNameTypedIntoTheSaveDialogIsSaved)
{
    SwashelsProcessor processor;
    PresetSide side (processor, owner);

    side.askToSavePreset();
    ASSERT_NE (side.saveDialog, nullptr);
    // Typing goes where the X server's focus is: wait until that is the dialog.
    ASSERT_TRUE (pumpUntil ([]
    {
        auto* editor = focusedEditor();
        return editor != nullptr && editor->getPeer() != nullptr && editor->getPeer()->isFocused();
    })) << "the name editor takes the focus";
    EXPECT_EQ (focusedEditor()->getName(), "name");

    // The proposal ("" for Default) is selected, so typing replaces it.
    xdotool ({ "type", "--delay", "20", "Typed Name" });
    ASSERT_TRUE (pumpUntil ([&] { return side.saveDialog->getTypedName() == "Typed Name"; }))
        << side.saveDialog->getTypedName();

    xdotool ({ "key", "Return" });
    ASSERT_TRUE (pumpUntil ([&] { return side.saveDialog == nullptr; }));

    EXPECT_EQ (UserPresets::loaded (processor), "Typed Name");
    EXPECT_TRUE (UserPresets::fileFor ("Typed Name").existsAsFile());
    EXPECT_TRUE (UserPresets::read (UserPresets::fileFor ("Typed Name")).isValid());
}

TEST_F (RealDialogs, noKeyAnswersTheDeleteConfirmationYes)
{
    for (auto keys : { "Return", "Escape", "d", "Tab Return", "space", "Tab Tab space" })
    {
        std::optional<bool> answer;
        PresetDialogs::showConfirmation (owner, { "Delete Preset", "Delete \"X\"?", "Delete" },
                                         [&answer] (bool yes) { answer = yes; });

        ASSERT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyFocusedComponent() != nullptr; }));
        auto* focused = dynamic_cast<juce::TextButton*> (juce::Component::getCurrentlyFocusedComponent());
        ASSERT_NE (focused, nullptr);
        EXPECT_EQ (focused->getButtonText(), "Cancel") << "Cancel is the default";

        xdotool (juce::StringArray::fromTokens (juce::String ("key ") + keys, false));
        // A key that answers does so at once; one that does nothing is given a second.
        pumpUntil ([&] { return answer.has_value(); }, 1000);

        EXPECT_NE (answer, std::optional<bool> (true)) << keys;

        // Whatever is still open is closed with its own Cancel.
        if (! answer.has_value())
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (0);

            ASSERT_TRUE (pumpUntil ([&] { return answer.has_value(); }));
            EXPECT_FALSE (*answer);
        }
    }
}

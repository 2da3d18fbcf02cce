#pragma once

// A processor, an owner component and the editor's preset side with stand-in
// dialogs, popup menu and folder browser that record what they were asked and
// let a test answer them. The user preset folder lives in the test process's
// scratch home and starts empty.

#include "core/PluginProcessor.h"
#include "core/StateFormat.h"
#include "core/UserPresets.h"
#include "editor/PresetSide.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct FakeSaveDialog : SavePresetDialog
{
    juce::String getTypedName() const override { return typed; }
    void askAgain (const juce::String& message) override { askedAgain.add (message); }

    juce::String proposed;
    juce::String typed;
    juce::StringArray askedAgain;
    std::function<void (int)> answer;
};

struct AskedConfirmation
{
    Confirmation confirmation;
    std::function<void (bool)> answer;
};

// Stand-ins for the dialogs, the popup menu and the folder browser of a
// preset side, recording what they were asked.
struct PresetStandIns
{
    void install (PresetSide& side, juce::Component& owner)
    {
        installed = &side;

        side.makeSaveDialog = [this, &owner] (juce::Component& o, const juce::String& proposed, std::function<void (int)> answer)
        {
            EXPECT_EQ (&o, &owner);
            auto dialog = std::make_unique<FakeSaveDialog>();
            dialog->proposed = dialog->typed = proposed;
            dialog->answer = std::move (answer);
            dialogs.push_back (dialog.get());
            return std::unique_ptr<SavePresetDialog> (std::move (dialog));
        };
        side.confirm = [this] (juce::Component&, const Confirmation& c, std::function<void (bool)> answer)
        {
            confirmations.push_back ({ c, std::move (answer) });
        };
        side.notify = [this] (juce::Component&, const juce::String& title, const juce::String& message)
        {
            notices.add (title + ": " + message);
        };
        side.showPopup = [this] (juce::PopupMenu menu, juce::Component& anchor, std::function<void (int)> onResult)
        {
            shownMenu = std::move (menu);
            menuAnchor = &anchor;
            menuResult = std::move (onResult);
        };
        side.openFolder = [this] (const juce::File& folder) { openedFolders.push_back (folder); };
    }

    // The dialog opened last, typed into and answered.
    void answerSave (const juce::String& typed, int result = 1)
    {
        ASSERT_FALSE (dialogs.empty());
        ASSERT_NE (installed->saveDialog, nullptr);
        dialogs.back()->typed = typed;
        dialogs.back()->answer (result);
    }

    PresetSide* installed = nullptr;
    std::vector<FakeSaveDialog*> dialogs; // owned by the side's saveDialog while open
    std::vector<AskedConfirmation> confirmations;
    juce::StringArray notices;
    juce::PopupMenu shownMenu;
    juce::Component* menuAnchor = nullptr;
    std::function<void (int)> menuResult;
    std::vector<juce::File> openedFolders;
};

struct PresetSideFixture : ::testing::Test, PresetStandIns
{
    void SetUp() override
    {
        UserPresets::folder().deleteRecursively();
        install (*side, owner);
    }

    void TearDown() override { UserPresets::folder().deleteRecursively(); }

    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.state.getParameter (id));
        jassert (parameter != nullptr);
        return *parameter;
    }

    void setPlain (const juce::String& id, float plain)
    {
        auto& parameter = param (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
    }

    float plain (const juce::String& id) { return param (id).convertFrom0to1 (param (id).getValue()); }

    juce::String loaded() const { return UserPresets::loaded (processor); }

    SwashelsProcessor processor;
    juce::Component owner;
    std::unique_ptr<PresetSide> side = std::make_unique<PresetSide> (processor, owner);
};

// One item of a popup menu as the user sees it.
struct MenuLine
{
    int id = 0;
    juce::String text;
    bool enabled = false, ticked = false, header = false, separator = false, submenu = false;
};

inline std::vector<MenuLine> linesOf (const juce::PopupMenu& menu, bool intoSubmenus = false)
{
    std::vector<MenuLine> lines;

    for (juce::PopupMenu::MenuItemIterator it (menu, intoSubmenus); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, item.isSectionHeader,
                           item.isSeparator, item.subMenu != nullptr });
    }

    return lines;
}

inline std::vector<int> tickedIds (const juce::PopupMenu& menu)
{
    std::vector<int> ids;

    for (const auto& line : linesOf (menu, true))
        if (line.ticked)
            ids.push_back (line.id);

    return ids;
}

// An empty preset file: every parameter at its default, no text.
inline juce::File writePresetFile (const juce::String& fileName, const juce::String& xml = "<SWASHELS/>")
{
    UserPresets::folder().createDirectory();
    const juce::File file (UserPresets::folder().getFullPathName() + "/" + fileName + UserPresets::extension);
    EXPECT_TRUE (file.replaceWithText (xml, false, false, nullptr));
    return file;
}

// The editor's side of the user presets, owned by the content: the cache
// behind the pill's edited mark, the preset menu and its result, the save
// dialog, the delete confirmation and "Show Presets Folder". The dialogs,
// the popup menu and the folder browser are reached through replaceable
// functions; the defaults are the real ones.

#pragma once

#include "editor/FolderBrowser.h"
#include "editor/PresetDialogs.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SwashelsProcessor;

class PresetSide
{
public:
    // owner: the component the dialogs belong to and that repaints after a
    // change (the content). Both must outlive this object.
    PresetSide (SwashelsProcessor& processor, juce::Component& owner);
    ~PresetSide();

    // The pill's edited mark (see presetIsEdited).
    bool isEdited();

    // Builds the preset menu from the user presets listed now and shows it
    // on anchor; its result goes to menuChosen with that same list.
    void showMenu (juce::Component& anchor);

    // Acts on result r of a menu built from listed, then repaints anchor if
    // it still exists.
    void menuChosen (int result, const juce::StringArray& listed, juce::Component* anchor);

    // Opens the Save Preset dialog, replacing one that is open.
    void askToSavePreset();

    // Asks whether to delete the loaded user preset; nothing when none is loaded.
    void askToDeletePreset();

    // Creates the presets folder if needed and shows it.
    void showPresetsFolder();

    // The loaded user preset's name and the state tree its file holds (invalid
    // when unreadable), for the edited mark; emptied by a save or a delete.
    juce::String cachedPresetName;
    juce::ValueTree cachedPresetState;

    // The open save dialog, if any.
    std::unique_ptr<SavePresetDialog> saveDialog;

    SaveDialogFactory makeSaveDialog = PresetDialogs::openSaveDialog;
    ConfirmationFactory confirm = PresetDialogs::showConfirmation;
    NoticeFactory notify = PresetDialogs::showNotice;
    // Shows a menu on anchor and calls back with the chosen item id (0 when dismissed).
    std::function<void (juce::PopupMenu, juce::Component& anchor, std::function<void (int)>)> showPopup;
    // Shows a folder in the file browser.
    std::function<void (const juce::File&)> openFolder;

private:
    void saveAnswered (int dialog, int result);
    void trySave (const juce::String& name, bool replaceAnother);
    void deleteConfirmed (const juce::String& name);
    void clearCache();

    SwashelsProcessor& processor;
    juce::Component& owner;
    // Which save dialog answers belong to: a replaced dialog still answers
    // (with 0) after it is gone.
    int saveDialogSerial = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetSide)
    JUCE_DECLARE_NON_COPYABLE (PresetSide)
};

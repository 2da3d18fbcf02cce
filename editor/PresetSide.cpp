/*
 * Routes the preset pill's menu and dialogs to the processor. showMenu builds a menu from the user
 * presets listed at that moment, and menuChosen decodes the result against that same list. A save
 * runs askToSavePreset, then saveAnswered, then trySave, which may loop back through a replace
 * confirmation before writing. A delete asks first, then deletes and clears the edited-mark cache.
 * Every asynchronous callback holds a weak reference and does nothing once this object is gone;
 * save callbacks also carry the dialog serial, so answers from a replaced dialog are dropped.
 */
#include "editor/PresetSide.h"

#include "core/PluginProcessor.h"
#include "core/UserPresets.h"
#include "editor/PresetDeleting.h"
#include "editor/PresetEdited.h"
#include "editor/PresetMenuItems.h"
#include "editor/PresetSaving.h"

PresetSide::PresetSide (SwashelsProcessor& p, juce::Component& o)
    : processor (p), owner (o)
{
    // The default popup opens asynchronously with anchor as its target and passes the chosen item
    // id to onResult.
    showPopup = [] (juce::PopupMenu menu, juce::Component& anchor, std::function<void (int)> onResult)
    {
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor), std::move (onResult));
    };

    openFolder = [] (const juce::File& folder) { FolderBrowser::show (folder); };
}

PresetSide::~PresetSide() = default;

bool PresetSide::isEdited()
{
    // The cache holds the loaded preset's name and file state; clearCache empties it after a save
    // or a delete.
    return presetIsEdited (processor, cachedPresetName, cachedPresetState);
}

void PresetSide::showMenu (juce::Component& anchor)
{
    // The list is captured by value in the callback, so the result is decoded against the list the
    // menu was built from, even if presets change while the menu is open.
    const auto listed = PresetMenuItems::listedUserPresets();
    const auto menu = PresetMenuItems::build (processor, listed);

    showPopup (menu, anchor, [side = juce::WeakReference<PresetSide> (this),
                              target = juce::Component::SafePointer<juce::Component> (&anchor),
                              listed] (int result)
    {
        // The menu answers later, when this object or the anchor may be gone: the weak reference
        // guards the side, and the safe pointer gives null for a deleted anchor, which menuChosen
        // accepts.
        if (side != nullptr)
            side->menuChosen (result, listed, target.getComponent());
    });
}

void PresetSide::menuChosen (int result, const juce::StringArray& listed, juce::Component* anchor)
{
    using Kind = PresetMenuItems::Choice::Kind;
    const auto choice = PresetMenuItems::choiceFor (result, listed);

    switch (choice.kind)
    {
        case Kind::nothing:        break;
        case Kind::showFolder:     showPresetsFolder(); break;
        case Kind::deleteLoaded:   askToDeletePreset(); break;
        case Kind::saveAs:         askToSavePreset(); break;
        case Kind::factoryProgram: processor.setCurrentProgram (choice.program); break;
        case Kind::userPreset:     UserPresets::load (choice.userName, processor); break;
    }

    // Result 0 is a dismissal, so only an actual choice repaints the anchor.
    if (result >= 1 && anchor != nullptr)
        anchor->repaint();
}

void PresetSide::askToSavePreset()
{
    const auto proposed = proposedPresetName (processor);
    // Each opened dialog gets a new serial; saveAnswered ignores an answer that carries an older
    // one.
    const auto serial = ++saveDialogSerial;

    // The open dialog is closed before the new one is made; its late answer carries the old
    // serial.
    saveDialog.reset();
    saveDialog = makeSaveDialog (owner, proposed, [side = juce::WeakReference<PresetSide> (this), serial] (int result)
    {
        if (side != nullptr)
            side->saveAnswered (serial, result);
    });
}

void PresetSide::saveAnswered (int dialog, int result)
{
    // Drops answers from a replaced dialog and answers that arrive after the dialog was closed.
    if (dialog != saveDialogSerial || saveDialog == nullptr)
        return;

    const auto name = saveDialog->getTypedName().trim();

    // Any result other than 1 counts as a cancel, and a name that trims to empty closes the dialog
    // without saving.
    if (result != 1 || name.isEmpty())
    {
        saveDialog.reset();
        return;
    }

    trySave (name, false);
}

void PresetSide::trySave (const juce::String& name, bool replaceAnother)
{
    using Result = SaveOutcome::Result;

    // Cleared before the write, so the edited mark stops comparing against the state cached before
    // this save.
    clearCache();
    const auto outcome = savePreset (processor, name, replaceAnother);

    switch (outcome.result)
    {
        case Result::unusableName:
            // The dialog stays open and asks again, with the reason the name was refused.
            saveDialog->askAgain (unusableNameMessage());
            return;

        case Result::replacesAnother:
        {
            // Captured so the confirmation's answer is ignored if the save dialog was replaced or
            // closed while it was open.
            const auto serial = saveDialogSerial;
            confirm (owner, { "Replace Preset", replaceQuestion (name, outcome), "Replace" },
                     [side = juce::WeakReference<PresetSide> (this), serial, name] (bool replace)
            {
                if (side == nullptr || serial != side->saveDialogSerial || side->saveDialog == nullptr)
                    return;

                if (replace)
                    side->trySave (name, true);
                else
                    side->saveDialog->askAgain (PresetDialogs::saveMessage);
            });
            return;
        }

        case Result::notWritten:
            saveDialog.reset();
            notify (owner, "Could Not Save", notWrittenMessage (outcome));
            break;

        case Result::saved:
        // noName closes the dialog just as a successful save does.
        case Result::noName:
            saveDialog.reset();
            break;
    }

    // Reached only after the dialog has closed; the unusable-name and replace paths return early,
    // leaving it open.
    owner.repaint();
}

void PresetSide::askToDeletePreset()
{
    // Only a loaded user preset can be deleted; an empty name returns without asking.
    const auto name = UserPresets::loaded (processor);

    if (name.isEmpty())
        return;

    confirm (owner, { "Delete Preset", deleteQuestion (name), "Delete" },
             [side = juce::WeakReference<PresetSide> (this), name] (bool remove)
    {
        if (remove && side != nullptr)
            side->deleteConfirmed (name);
    });
}

void PresetSide::deleteConfirmed (const juce::String& name)
{
    // On failure the cache is kept and the user is told.
    if (! deletePreset (processor, name))
    {
        notify (owner, "Could Not Delete", notDeletedMessage (name));
        return;
    }

    clearCache();
    owner.repaint();
}

void PresetSide::showPresetsFolder()
{
    const auto folder = UserPresets::folder();
    // Created first so the browser opens an existing folder even before any preset has been saved.
    folder.createDirectory();

    // openFolder may be replaced with an empty function, in which case the folder is only created.
    if (openFolder)
        openFolder (folder);
}

void PresetSide::clearCache()
{
    cachedPresetName = {};
    cachedPresetState = {};
}

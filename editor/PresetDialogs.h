// The preset side's dialogs: the Save Preset dialog, confirmations and notices.
// Each is made through a factory type, so the owner can be handed stand-ins;
// the real ones below are JUCE alert windows, which need a display.

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The open save dialog as its owner sees it.
class SavePresetDialog
{
public:
    virtual ~SavePresetDialog() = default;

    // The text of the dialog's "name" editor, as typed.
    virtual juce::String getTypedName() const = 0;

    // Shows message in place of the dialog's message and waits for another
    // answer; the typed text stays.
    virtual void askAgain (const juce::String& message) = 0;
};

// Opens a save dialog over owner proposing a name; onResult gets 1 for
// "Save", 0 for "Cancel" (or the dialog closed), every time an answer is
// given. The dialog lives as long as the pointer returned.
using SaveDialogFactory = std::function<std::unique_ptr<SavePresetDialog> (
    juce::Component& owner, const juce::String& proposedName, std::function<void (int)> onResult)>;

// A question whose yes does something that cannot be undone.
struct Confirmation
{
    juce::String title;
    juce::String message;
    juce::String action; // the caption of the button that does it
};

// Shows a confirmation over owner; onAnswer gets true only for a click on
// the action button.
using ConfirmationFactory = std::function<void (
    juce::Component& owner, const Confirmation& confirmation, std::function<void (bool)> onAnswer)>;

// Shows a notice with a single "OK" button over owner.
using NoticeFactory = std::function<void (juce::Component& owner, const juce::String& title, const juce::String& message)>;

namespace PresetDialogs
{
// The save dialog's own message.
extern const char* const saveMessage;

// "Save Preset": the message, a "name" editor holding the proposed name (all
// of it selected, so typing replaces it), "Save" (Return) and "Cancel"
// (Escape); modal, with the keyboard focus.
std::unique_ptr<SavePresetDialog> openSaveDialog (juce::Component& owner, const juce::String& proposedName,
                                                  std::function<void (int)> onResult);

// The buttons of a confirmation: the action button first, with no key of its
// own and never taking the keyboard focus, so that only a click does it;
// then "Cancel", the default, with both Return and Escape. (JUCE's own
// two-button box would give the first button Return and its first letter.)
void addConfirmationButtons (juce::AlertWindow& window, const juce::String& action);

// A confirmation box with the question icon and those buttons, deleted when
// answered.
void showConfirmation (juce::Component& owner, const Confirmation& confirmation, std::function<void (bool)> onAnswer);

// JUCE's asynchronous message box with the information icon and "OK".
void showNotice (juce::Component& owner, const juce::String& title, const juce::String& message);
} // namespace PresetDialogs

/*
 * Implements the preset dialogs with JUCE alert windows. The save dialog is an object its owner
 * keeps, so it can ask again. Confirmations and notices are shown and then left to JUCE. Each
 * answer reaches the caller through a callback holding its own copy of the caller's function.
 * Focus is set after each window goes modal, so Return saves in the save dialog and cancels in a
 * confirmation.
 */
#include "editor/PresetDialogs.h"

namespace PresetDialogs
{
const char* const saveMessage = "Save the sound and the text you have now as a preset of your own:";

namespace
{
// The key under which the name editor is added and later read back.
const juce::String nameEditor { "name" };

class SaveWindow final : public SavePresetDialog
{
public:
    // The window is a member, so it lives exactly as long as the returned dialog; the constructor
    // makes it modal at once.
    SaveWindow (juce::Component& owner, const juce::String& proposedName, std::function<void (int)> resultCallback)
        : window ("Save Preset", saveMessage, juce::MessageBoxIconType::NoIcon, &owner),
          onResult (std::move (resultCallback))
    {
        window.addTextEditor (nameEditor, proposedName, {});
        window.addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
        window.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        waitForAnswer();
    }

    juce::String getTypedName() const override
    {
        return window.getTextEditorContents (nameEditor);
    }

    void askAgain (const juce::String& message) override
    {
        window.setMessage (message);
        waitForAnswer();
    }

private:
    // Passes false for deletion on dismissal because the window is a member destroyed with this
    // object; that also lets askAgain make it modal again after each answer.
    void waitForAnswer()
    {
        // The callback may run after this object is gone (deleting the window
        // ends its modal state): it holds only its own copy of onResult.
        window.enterModalState (true, juce::ModalCallbackFunction::create ([callback = onResult] (int result)
        {
            if (callback)
                callback (result);
        }),
                                false);

        // The window hands its focus to its first button; typing belongs in
        // the name, all of it selected so that it replaces the proposal.
        if (auto* editor = window.getTextEditor (nameEditor))
        {
            editor->grabKeyboardFocus();
            editor->selectAll();
        }
    }

    juce::AlertWindow window;
    std::function<void (int)> onResult;
};
} // namespace

std::unique_ptr<SavePresetDialog> openSaveDialog (juce::Component& owner, const juce::String& proposedName,
                                                  std::function<void (int)> onResult)
{
    return std::make_unique<SaveWindow> (owner, proposedName, std::move (onResult));
}

void addConfirmationButtons (juce::AlertWindow& window, const juce::String& action)
{
    window.addButton (action, 1);
    window.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::escapeKey));

    // A focused button presses itself on Return: the action button must
    // never hold the focus, and Cancel takes it.
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setWantsKeyboardFocus (button->getButtonText() == "Cancel");
}

void showConfirmation (juce::Component& owner, const Confirmation& confirmation, std::function<void (bool)> onAnswer)
{
    // Allocated with new and made modal with deletion on dismissal (the final true), so the window
    // deletes itself once answered.
    auto* window = new juce::AlertWindow (confirmation.title, confirmation.message,
                                          juce::MessageBoxIconType::QuestionIcon, &owner);
    addConfirmationButtons (*window, confirmation.action);

    // Only the action button returns 1; any other result, including Cancel's 0, answers false.
    window->enterModalState (true, juce::ModalCallbackFunction::create ([answer = std::move (onAnswer)] (int result)
    {
        if (answer)
            answer (result == 1);
    }),
                             true);

    // After the window is modal, focus goes to the only button left wanting it, Cancel, so Return
    // cancels.
    for (auto* child : window->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getWantsKeyboardFocus())
            button->grabKeyboardFocus();
}

void showNotice (juce::Component& owner, const juce::String& title, const juce::String& message)
{
    // The null callback means the OK press is not reported to anyone.
    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::InfoIcon)
                                      .withTitle (title)
                                      .withMessage (message)
                                      .withButton ("OK")
                                      .withAssociatedComponent (&owner),
                                  nullptr);
}
} // namespace PresetDialogs

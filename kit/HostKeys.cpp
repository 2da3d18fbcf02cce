/*
 * For the editor's lifetime, listens to the desktop's focus changes. When a button, slider or
 * combo box inside the editor gains focus, it drops that focus on a later message-loop pass.
 */
#include "kit/HostKeys.h"

namespace qel::hostkeys
{
KeysToHost::KeysToHost (juce::Component& editor)
    : root (editor)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

KeysToHost::~KeysToHost()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void KeysToHost::focusChanged (juce::Component* focused)
{
    // Focus outside the editor, or on the editor itself, is left alone; isParentOf is false for
    // root.
    if (focused == nullptr || ! root.isParentOf (focused))
        return;

    const bool control = dynamic_cast<juce::Button*> (focused) != nullptr
                      || dynamic_cast<juce::Slider*> (focused) != nullptr
                      || dynamic_cast<juce::ComboBox*> (focused) != nullptr;

    if (! control)
        return;

    // Deferred so the focusing click finishes first. The SafePointer and the focus check skip a
    // control that was deleted or lost focus meanwhile.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (focused)]
    {
        if (auto* c = safe.getComponent(); c != nullptr && c->hasKeyboardFocus (false))
            c->giveAwayKeyboardFocus();
    });
}
} // namespace qel::hostkeys

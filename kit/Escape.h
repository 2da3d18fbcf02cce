#pragma once

// Escape pressed alone (no shift, ctrl, alt or command): the key that closes a
// card or panel drawn over the editor.

#include <juce_gui_basics/juce_gui_basics.h>

namespace qel
{
inline bool isPlainEscape (const juce::KeyPress& key)
{
    const auto modifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                         | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;

    return key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().testFlags (modifiers);
}
} // namespace qel

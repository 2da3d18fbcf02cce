// Giving the keyboard back to the host: after a click gives a button, slider
// or combo box inside the editor the keyboard focus, the focus is given away
// on the next message-loop pass, so the host window receives the keys again.
// Text editors keep the focus. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qel::hostkeys
{
class KeysToHost : private juce::FocusChangeListener
{
public:
    explicit KeysToHost (juce::Component& editor);
    ~KeysToHost() override;

    /** What the desktop's focus change calls; public so it can be driven directly. */
    void focusChanged (juce::Component* focused);

private:
    void globalFocusChanged (juce::Component* focused) override { focusChanged (focused); }

    juce::Component& root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeysToHost)
};
} // namespace qel::hostkeys

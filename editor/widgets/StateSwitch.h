// A framed toggle driven by two callbacks instead of a parameter (the strip's
// KEEP TEXT switch, which follows the processor's keep-text state).

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SwashelsUI
{

class StateSwitch : public juce::Component
{
public:
    StateSwitch (const juce::String& caption, const juce::String& helpText);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Takes the state from getState and repaints when it changed (the frame loop calls this).
    void refresh();
    void draw (juce::Graphics& g, bool hover) const;

    std::function<bool()> getState;
    std::function<void (bool)> setState;
    juce::String caption;
    bool shownState = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateSwitch)
};

} // namespace SwashelsUI

// A momentary button that acts on mouse down (the Mix and Restart buttons).

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SwashelsUI
{

class PressButton : public juce::Component
{
public:
    PressButton (const juce::String& caption, const juce::String& helpText);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    void draw (juce::Graphics& g, bool hover, bool down) const;

    std::function<void()> onPress;
    juce::String caption;
    bool dimmed = false; // no frame unless hovered, quiet caption; still fires

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PressButton)
};

} // namespace SwashelsUI

// The on-screen mod wheel: a vertical 0..1 level driven by two callbacks.

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SwashelsUI
{

class WheelBar : public juce::Component
{
public:
    WheelBar();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Takes the value from getValue when it moved by more than 0.002 and
    // repaints (the frame loop calls this, and so does every press).
    void refresh();
    void draw (juce::Graphics& g, bool hover) const;

    std::function<float()> getValue;
    std::function<void (float)> setValue;
    juce::Colour colour;
    float shownValue = 0.0f;

private:
    void setFromY (float y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WheelBar)
};

} // namespace SwashelsUI

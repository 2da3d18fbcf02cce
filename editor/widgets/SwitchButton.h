// A framed toggle bound to a switch parameter (the strip's Hold and Read On).

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace SwashelsUI
{

// The face every framed toggle shares: tinted and outlined in the accent when on.
void drawSwitchFace (juce::Graphics& g, int width, int height, const juce::String& caption, bool on, bool hover);

class SwitchButton : public juce::Component
{
public:
    SwitchButton (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::String& caption,
                  const juce::String& helpText);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    void draw (juce::Graphics& g, bool hover) const;

    juce::RangedAudioParameter* param;
    juce::String caption;
    juce::ParameterAttachment attachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchButton)
};

} // namespace SwashelsUI

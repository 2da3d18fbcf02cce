// A vertical fader bound to one host parameter, used inside the mixer card.

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace SwashelsUI
{

class MixFader : public juce::Component
{
public:
    MixFader (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::String& caption,
              const juce::String& helpText, juce::Colour colour);
    ~MixFader() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // Takes hover as an argument instead of reading the mouse, so the drawing depends only on the
    // parameter and this flag.
    void draw (juce::Graphics& g, bool hover) const;

    // Track geometry: its length, left edge and bottom.
    float trackLength() const;
    float trackX() const;
    float trackBottom() const;

    // Non-owning pointer into the parameters held by the tree passed to the constructor.
    juce::RangedAudioParameter* param;
    juce::String caption;
    juce::Colour colour;
    // The attachment keeps the fader and the host parameter in step; JUCE calls its change
    // callback on the message thread when the parameter moves from automation, a preset or another
    // widget.
    juce::ParameterAttachment attachment;
    bool dragging = false;
    float dragStart = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixFader)
};

} // namespace SwashelsUI

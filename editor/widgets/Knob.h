// A rotary control bound to one host parameter: caption above, a 270 degree
// dial, value text below. A knob bound to a switch parameter is an ON/OFF pill.

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace SwashelsUI
{

class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::String& caption,
          const juce::String& helpText, juce::Colour colour);
    ~Knob() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    // The knob as drawn with the mouse over it or not.
    void draw (juce::Graphics& g, bool hover) const;
    // The caption's font: 10.5 on a knob taller than 90 px, else 9.5, shrunk
    // in half steps (never below 8) while the caption is wider than W - 4.
    juce::Font captionFont() const;
    // The area the knob draws into, in its parent's coordinates: the value
    // text reaches 8 px beyond either side.
    juce::Rectangle<int> paintedBounds() const;
    // What a repaint of the knob covers, in its parent's coordinates (its own
    // coordinates without a parent): its painted bounds and any neighbouring
    // knob whose value text reaches into them.
    juce::RectangleList<int> repaintRegion() const;
    // Repaints that region through the parent, so the overhanging value text
    // never leaves stale pixels beside the knob.
    void repaintAll();

    bool fromZero = false;
    juce::RangedAudioParameter* param;
    juce::String caption;
    juce::Colour colour;
    juce::ParameterAttachment attachment;
    bool isToggle;
    bool dragging = false;
    bool dimmed = false;
    bool emphasised = false;
    float dragStart = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

} // namespace SwashelsUI

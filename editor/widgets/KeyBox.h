// The header's key box: "KEY", the chosen key and scale, and a LOCK switch.
// LOCK toggles "keyLock"; a press anywhere else opens the key picker.

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SwashelsUI
{

class KeyBox : public juce::Component
{
public:
    explicit KeyBox (juce::AudioProcessorValueTreeState& tree);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;

    // The value box and the lock pill, in box coordinates.
    juce::Rectangle<int> valueBox() const;
    juce::Rectangle<int> lockPill() const;
    // The box as drawn; hoverValue: the mouse is over the value box.
    void draw (juce::Graphics& g, bool hoverValue) const;

    std::function<void()> onOpen;
    juce::RangedAudioParameter* lockParam;
    juce::RangedAudioParameter* rootParam;
    juce::RangedAudioParameter* modeParam;
    juce::ParameterAttachment lockAttachment;
    juce::ParameterAttachment rootAttachment;
    juce::ParameterAttachment modeAttachment;

private:
    bool valueHovered = false; // the value box was drawn hovered
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyBox)
};

} // namespace SwashelsUI

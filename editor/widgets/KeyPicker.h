// The overlay card opened from the key box: pick a note, then a scale, and
// toggle the lock. A note pick sounds at once and keeps the card open; a
// scale pick closes it. It never deletes itself; it asks through onClose.

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SwashelsUI
{

class KeyPicker : public juce::Component
{
public:
    static constexpr float cardWidth = 488.0f;
    static constexpr float cardHeight = 280.0f;

    // The picker on tree, anchored on the key box's bounds; root starts at
    // the current "keyRoot". It wants keyboard focus.
    KeyPicker (juce::AudioProcessorValueTreeState& tree, juce::Rectangle<float> anchor, juce::Colour colour);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void drawChoice (juce::Graphics& g, juce::Rectangle<float> cell, const juce::String& name, bool selected,
                     juce::Point<float> mouse) const;

    // The picker as drawn with the mouse at mouse (picker coordinates).
    void draw (juce::Graphics& g, juce::Point<float> mouse) const;

    // The cells, in picker coordinates.
    juce::Rectangle<float> noteCell (int index) const;
    juce::Rectangle<float> scaleCell (int mode) const;
    juce::Rectangle<float> lockRow() const;

    std::function<void()> onClose;
    juce::AudioProcessorValueTreeState* tree;
    juce::Rectangle<float> anchor;
    juce::Rectangle<float> card;
    juce::Colour colour;
    const char* lockID = "keyLock";
    const char* rootID = "keyRoot";
    const char* modeID = "keyMode";
    int root = 0;

private:
    void write (const char* parameterID, float plainValue);
    float plain (const char* parameterID) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPicker)
};

} // namespace SwashelsUI

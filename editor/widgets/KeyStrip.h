// The 88-key on-screen keyboard (A0 to C8). Pressing and dragging plays notes
// on MIDI channel 1 of the processor's keyboard state; keys light while their
// notes are held or still sounding.

#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace SwashelsUI
{

class KeyStrip : public juce::Component
{
public:
    static constexpr int numKeys = 88;
    static constexpr int lowestNote = 21; // A0
    static constexpr int numWhiteKeys = 52;

    explicit KeyStrip (juce::MidiKeyboardState& state);
    ~KeyStrip() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The key index (0..87) under point on a strip of the given size; never -1.
    static int keyAt (juce::Point<float> size, juce::Point<float> point);

    // Recomputes the lit keys (held in the keyboard state on any channel, or
    // else isLit) and repaints when they changed; returns whether they did.
    bool refreshLit();

    std::function<bool (int note)> isLit;
    juce::MidiKeyboardState* keyboardState;
    int heldKey = -1;
    int hoverKey = -1;
    std::array<bool, numKeys> lit {};

private:
    void setHover (int key);
    void play (int key, float y);
    void release();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyStrip)
};

} // namespace SwashelsUI

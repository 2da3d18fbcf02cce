// The overlay card titled "MIX" that the Mix button opens: five faders in two
// groups (Letters, Numbers, Symbols | Robot, Pad) over a veil that covers the
// editor. It never deletes itself; it asks its owner through onClose.

#pragma once

#include "editor/widgets/MixFader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace SwashelsUI
{

class MixCard : public juce::Component
{
public:
    MixCard() = default;
    ~MixCard() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Adds a fader as a visible child, after the ones already there.
    MixFader& addFader (std::unique_ptr<MixFader> fader);

    std::function<void()> onClose;
    juce::Rectangle<float> anchor;
    juce::Rectangle<float> card;
    int groupStart = 0;
    std::vector<std::unique_ptr<MixFader>> faders;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixCard)
};

// One fader of the mixer.
struct MixFaderEntry
{
    const char* parameterID;
    const char* caption;
    const char* helpText;
};

// The mixer's faders in order; the second group starts at mixGroupStart.
extern const MixFaderEntry mixFaderTable[5];
inline constexpr int mixGroupStart = 3;

// A mixer card holding the table's faders on tree, anchored on the Mix
// button's bounds, each fader in colour; it wants keyboard focus. The owner
// sets onClose, adds it and sizes it to the whole content.
std::unique_ptr<MixCard> makeMixCard (juce::AudioProcessorValueTreeState& tree, juce::Rectangle<float> anchor,
                                      juce::Colour colour);

} // namespace SwashelsUI

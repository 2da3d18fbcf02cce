// The round "i" button that opens a product's About card.

#pragma once

#include "kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qel::family
{

class InfoButton : public juce::Button
{
public:
    explicit InfoButton (const Palette& palette);

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    const Palette* palette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoButton)
};

} // namespace qel::family

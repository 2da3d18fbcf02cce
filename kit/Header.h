// The bar across the top of an editor: the maker's wordmark, a divider, the
// product's name and tagline, the preset pill and the About button.

#pragma once

#include "kit/InfoButton.h"
#include "kit/Palette.h"
#include "kit/PresetPill.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qel::family
{

class Header : public juce::Component
{
public:
    // The wordmark's box; its height is also that of the divider.
    static constexpr float wordmarkWidth = 115.92296f;
    static constexpr float wordmarkHeight = 26.0f;

    // The palette must outlive the header.
    Header (const Palette& palette, juce::String product, juce::String tagline, PresetPill::Source source);

    void resized() override;
    void paint (juce::Graphics& g) override;

    // Called when the About button is clicked; may be empty.
    std::function<void()> onInfo;

private:
    const Palette* palette;
    juce::String product;
    juce::String tagline;

public:
    PresetPill pill;
    InfoButton info;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};

} // namespace qel::family

// The colours a product hands to the kit's family components (header, preset
// pill, footer, About panel). The product's content owns it; the components
// keep a pointer to it, so it must outlive them.
#pragma once

#include "kit/Colours.h"

namespace qel::family
{
struct Palette
{
    juce::Colour background = colours::background; // the product's window background
    juce::Colour panel = colours::panel;           // body of the About card
    juce::Colour line = colours::divider;          // outlines and dividers (components usually brighten it)
    juce::Colour text = colours::textPrimary;      // primary text and the wordmark
    juce::Colour textDim = colours::textMuted;     // secondary text
    juce::Colour accent = colours::accent;         // accent text and highlights
    juce::Colour fill = colours::panel;            // fill of buttons and of the preset pill
    juce::Colour fillHover = colours::track;       // the same under the mouse
    float radius = -1.0f;                          // pill corner radius; negative: half the pill's height
};
} // namespace qel::family

// The maker's wordmark, drawn from its two embedded drawings.

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qel::family
{

// Draws the block wordmark in colour, sized so that the plain wordmark's height
// would fill 0.8343589 of the area's height, centred vertically, starting at the
// area's left edge. Draws nothing when a drawing cannot be used.
void drawWordmark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

namespace detail
{
    // The placement rule on given drawings: the plain one is only measured, a
    // copy of the block one is drawn with its black replaced by colour. Nothing
    // is drawn when either is null or empty, the plain height is not positive
    // or the scale is not finite.
    void drawWordmark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                       const juce::Drawable* plain, const juce::Drawable* block);

    // The block drawing's shapes sit this many drawing units below the plain ones.
    inline constexpr float blockOffset = 18.72f;
    // The share of the area's height the plain wordmark's height fills.
    inline constexpr float heightShare = 0.8343589f;
} // namespace detail

} // namespace qel::family

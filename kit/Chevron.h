// The small stroked arrow heads of the preset pill.

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qel::family::detail
{

// direction -1 points left, +1 right, 0 down; centred on c, stroked 1.5 wide
// with curved joints and rounded ends.
void drawChevron (juce::Graphics& g, juce::Point<float> c, int direction, juce::Colour colour);

} // namespace qel::family::detail

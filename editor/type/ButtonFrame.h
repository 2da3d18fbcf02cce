#pragma once

// The frame the small type buttons (font, fit) share: a panel fill and a 1 px
// outline that brightens under the pointer.

#include "editor/type/Colours.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace SwashelsUI
{
// The outline's colour, for anything else the button draws in it.
inline juce::Colour buttonOutline (bool hover)
{
    return hover ? colours::dim : colours::line.brighter (0.2f);
}

// Fills `size` with the panel colour and strokes its edge. The outline is
// centred on a frame at half-pixel coordinates, so its lines fall on whole
// pixels (Graphics::drawRect draws inside its rectangle instead).
inline void drawButtonFrame (juce::Graphics& g, juce::Rectangle<int> size, bool hover)
{
    const juce::Rectangle<float> frame (0.5f, 0.5f, juce::jmax ((float) size.getWidth() - 1.0f, 0.0f),
                                        juce::jmax ((float) size.getHeight() - 1.0f, 0.0f));
    g.setColour (colours::panel);
    g.fillRect (frame);

    juce::Path outline;
    outline.addRectangle (frame);
    g.setColour (buttonOutline (hover));
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}
} // namespace SwashelsUI

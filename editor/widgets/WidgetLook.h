// Drawing pieces the editor's small widgets share: the value font with extra
// kerning, the frame rectangle and the brightened outline colour.

#pragma once

#include "editor/type/Colours.h"
#include "editor/type/Type.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace SwashelsUI::look
{

// The value font of a size (the chosen face, scaled) with an extra kerning factor.
inline juce::Font valueFont (float size) { return SwashelsUI::valueFont (size); }

inline juce::Font valueFont (float size, float extraKerning)
{
    return SwashelsUI::valueFont (size).withExtraKerningFactor (extraKerning);
}

// A widget's frame: half-pixel inset so a 1 px outline lands on whole pixels.
inline juce::Rectangle<float> frame (int width, int height)
{
    return { 0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0) };
}

// Outlines a frame with a stroke centred on its edges, so the 1 px outline of
// a half-pixel frame covers the widget's outermost pixels exactly.
inline void outlineFrame (juce::Graphics& g, juce::Rectangle<float> frame, float thickness = 1.0f)
{
    juce::Path path;
    path.addRectangle (frame);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
}

// The idle outline of framed widgets: `line` brightened by 0.2 (0xff434346).
inline juce::Colour brightLine() { return colours::line.brighter (0.2f); }

} // namespace SwashelsUI::look

/*
 * Strokes a three-point chevron centred on c, opening downward for direction 0 or pointing
 * sideways otherwise.
 */
#include "kit/Chevron.h"

namespace qel::family::detail
{

void drawChevron (juce::Graphics& g, juce::Point<float> c, int direction, juce::Colour colour)
{
    juce::Path path;

    // Seven wide and 3.5 high, with its tip below the centre.
    if (direction == 0)
    {
        path.startNewSubPath (c.x - 3.5f, c.y - 1.5f);
        path.lineTo (c.x, c.y + 2.0f);
        path.lineTo (c.x + 3.5f, c.y - 1.5f);
    }
    else
    {
        // The sign of s mirrors the shape; the tip sits at c.x + s.
        const auto s = direction < 0 ? -1.75f : 1.75f;
        path.startNewSubPath (c.x - s, c.y - 4.0f);
        path.lineTo (c.x + s, c.y);
        path.lineTo (c.x - s, c.y + 4.0f);
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

} // namespace qel::family::detail

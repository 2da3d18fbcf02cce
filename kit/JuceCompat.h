// Bridges from the JUCE calls the interface is written against to their
// JUCE 7.0.5 forms. Every such bridge lives here and nowhere else.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <limits>
#include <memory>

namespace qel::compat
{
/** A font of the given typeface at the given height (newer JUCE: juce::FontOptions).
    Only height and kerning may be changed afterwards: bold or italic flags make
    JUCE 7 drop the typeface. A null typeface gives JUCE's default sans. */
inline juce::Font fontOf (const juce::Typeface::Ptr& typeface, float height)
{
    if (typeface == nullptr)
        return juce::Font (height);

    return juce::Font (typeface).withHeight (height);
}

/** The mouse position on the desktop (newer JUCE: Desktop::getMousePositionFloat,
    private in 7.0.5); whole pixels. */
inline juce::Point<float> mousePosition()
{
    return juce::Desktop::getMousePosition().toFloat();
}

/** Approximate comparison of doubles: equal when the difference is at most the
    smallest normal double, or at most the larger magnitude times the double
    epsilon; exact comparison when either is not finite. */
inline bool approximatelyEqual (double a, double b)
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<double>::min()
        || difference <= std::max (std::abs (a), std::abs (b)) * std::numeric_limits<double>::epsilon();
}

/** A drawable from SVG text (newer JUCE: Drawable::createFromSVGString). Null
    when the text does not parse, gives no drawable, or draws nothing. */
inline std::unique_ptr<juce::Drawable> drawableFromSVG (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    auto xml = juce::parseXML (juce::String::fromUTF8 (static_cast<const char*> (data), (int) size));

    if (xml == nullptr)
        return {};

    auto drawable = juce::Drawable::createFromSVG (*xml);

    if (drawable == nullptr || drawable->getDrawableBounds().isEmpty())
        return {};

    return drawable;
}

/** The ink bounds of a text laid out on one line from the origin (baseline at
    y = 0): the union of its glyph outlines, not the line boxes JUCE 7's
    PositionedGlyph::getBounds gives. */
inline juce::Rectangle<float> inkBounds (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline.getBounds();
}
} // namespace qel::compat

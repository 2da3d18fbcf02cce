// Turning embedded font files into typefaces safely. JUCE 7's
// Typeface::createSystemTypefaceFor crashes inside FreeType's loader on
// empty, random or truncated data, so the data is checked first.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qel::fonts
{
/** True when data looks like a whole sfnt font: a TrueType or OpenType tag,
    a table directory inside the buffer, and every table inside the buffer. */
bool isFontData (const void* data, size_t size);

/** A typeface of the font data, or null when the data is not a font. */
juce::Typeface::Ptr typefaceFrom (const void* data, size_t size);

/** True when the font's character map gives the character a glyph (the
    Unicode cmap subtables of format 4 or 12). False for data that is not a
    font. JUCE 7 draws a missing character as the font's .notdef box and
    offers no way to ask; this reads the font itself. */
bool hasCharacter (const void* data, size_t size, juce::juce_wchar character);
} // namespace qel::fonts

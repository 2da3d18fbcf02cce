// The editor's type: every editor text is drawn in one of two embedded
// terminal faces, chosen by the user and remembered in the kit's settings
// ("font.CLATTERMERE" = "Terminal" or "Digital"). Each face is scaled to look
// the size of the kit's mono font. Characters the faces lack are drawn by
// drawCharacter: block elements as rectangles, anything else in DejaVu Sans
// Mono. typedFont gives a font that itself draws what the face lacks in
// DejaVu Sans Mono, for text the user types.
// Process-wide state, message thread only.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace SwashelsUI
{
namespace type
{
    /** The stored name of a face: 0 "Terminal" (VT323), 1 "Digital" (Share Tech Mono). */
    const char* faceName (int face);

    /** True when the face has a glyph of its own for the character. */
    bool hasGlyph (int face, juce::juce_wchar c);

    /** True for the block elements U+2581 … U+2593, which are drawn as rectangles. */
    bool isBlock (juce::juce_wchar c);

    /** DejaVu Sans Mono, for characters the terminal faces lack, at a height that
        gives it the cap height of the face's font of the given height. */
    juce::Font fallback (int face, float height);

    /** The face at a height, drawing every character it lacks in the fallback
        face (sized as fallback() gives it) and the rest in the face itself. */
    juce::Font withFallback (int face, float height);

    /** Draws one character centred in a cell in the given colour: block
        elements as rectangles filling their share of the cell (shades at 25,
        50 or 75 % alpha), characters the font's face lacks in the fallback
        face, the rest in the font. */
    void drawCharacter (juce::Graphics& g, juce::juce_wchar c, const juce::Font& font, juce::Rectangle<float> cell,
                        juce::Colour colour);

    namespace detail
    {
        /** The chosen face, 0 or 1; read from the settings on first call. */
        int chosen();

        /** Makes face the chosen one. When it differs, the generation rises and
            its name is stored in the settings. Returns whether it changed. */
        bool choose (int face);

        /** The face (0 VT323, any other Share Tech Mono) at a height; the bool has no effect. */
        juce::Font raw (int face, float height, bool = false);

        /** The face's size factor: its cap height brought to 1.12 times the kit
            mono font's, unless its digits would then be wider than the mono's. */
        float scaleFor (int face);

        /** The face generation: rises by one each time the chosen face changes;
            views that cache glyphs or fonts rebuild when it moved. */
        int& generation();
    } // namespace detail
} // namespace type

/** The caption font of a size: the chosen face at (size + 1) times its factor,
    with an extra kerning factor of 0.12. */
juce::Font labelFont (float size);

/** The value font of a size, for values and names: the chosen face at size
    times its factor. */
juce::Font valueFont (float size);

/** The value font of a size for text the user typed or chose (the text box,
    the legend's characters): characters the chosen face lacks are drawn in
    the fallback face, so text in any script stays visible. */
juce::Font typedFont (float size);
} // namespace SwashelsUI

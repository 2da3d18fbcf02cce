// A typeface that draws each character in a primary face when that face has
// a glyph for it and in a fallback face otherwise, so text in scripts the
// terminal faces lack (Greek, Cyrillic, block elements, …) stays visible
// while everything else keeps the primary face's look. Metrics (ascent,
// descent, line height) are the primary's; fallback glyphs are scaled by a
// fixed factor so their capitals stand as tall as the primary's.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace SwashelsUI::type
{
class TypefaceWithFallback : public juce::Typeface
{
public:
    // primaryHas tells whether the primary face has a glyph of its own for a
    // character. fallbackScale is the fallback glyphs' size against the
    // primary's at the same font height.
    TypefaceWithFallback (const juce::String& name, juce::Typeface::Ptr primary, juce::Typeface::Ptr fallback,
                          float fallbackScale, std::function<bool (juce::juce_wchar)> primaryHas);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                           float fontHeight) override;
    bool isHinted() const override;

    // Whether a character is drawn by the primary face. Glyph numbers of
    // JUCE's file typefaces are character codes, so this also tells which
    // face a glyph number belongs to.
    bool drawnByPrimary (juce::juce_wchar c);

private:
    juce::Typeface::Ptr primary, fallback;
    float scale;
    std::function<bool (juce::juce_wchar)> primaryHas;
    // Basic Multilingual Plane look-ups, filled as characters are met:
    // 0 not looked up yet, 1 primary, 2 fallback.
    std::vector<juce::uint8> known;
};
} // namespace SwashelsUI::type

/*
 * A JUCE typeface that splits text into runs, lays out each run with whichever face draws it, and
 * scales fallback runs by a fixed factor. drawnByPrimary decides this per character and caches its
 * answers for the Basic Multilingual Plane in known. Layout, outlines and edge tables all route
 * through it, so placement and rendering agree on the face. Vertical metrics come from the primary
 * alone, so mixed lines keep one baseline and one line height.
 */
#include "editor/type/TypefaceWithFallback.h"

namespace SwashelsUI::type
{
TypefaceWithFallback::TypefaceWithFallback (const juce::String& name, juce::Typeface::Ptr primaryFace,
                                            juce::Typeface::Ptr fallbackFace, float fallbackScale,
                                            std::function<bool (juce::juce_wchar)> has)
    // A name of its own: JUCE's glyph caches tell fonts apart by name, and this
    // face draws characters the primary alone does not.
    : juce::Typeface (name, primaryFace != nullptr ? primaryFace->getStyle() : juce::String ("Regular")),
      primary (std::move (primaryFace)),
      fallback (std::move (fallbackFace)),
      scale (fallbackScale),
      primaryHas (std::move (has)),
      known (0x10000, 0)
{
    // The metric, layout and glyph calls dereference primary, so it must be non-null.
    jassert (primary != nullptr);
}

float TypefaceWithFallback::getAscent() const { return primary->getAscent(); }
float TypefaceWithFallback::getDescent() const { return primary->getDescent(); }
float TypefaceWithFallback::getHeightToPointsFactor() const { return primary->getHeightToPointsFactor(); }
bool TypefaceWithFallback::isHinted() const { return primary->isHinted(); }

bool TypefaceWithFallback::drawnByPrimary (juce::juce_wchar c)
{
    // Without a fallback face, every character goes to the primary, whatever primaryHas says.
    if (fallback == nullptr)
        return true;

    // Codes outside 0 to 0xFFFF skip the table and ask primaryHas every time.
    if (c < 0 || c >= (juce::juce_wchar) known.size())
        return primaryHas (c);

    auto& entry = known[(size_t) c];
    // Each BMP code is looked up once, and later calls read 1 or 2 from the table.
    if (entry == 0)
        entry = primaryHas (c) ? 1 : 2;

    return entry == 1;
}

float TypefaceWithFallback::getStringWidth (const juce::String& text)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    getGlyphPositions (text, glyphs, offsets);
    // xOffsets holds one entry more than the glyphs, and its last entry is the total advance.
    return offsets.isEmpty() ? 0.0f : offsets.getLast();
}

void TypefaceWithFallback::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                              juce::Array<float>& xOffsets)
{
    // The leading 0 is the first glyph's start; each offset added later is the end of one glyph,
    // which is also the next glyph's start.
    xOffsets.add (0.0f);
    float x = 0.0f;

    // Runs of characters of one face are laid out by that face as a whole, so
    // the primary's own spacing between neighbours is kept.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto start = p;
        const bool inPrimary = drawnByPrimary (*p);
        // Extends the run while the face choice stays the same; "ab" drawn by the primary followed
        // by one fallback character gives two runs.
        while (! p.isEmpty() && drawnByPrimary (*p) == inPrimary)
            ++p;

        const juce::String run (start, p);
        auto& face = inPrimary ? *primary : *fallback;
        const auto factor = inPrimary ? 1.0f : scale;

        juce::Array<int> runGlyphs;
        juce::Array<float> runOffsets;
        face.getGlyphPositions (run, runGlyphs, runOffsets);

        for (int i = 0; i < runGlyphs.size(); ++i)
        {
            glyphs.add (runGlyphs[i]);
            // Run offsets are scaled and shifted by the runs before: with x = 20 and scale 0.8, a
            // fallback glyph ending at 10 lands at 28.
            xOffsets.add (x + factor * runOffsets[i + 1]);
        }

        // x advances by the run's scaled total advance, which becomes the next run's start.
        x += factor * (runOffsets.isEmpty() ? 0.0f : runOffsets.getLast());
    }
}

bool TypefaceWithFallback::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // Glyph numbers are taken as character codes, so the face chosen here is the one chosen in
    // layout.
    if (drawnByPrimary ((juce::juce_wchar) glyphNumber))
        return primary->getOutlineForGlyph (glyphNumber, path);

    if (! fallback->getOutlineForGlyph (glyphNumber, path))
        return false;

    // Outlines stand on the baseline at y = 0, so scaling keeps them on it.
    path.applyTransform (juce::AffineTransform::scale (scale));
    return true;
}

juce::EdgeTable* TypefaceWithFallback::getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform,
                                                             float fontHeight)
{
    if (drawnByPrimary ((juce::juce_wchar) glyphNumber))
        return primary->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);

    // Scaling before the caller's transform shrinks the glyph about its baseline origin, and the
    // height passed is scaled to match.
    return fallback->getEdgeTableForGlyph (glyphNumber, juce::AffineTransform::scale (scale).followedBy (transform),
                                           fontHeight * scale);
}
} // namespace SwashelsUI::type

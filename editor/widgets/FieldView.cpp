// The field view's state, its incremental painting and the mouse keyboard.
//
// Painting keeps three images at the display's physical resolution: `base`
// holds every cell unlit with the glow and scan-line overlay over it,
// `composite` the picture on screen, and `overlay` the glow and scan lines
// alone. Each frame only the cells whose displayed level changed are patched
// into `composite`: from `base` when a cell goes dark, otherwise from a cached
// opaque cell image with the overlay blended back over it. When the shown
// characters change (`dirty`), only the cells whose character differs are
// redrawn in `base`; the whole of it is drawn again only for a new size or
// face. Every cell is drawn clipped to its own rectangle, so a patch never
// touches its neighbours and a patched base equals a freshly drawn one.

#include "editor/widgets/FieldView.h"

#include "core/PluginProcessor.h"
#include "editor/type/Colours.h"
#include "editor/type/Type.h"
#include "engine/CharacterCode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace SwashelsUI
{
namespace
{
constexpr const char* idleHint = "Play your keyboard, or click the field: low notes left, high right. Each lit character is a sound.";
const juce::Colour dotColour { 0xff18181b };
const juce::Colour scanLine { 0x29000000 };
constexpr double idleHintAfter = 6.0;

// The block elements the scramble view shows for codes 127..159, by code % 11.
constexpr char32_t scrambleBlocks[] = { 0x2591, 0x2592, 0x2593, 0x2588, 0x2581, 0x2582, 0x2583, 0x2584, 0x2585, 0x2586, 0x2587 };

// Key positions on an 88-key keyboard from A0 (21) to C8 (108), in units of
// half a white key (1/104 of the width): a white key sits at the middle of its
// span, a black key on the border between its white neighbours.
constexpr int lowestNote = 21;
constexpr int highestNote = 108;
constexpr int numKeys = highestNote - lowestNote + 1;
constexpr int numWhiteKeys = 52;

constexpr bool isBlackKey (int note)
{
    const int pc = note % 12;
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}

struct KeyPositions
{
    int doubled[numKeys] {};

    constexpr KeyPositions()
    {
        int whites = 0;

        for (int n = lowestNote; n <= highestNote; ++n)
        {
            doubled[n - lowestNote] = isBlackKey (n) ? 2 * whites : 2 * whites + 1;

            if (! isBlackKey (n))
                ++whites;
        }
    }
};

constexpr KeyPositions keyPositions;

// The streaks' generator: a 48-bit-style linear congruential step on 64 bits,
// giving floats in [0, 1).
class StreakRandom
{
public:
    float next()
    {
        state = state * 0x5DEECE66DULL + 11ULL;
        const auto u = (float) ((double) ((state >> 16) & 0xFFFFFFFFULL) * 0x1p-32);
        return std::min (0.99999988f, u);
    }

private:
    uint64_t state = 23;
};

// Copies the pixels of `from` inside `area` to the same place in `to`; both
// opaque images of one pixel format.
void copyRect (const juce::Image& from, juce::Image& to, juce::Rectangle<int> area)
{
    area = area.getIntersection (from.getBounds()).getIntersection (to.getBounds());

    if (area.isEmpty())
        return;

    const juce::Image::BitmapData src (from, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    juce::Image::BitmapData dst (to, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Image::BitmapData::writeOnly);
    jassert (src.pixelStride == dst.pixelStride);
    const auto rowBytes = (size_t) (area.getWidth() * src.pixelStride);

    for (int y = 0; y < area.getHeight(); ++y)
        std::memcpy (dst.getLinePointer (y), src.getLinePointer (y), rowBytes);
}

// Copies the top-left part of an opaque cell image into `area` of `to`.
void copyCell (const juce::Image& cell, juce::Image& to, juce::Rectangle<int> area)
{
    const auto r = area.getIntersection (to.getBounds()).getIntersection (cell.getBounds() + area.getPosition());

    if (r.isEmpty())
        return;

    const juce::Image::BitmapData src (cell, r.getX() - area.getX(), r.getY() - area.getY(), r.getWidth(), r.getHeight());
    juce::Image::BitmapData dst (to, r.getX(), r.getY(), r.getWidth(), r.getHeight(), juce::Image::BitmapData::writeOnly);
    jassert (src.pixelStride == dst.pixelStride);
    const auto rowBytes = (size_t) (r.getWidth() * src.pixelStride);

    for (int y = 0; y < r.getHeight(); ++y)
        std::memcpy (dst.getLinePointer (y), src.getLinePointer (y), rowBytes);
}

// Blends the overlay (ARGB, premultiplied) over `area` of an opaque RGB image
// at the same coordinates. Done by hand, pixel by pixel, because a clipped
// draw of the whole overlay costs JUCE's renderer work over its full height
// for every small cell.
void blendOverlay (const juce::Image& overlay, juce::Image& to, juce::Rectangle<int> area)
{
    area = area.getIntersection (overlay.getBounds()).getIntersection (to.getBounds());

    if (area.isEmpty())
        return;

    const juce::Image::BitmapData src (overlay, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    juce::Image::BitmapData dst (to, area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Image::BitmapData::readWrite);
    jassert (src.pixelFormat == juce::Image::ARGB && dst.pixelFormat == juce::Image::RGB);

    for (int y = 0; y < area.getHeight(); ++y)
    {
        auto* d = dst.getLinePointer (y);
        const auto* o = src.getLinePointer (y);

        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto& over = *reinterpret_cast<const juce::PixelARGB*> (o + x * src.pixelStride);

            if (over.getAlpha() != 0) // premultiplied: a clear pixel changes nothing
                reinterpret_cast<juce::PixelRGB*> (d + x * dst.pixelStride)->blend (over);
        }
    }
}

juce::Rectangle<int> cellRect (int col, int row, float cw, float ch)
{
    const int x0 = juce::roundToInt ((float) col * cw);
    const int y0 = juce::roundToInt ((float) row * ch);
    return { x0, y0, juce::roundToInt ((float) (col + 1) * cw) - x0, juce::roundToInt ((float) (row + 1) * ch) - y0 };
}
} // namespace

FieldView::FieldView (SwashelsProcessor& p)
    : processor (p)
{
    const auto cells = (size_t) field.cells;
    glow.assign (cells, 0.0f);
    tau.assign (cells, 0.2f);
    holdUntil.assign (cells, 0.0);
    levels.assign (cells, 0);

    StreakRandom random;
    streaks.reserve ((size_t) field.cols);

    for (int c = 0; c < field.cols; ++c)
    {
        const float u1 = random.next();
        const float u2 = random.next();
        const float u3 = random.next();
        streaks.push_back ({ 2.0f + 7.0f * u1, 3.0f * (float) field.rows * u2, 4.0f + 10.0f * u3 });
    }

    drain.resize (drainSize);

    ringDistances.resize ((size_t) (field.cols * field.rows));

    for (int dc = 0; dc < field.cols; ++dc)
        for (int row = 0; row < field.rows; ++row)
            ringDistances[(size_t) (dc * field.rows + row)] = std::hypot (dc * field.cellW, (row + 0.5) * field.cellH - field.height);

    setOpaque (true);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

FieldView::~FieldView()
{
    releaseMouseNote();
}

char32_t FieldView::shownCell (int cell) const
{
    const auto& text = *field.text;

    if (! juce::isPositiveAndBelow (cell, (int) text.cellChar.size()))
        return U' ';

    const char32_t ch = text.cellChar[(size_t) cell];

    if (ch == U' ' || ! (garble > 0.0))
        return ch;

    const uint32_t h = Swashels::scrambleHash (cell);

    if (garble <= (double) (h & 0xFFFFu) / 65536.0)
        return ch;

    // An 8-bit right rotation by Shift; taken modulo 8, which is the same
    // rotation, so no Shift value can shift by 32 bits or more.
    uint32_t d = (h >> 16) % 255u + 1u;
    const int r = shift & 7;

    if (r != 0)
        d = ((d >> r) | (d << (8 - r))) & 0xFFu;

    const uint32_t e = (d ^ (uint32_t) text.cellCode[(size_t) cell]) & 0xFFu;

    if (e < 32)
        return (e & 1u) != 0 ? U'\u007E' : U'\u2248';
    if (e == 32)
        return U'_';
    if (e <= 126)
        return e;
    if (e <= 159)
        return scrambleBlocks[e % 11];
    if (e == 160)
        return U'\u00B0';
    if (e == 173)
        return U'-';
    return e;
}

juce::Font FieldView::glyphFont (float cellW, float cellH) const
{
    const float m = valueFont (100.0f).getStringWidthFloat ("M") / 100.0f;
    return valueFont (std::min (1.1f * cellH, 0.92f * cellW / std::max (m, 0.1f)));
}

juce::Image& FieldView::glyph (char32_t c, int level, float cellW, float cellH)
{
    auto it = glyphCache.find (c);

    if (it == glyphCache.end())
    {
        if (glyphCache.size() >= maxCachedCharacters)
            glyphCache.clear();

        it = glyphCache.emplace (c, std::array<juce::Image, numLevels> {}).first;
    }

    level = juce::jlimit (0, numLevels - 1, level);
    auto& image = it->second[(size_t) level];

    if (image.isValid())
        return image;

    image = juce::Image (juce::Image::ARGB, (int) std::ceil (cellW) + 1, (int) std::ceil (cellH) + 1, true);
    ++counters.imagesBuilt;

    // Brightness rises on a 1.6 power curve from 28 (unlit) to 243 (level 15),
    // blue a touch lower for a faintly warm white.
    const auto b = (int) std::nearbyint (std::pow (level / 15.0, 1.6) * 215.0 + 28.0);
    const juce::Colour colour ((juce::uint8) b, (juce::uint8) b, (juce::uint8) (std::max (b, 2) - 2));
    juce::Graphics g (image);

    // Characters the terminal face lacks are never left blank: block elements
    // become rectangles, anything else comes from the fallback face.
    if (type::isBlock ((juce::juce_wchar) c))
    {
        type::drawCharacter (g, (juce::juce_wchar) c, glyphFont (cellW, cellH), { 0.0f, 0.0f, cellW, cellH }, colour);
        return image;
    }

    auto font = glyphFont (cellW, cellH);
    const int face = type::detail::chosen();

    if (! type::hasGlyph (face, (juce::juce_wchar) c))
        font = type::fallback (face, font.getHeight());

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, juce::String::charToString ((juce::juce_wchar) c), 0.0f, 0.0f);
    const auto box = glyphs.getBoundingBox (0, -1, true);
    const float boxW = std::max (box.getWidth(), 1.0f);
    const float s = std::min (1.0f, 1.02f * cellW / boxW);
    const float tx = (cellW - boxW * s) / 2.0f - s * box.getX();
    const float ty = cellH / 2.0f + (font.getAscent() - font.getDescent()) * s / 2.0f;

    g.setColour (colour);
    glyphs.draw (g, juce::AffineTransform::scale (s).translated (tx, ty));
    return image;
}

const juce::Image& FieldView::cellImage (char32_t c, int level, float cw, float ch)
{
    auto it = cellCache.find (c);

    if (it == cellCache.end())
    {
        if (cellCache.size() >= maxCachedCharacters)
            cellCache.clear();

        it = cellCache.emplace (c, std::array<juce::Image, numLevels> {}).first;
    }

    auto& image = it->second[(size_t) level];

    if (image.isNull())
    {
        const juce::Image ink = glyph (c, level, cw, ch);
        image = juce::Image (juce::Image::RGB, ink.getWidth(), ink.getHeight(), false);
        ++counters.imagesBuilt;
        juce::Graphics g (image);
        g.fillAll (colours::void_);
        g.drawImageAt (ink, 0, 0);
    }

    return image;
}

const juce::Image& FieldView::dotImage (float cw, float ch)
{
    if (dot.isNull())
    {
        dot = juce::Image (juce::Image::ARGB, (int) std::ceil (cw) + 1, (int) std::ceil (ch) + 1, true);
        ++counters.imagesBuilt;
        juce::Graphics g (dot);
        const float d = std::max (1.0f, 0.14f * cw);
        g.setColour (dotColour);
        g.fillEllipse (0.5f * cw - d / 2.0f, 0.55f * ch - d / 2.0f, d, d);
    }

    return dot;
}

void FieldView::rebuildImages (int width, int height)
{
    cacheGeneration = type::detail::generation();
    composite = juce::Image (juce::Image::RGB, width, height, false);
    base = juce::Image (juce::Image::RGB, width, height, false);
    overlay = juce::Image (juce::Image::ARGB, width, height, true);
    counters.imagesBuilt += 3;

    {
        const auto w = (float) getWidth();
        const auto h = (float) getHeight();
        juce::Graphics g (overlay);
        g.addTransform (juce::AffineTransform::scale ((float) width / std::max (1.0f, w), (float) height / std::max (1.0f, h)));
        g.setGradientFill (juce::ColourGradient (colours::accent.withAlpha ((juce::uint8) 0x0B), w / 2.0f, h / 2.0f,
                                                 colours::accent.withAlpha ((juce::uint8) 0), w / 2.0f, -0.4f * h, true));
        g.fillRect (0.0f, 0.0f, w, h);

        if (h >= 2.0f)
        {
            g.setColour (scanLine);

            for (float y = 1.0f; y < h; y += 3.0f)
                g.fillRect (0.0f, y, w, 1.0f);
        }
    }

    glyphCache.clear();
    cellCache.clear();
    dot = {};
    dirty = true;
}

void FieldView::refreshBase (float cw, float ch, bool full)
{
    const auto cells = (size_t) field.cells;

    if (shown.size() != cells || drawn.size() != cells)
        full = true;

    shown.resize (cells);
    int patched = 0;

    {
        juce::Graphics g (base);

        if (full)
            g.fillAll (colours::void_);

        for (int cell = 0; cell < field.cells; ++cell)
        {
            const char32_t c = shownCell (cell);

            if (! full && c == shown[(size_t) cell])
                continue;

            shown[(size_t) cell] = c;
            const auto area = cellRect (cell % field.cols, cell / field.cols, cw, ch);

            if (c != U' ')
                prepareCharacter (c, cw, ch);

            const juce::Image image = c == U' ' ? dotImage (cw, ch) : glyph (c, 0, cw, ch);
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (area);

            if (! full)
            {
                g.setColour (colours::void_);
                g.fillRect (area);
            }

            g.drawImageAt (image, area.getX(), area.getY());

            if (! full)
            {
                blendOverlay (overlay, base, area);
                copyRect (base, composite, area);
                drawn[(size_t) cell] = 0;
                ++patched;
            }
        }
    }

    if (full)
    {
        blendOverlay (overlay, base, base.getBounds());
        copyRect (base, composite, base.getBounds());
        drawn.assign (cells, 0);
        ++counters.baseRebuilds;
    }

    counters.baseCellsPatched = patched;
    dirty = false;
}

void FieldView::prepareCharacter (char32_t c, float cw, float ch)
{
    // With the cache full (a text of very many distinct characters) images
    // are built only as cells light, so a full redraw never builds thousands.
    if (cellCache.find (c) != cellCache.end() || cellCache.size() >= maxCachedCharacters)
        return;

    for (int level = 1; level < numLevels; ++level)
        cellImage (c, level, cw, ch);
}

void FieldView::patchCells (float cw, float ch)
{
    int redrawn = 0;

    for (int cell = 0; cell < field.cells; ++cell)
    {
        const char32_t c = shown[(size_t) cell];
        const int level = c == U' ' ? 0 : std::min<int> (levels[(size_t) cell], numLevels - 1);

        if (level == drawn[(size_t) cell])
            continue;

        drawn[(size_t) cell] = (uint8_t) level;
        ++redrawn;
        const auto area = cellRect (cell % field.cols, cell / field.cols, cw, ch);

        if (level == 0)
        {
            copyRect (base, composite, area);
            continue;
        }

        copyCell (cellImage (c, level, cw, ch), composite, area);
        blendOverlay (overlay, composite, area);
    }

    counters.cellsRedrawn = redrawn;
}

bool FieldView::idle() const
{
    return clock - lastInput > idleHintAfter && rings.empty() && ! wave.active && wave.sources.empty();
}

void FieldView::paint (juce::Graphics& g)
{
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int pw = std::max (1, juce::roundToInt ((float) getWidth() * scale));
    const int ph = std::max (1, juce::roundToInt ((float) getHeight() * scale));
    const float cw = (float) pw / (float) field.cols;
    const float ch = (float) ph / (float) field.rows;

    bool full = false;

    if (composite.isNull() || composite.getWidth() != pw || composite.getHeight() != ph || cacheGeneration != type::detail::generation())
    {
        rebuildImages (pw, ph);
        full = true;
    }

    counters.baseCellsPatched = 0;

    if (dirty || full)
        refreshBase (cw, ch, full);

    patchCells (cw, ch);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImageTransformed (composite, juce::AffineTransform::scale ((float) getWidth() / (float) pw, (float) getHeight() / (float) ph));
    }

    g.setColour (colours::line);
    g.drawRect (getLocalBounds(), 1);

    if (idle())
    {
        g.setColour (colours::dim);
        g.setFont (labelFont (10.5f));
        g.drawText (idleHint, juce::Rectangle<float> (12.0f, 10.0f, std::max (0.0f, (float) getWidth() - 24.0f), std::max (0.0f, (float) getHeight() - 20.0f)),
                    juce::Justification::bottomLeft, false);
    }
}

int FieldView::noteFromX (float x) const
{
    // Key spans are half-open, (previous midpoint, next midpoint], so a tie
    // goes to the lower note. Compared in whole units: x × 208 against the sum
    // of two doubled positions times the width, exact in double precision.
    const double width = std::max (getWidth(), 1);
    const double scaledX = 208.0 * (double) x;

    if (! (scaledX > 0.0))
        return lowestNote;

    for (int k = 0; k + 1 < numKeys; ++k)
        if (scaledX <= (double) (keyPositions.doubled[k] + keyPositions.doubled[k + 1]) * width)
            return lowestNote + k;

    return highestNote;
}

void FieldView::playMouseNote (int note, float y)
{
    const float height = (float) std::max (getHeight(), 1);
    const float velocity = y < 0.0f ? 0.35f : 0.35f + 0.65f * std::min (1.0f, y / height);
    mouseNote = note;
    processor.keyboardState.noteOn (1, note, velocity);
}

void FieldView::releaseMouseNote()
{
    if (mouseNote >= 0)
        processor.keyboardState.noteOff (1, mouseNote, 0.0f);

    mouseNote = -1;
}

void FieldView::mouseDown (const juce::MouseEvent& e)
{
    releaseMouseNote();
    playMouseNote (noteFromX (e.position.x), e.position.y);
}

void FieldView::mouseDrag (const juce::MouseEvent& e)
{
    const int note = noteFromX (e.position.x);

    if (note == mouseNote)
        return;

    releaseMouseNote();
    playMouseNote (note, e.position.y);
}

void FieldView::mouseUp (const juce::MouseEvent&)
{
    releaseMouseNote();
}
} // namespace SwashelsUI

// The printout's line bookkeeping (which reader prints where, who waits, when
// lines open and close) and its painting from cached glyph images.

#include "editor/widgets/PrintoutView.h"

#include "editor/type/Colours.h"
#include "editor/type/Type.h"
#include "engine/Scales.h"

#include <algorithm>
#include <cmath>

namespace SwashelsUI
{
namespace
{
constexpr const char* hintText = "PRINTOUT  -  play a note: each note's ripple prints what it reads here, one line per note";

const juce::Colour innerFill { 0xff09090a };
const juce::Colour lineSeparator { 0xff141418 };
const juce::Colour separatorGlyph { 0x7372e0a4 };
const juce::Colour brightKind { 0xffe8e8ee };
// Drawn in place of the character for glyphs stored with a negative kind other than -2, which are
// events with no cell.
constexpr juce::juce_wchar restDot = 0x00B7;

// Above this many distinct glyph images the cache starts again, so a flood of
// distinct characters cannot grow memory without limit.
constexpr size_t maxGlyphImages = 1024;

// a in 0..1 is rounded to 0..255 and clamped, so values above 1 saturate instead of wrapping.
juce::Colour withAlpha (juce::Colour colour, double a)
{
    return colour.withAlpha ((juce::uint8) juce::jlimit (0, 255, (int) std::lround (a * 255.0)));
}

// Rejects 0, anything beyond the Unicode range and the surrogate block; callers draw U+FFFD
// instead.
bool isValidCodePoint (char32_t c)
{
    return c > 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

juce::String charText (char32_t c)
{
    return juce::String::charToString ((juce::juce_wchar) (isValidCodePoint (c) ? c : 0xFFFD));
}

// Kind -2 marks a separator, other negative kinds a rest, 0 to 7 index kindColours, and higher
// kinds share one bright colour.
juce::Colour glyphColour (int kind)
{
    if (kind == -2)
        return separatorGlyph;
    if (kind < 0)
        return colours::quiet;
    if (kind < 8)
        return kindColours[(size_t) kind];
    return brightKind;
}
} // namespace

PrintoutView::PrintoutView()
{
    // Opaque, because paint always covers the whole view with the frame image.
    setOpaque (true);
}

PrintoutView::~PrintoutView() = default;

juce::String PrintoutView::noteName (int note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int pitchClass = ((note % 12) + 12) % 12;
    // Note 60 is C3 here: floor(60 / 12) - 2 = 3. Negative notes keep a pitch class in 0..11, so
    // -1 gives B-3.
    const int octave = (int) std::floor (note / 12.0) - 2;
    return juce::String (names[pitchClass]) + juce::String (octave);
}

// Picks the reader-less line with the largest freedAt, the one freed most recently; ties keep the
// lower index. Returns -1 when every line has a reader.
int PrintoutView::bestFreeLine() const
{
    int best = -1;

    for (int i = 0; i < (int) lines.size(); ++i)
        if (lines[(size_t) i].voices.empty() && (best < 0 || lines[(size_t) i].freedAt > lines[(size_t) best].freedAt))
            best = i;

    return best;
}

void PrintoutView::add (const Swashels::ReadEvent& event)
{
    // Every event, even one that is dropped below, marks the frame for redrawing.
    frameStale = true;
    const bool isEnded = event.ended;

    // Start and change events that are not also ends are dropped; reads and ends go on.
    if (! isEnded && (event.started || event.changed))
        return;

    const int reader = event.reader;

    // A waiting reader's events are queued in order. Its end places it at once, so its queued
    // output is printed to a line before the end frees that line again.
    if (auto w = waiting.find (reader); w != waiting.end())
    {
        w->second.events.push_back (event);

        if (isEnded)
            place (reader);

        return;
    }

    if (isEnded)
    {
        // An end takes the reader off its line and stamps freedAt when the line empties, so
        // bestFreeLine prefers that line next.
        if (auto it = lineOf.find (reader); it != lineOf.end())
        {
            if (juce::isPositiveAndBelow (it->second, (int) lines.size()))
            {
                auto& line = lines[(size_t) it->second];
                line.voices.erase (reader);

                if (line.voices.empty())
                    line.freedAt = clock;
            }

            lineOf.erase (it);
        }

        // Freed lines then go to waiting readers, the one waiting longest first, until none are
        // waiting or no line is free. Each place removes one waiter, so the loop ends.
        while (! waiting.empty() && bestFreeLine() >= 0)
        {
            auto first = waiting.begin();

            for (auto w = waiting.begin(); w != waiting.end(); ++w)
                if (w->second.since < first->second.since)
                    first = w;

            place (first->first);
        }

        return;
    }

    if (lineOf.find (reader) == lineOf.end())
    {
        // The first reader always gets a line, since assign opens one for -1. Later readers take a
        // free line, or wait with this event queued while every line is busy.
        if (lines.empty())
        {
            assign (reader, -1);
        }
        else if (const int free = bestFreeLine(); free >= 0)
        {
            assign (reader, free);
        }
        else
        {
            waiting[reader] = Waiting { clock, { event } };
            lastActivity = clock;
            return;
        }
    }

    const int index = lineOf[reader];

    if (! juce::isPositiveAndBelow (index, (int) lines.size()))
        return;

    auto& line = lines[(size_t) index];
    // Each print sets the line's label note and appends a glyph. A negative cell is stored as kind
    // -1, so it is drawn as a rest dot.
    line.note = event.readerNote;
    line.glyphs.push_back ({ event.character, event.cell < 0 ? -1 : event.kind });

    // The oldest glyphs drop off the front once maxGlyphs is exceeded.
    while (line.glyphs.size() > (size_t) maxGlyphs)
        line.glyphs.pop_front();

    // Setting scroll to 1 shifts the glyphs one advance to the right; advance eases it back to 0,
    // so the new glyph slides into place.
    line.scroll = 1.0f;

    // Only cell events rewrite the detail text. The code shows as two uppercase hex digits of its
    // low byte, so 0x14A reads 0x4A.
    if (event.cell >= 0)
        line.detail = "'" + charText (event.character) + "' 0x"
                    + juce::String::toHexString (event.code & 0xFF).paddedLeft ('0', 2).toUpperCase()
                    + "  " + juce::String (Swashels::kindName (event.kind)).toUpperCase()
                    + "  " + noteName (event.note);

    lastActivity = clock;
}

// The events are moved out and the waiter erased before the replay, so each add takes the normal
// path for a reader that has a line.
void PrintoutView::place (int reader)
{
    auto it = waiting.find (reader);

    if (it == waiting.end())
        return;

    const auto events = std::move (it->second.events);
    waiting.erase (it);
    assign (reader, bestFreeLine());

    for (const auto& event : events)
        add (event);
}

void PrintoutView::assign (int reader, int line)
{
    // An out-of-range line, such as -1 when none is free, opens a new line while fewer than
    // maxLines exist; past that the reader shares the last line.
    if (! juce::isPositiveAndBelow (line, (int) lines.size()))
    {
        if (lines.size() < (size_t) maxLines)
        {
            lines.emplace_back();
            line = (int) lines.size() - 1;
        }
        else
        {
            line = maxLines - 1;
        }
    }

    auto& chosen = lines[(size_t) line];

    // Giving an idle line that has printed before to a new reader appends a | separator glyph
    // (kind -2) between the two outputs.
    if (chosen.voices.empty() && ! chosen.glyphs.empty())
    {
        chosen.glyphs.push_back ({ U'|', -2 });

        while (chosen.glyphs.size() > (size_t) maxGlyphs)
            chosen.glyphs.pop_front();
    }

    // Reopens a line that was fading out, before it can be removed.
    chosen.closing = false;
    chosen.voices.insert (reader);
    lineOf[reader] = line;
}

// The clock and lastActivity are kept; with no lines, the next paint shows the hint.
void PrintoutView::clear()
{
    frameStale = true;
    lines.clear();
    lineOf.clear();
    waiting.clear();
}

void PrintoutView::advance (double dt)
{
    // The caller supplies the elapsed time dt; the easing rates below treat it as seconds.
    clock += dt;

    // Readers that waited too long take a new line (or share the sixth), the
    // longest waiting first.
    for (;;)
    {
        // Each pass places the longest-waiting reader whose wait is over waitLimit. place removes
        // it from waiting, so the loop ends.
        auto due = waiting.end();

        for (auto w = waiting.begin(); w != waiting.end(); ++w)
            if (clock - w->second.since > waitLimit && (due == waiting.end() || w->second.since < due->second.since))
                due = w;

        if (due == waiting.end())
            break;

        place (due->first);
    }

    const bool anyReaders = std::any_of (lines.begin(), lines.end(), [] (const Line& l) { return ! l.voices.empty(); });

    // With no reader on any line for more than idleCloseAfter since the last print or wait, every
    // line except the most recently freed one starts closing.
    if (! anyReaders && lines.size() >= 2 && clock - lastActivity > idleCloseAfter)
    {
        size_t keep = 0;

        for (size_t i = 1; i < lines.size(); ++i)
            if (lines[i].freedAt > lines[keep].freedAt)
                keep = i;

        for (size_t i = 0; i < lines.size(); ++i)
            if (i != keep)
                lines[i].closing = true;
    }

    // The rates scale with dt and cap at 1. At dt = 0.03, scroll moves half the way to 0 in each
    // call, an opening line moves a sixth of the way and a closing one about 0.086 of the way.
    const auto scrollStep = (float) std::min (1.0, dt / 0.06);
    const auto openStep = (float) std::min (1.0, dt / 0.18);
    const auto closeStep = (float) std::min (1.0, dt / 0.35);

    for (auto& line : lines)
    {
        const float scroll = line.scroll;
        const float weight = line.weight;
        line.scroll += (0.0f - line.scroll) * scrollStep;
        const float target = line.closing ? 0.0f : 1.0f;
        line.weight += (target - line.weight) * (line.closing ? closeStep : openStep);
        // Only a value that changed marks the frame stale, so once the easing stops changing the
        // floats, painting falls back to a single blit.
        frameStale = frameStale || line.scroll != scroll || line.weight != weight;
    }

    // Closing lines under weight 0.02 are removed from back to front, so earlier indices stay
    // valid. lineOf entries for the removed line are dropped and entries for later lines shift
    // down by one.
    for (int i = (int) lines.size() - 1; i >= 0; --i)
    {
        if (! (lines[(size_t) i].closing && lines[(size_t) i].weight < 0.02f))
            continue;

        lines.erase (lines.begin() + i);
        frameStale = true;

        for (auto it = lineOf.begin(); it != lineOf.end();)
        {
            if (it->second == i)
                it = lineOf.erase (it);
            else
            {
                if (it->second > i)
                    --it->second;
                ++it;
            }
        }
    }
}

void PrintoutView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int pw = std::max (1, juce::roundToInt (w * scale));
    const int ph = std::max (1, juce::roundToInt (h * scale));

    // When type::detail::generation() changes, every cached glyph image is dropped and the frame
    // is redrawn.
    if (glyphGeneration != type::detail::generation())
    {
        glyphGeneration = type::detail::generation();
        glyphImages.clear();
        frameStale = true;
    }

    // frame has the physical pixel size, so a resize or a scale change rebuilds it and forces a
    // redraw.
    if (frame.isNull() || frame.getWidth() != pw || frame.getHeight() != ph)
    {
        frame = juce::Image (juce::Image::RGB, pw, ph, false);
        frameStale = true;
    }

    // The picture is drawn at physical resolution into `frame` only when
    // something it shows changed; a settled or empty printout is one blit.
    if (frameStale)
    {
        juce::Graphics fg (frame);
        // Maps view coordinates onto the physical-size frame, so paintContent draws in view units.
        fg.addTransform (juce::AffineTransform::scale ((float) pw / std::max (1.0f, w), (float) ph / std::max (1.0f, h)));
        paintContent (fg);
        frameStale = false;
        ++framesDrawn;
    }

    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    // Scales the physical frame back to view units, which the context turns back into about one
    // pixel per pixel, so low resampling quality loses nothing.
    g.drawImageTransformed (frame, juce::AffineTransform::scale (w / (float) pw, h / (float) ph));
}

void PrintoutView::paintContent (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // t and b are 1 px bands at the top and bottom that shrink on views under 2 px tall: h = 1
    // gives t = 1 and b = 0.
    const float t = std::min (1.0f, h);
    const float b = std::min (1.0f, h - t);
    const float innerH = h - t - b;
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    // The bands and the inner fill cover the whole view, so its void ground
    // never shows and is not filled first.
    g.setColour (colours::line);
    g.fillRect (0.0f, 0.0f, w, t);
    g.fillRect (0.0f, h - b, w, b);
    g.setColour (innerFill);
    g.fillRect (0.0f, t, w, innerH);

    if (lines.empty())
    {
        g.setColour (colours::dim);
        g.setFont (labelFont (10.0f));
        g.drawText (hintText, juce::Rectangle<float> (14.0f, t, std::max (0.0f, w - 28.0f), std::max (0.0f, innerH)),
                    juce::Justification::centredLeft, false);
    }
    else
    {
        // Each line's height is its share of the total weight: two settled lines and one at weight
        // 0.5 in 100 px get 40, 40 and 20.
        float weightSum = 0.0f;

        for (const auto& line : lines)
            weightSum += line.weight;

        if (weightSum > 0.0f)
        {
            float y = t;

            for (size_t i = 0; i < lines.size(); ++i)
            {
                const float lineH = lines[i].weight * innerH / weightSum;

                // A line under 2 px is not drawn but still keeps its place, so the lines below do
                // not jump.
                if (lineH >= 2.0f)
                    paintLine (g, lines[i], y, lineH, w, i + 1 == lines.size(), scale);

                y += lineH;
            }
        }
    }

    paintOverlay (g, scale);
}

void PrintoutView::paintLine (juce::Graphics& g, const Line& line, float y, float lineH, float w, bool last, float scale)
{
    const bool sounding = ! line.voices.empty();
    // Line opacity follows weight and drops to 62% while no reader is on the line.
    const float a = juce::jlimit (0.0f, 1.0f, line.weight) * (sounding ? 1.0f : 0.62f);
    // The font is 62% of the line height, kept within 9 to 24: a 30 px line gets 18.6.
    const float fs = std::min (24.0f, std::max (9.0f, 0.62f * lineH));
    const float labelW = std::min (64.0f, w);
    const float detailW = std::min (196.0f, w - labelW);
    // A 64 px label sits on the left and up to 196 px of detail on the right, with the glyphs
    // between them; the print head sits 14 px inside the glyph area's right edge.
    const float xR = w - detailW;
    const float glyphAreaW = w - labelW - detailW;
    const float head = labelW + glyphAreaW - 14.0f;
    const float fadeW = std::max (1.0f, 0.3f * glyphAreaW);

    if (! last)
    {
        g.setColour (lineSeparator);
        g.fillRect (0.0f, y + lineH - 1.0f, w, 1.0f);
    }

    g.setColour (colours::line);
    g.fillRect (xR, y + 3.0f, 1.0f, lineH - 6.0f);

    // A shared line shows + and its reader count; otherwise it shows the note of the last print.
    const auto label = line.voices.size() >= 2 ? "+" + juce::String ((int) line.voices.size()) : noteName (line.note);
    g.setColour (withAlpha (colours::accent, a));
    g.setFont (valueFont (std::min (13.0f, std::max (9.0f, 0.75f * fs))));
    g.drawText (label, juce::Rectangle<float> (12.0f, y, std::max (0.0f, labelW - 12.0f), lineH),
                juce::Justification::centredLeft, false);

    paintDetail (g, line.detail, valueFont (std::min (12.5f, std::max (9.0f, 0.7f * fs))), withAlpha (colours::mid, a),
                 { xR + 12.0f, y, std::max (0.0f, detailW - 12.0f), lineH });

    // The glyphs, newest at the print head, drawn from images at physical
    // resolution placed on whole physical pixels.
    {
        const auto font = valueFont (fs);
        const float advance = 1.08f * font.getStringWidthFloat ("M");
        const float physicalAdvance = advance * scale;
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (juce::roundToInt (labelW), juce::roundToInt (y), juce::roundToInt (glyphAreaW), juce::roundToInt (lineH));
        g.addTransform (juce::AffineTransform::scale (1.0f / scale));
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality); // whole pixels: a plain blit

        int i = 0;

        for (auto it = line.glyphs.rbegin(); it != line.glyphs.rend(); ++it, ++i)
        {
            // The newest glyph (i = 0) settles one advance left of head - 6, and each older glyph
            // one advance further left.
            const float x = head - 6.0f - ((float) i + 1.0f - line.scroll) * advance;

            // Glyphs are walked newest first, so once one lies wholly left of the glyph area all
            // the rest do too.
            if (x + advance < labelW)
                break;

            const auto colour = glyphColour (it->kind);
            // Glyphs fade toward the area's left edge over fadeW, down to 30% opacity.
            const float fade = std::max (0.3f, std::min (1.0f, (x - labelW) / fadeW));
            const int alpha = std::min (255, (int) std::lround (colour.getAlpha() * fade * a));

            if (alpha <= 0)
                continue;

            // The character is stored only for glyphs with a cell; separators and rests draw their
            // fixed glyphs.
            const char32_t c = it->kind == -2 ? U'|' : (it->kind < 0 ? (char32_t) restDot : it->character);
            const auto& glyph = glyphImage (c, colour, fs * scale, physicalAdvance);

            if (glyph.image.isNull())
                continue;

            // Centres are snapped to whole physical pixels, then the trimmed image is moved back
            // by its stored centre and forward by its ink offset.
            const float cx = (x + 0.5f * advance) * scale;
            const float cy = (y + 0.5f * lineH) * scale;
            g.setOpacity ((float) alpha / 255.0f);
            g.drawImageAt (glyph.image, juce::roundToInt (cx) - glyph.centre.x + glyph.offset.x,
                           juce::roundToInt (cy) - glyph.centre.y + glyph.offset.y);
        }
    }

    // The print head is drawn as a faint 6 px band with a brighter 1.5 px line, both dimmer while
    // no reader is on the line.
    g.setColour (withAlpha (colours::accent, std::min (1.0f, (sounding ? 0.18f : 0.05f) * line.weight)));
    g.fillRect (head - 2.0f, y + 3.0f, 6.0f, lineH - 6.0f);
    g.setColour (withAlpha (colours::accent, std::min (1.0f, (sounding ? 0.85f : 0.25f) * line.weight)));
    g.fillRect (head, y + 3.0f, 1.5f, lineH - 6.0f);
}

void PrintoutView::paintDetail (juce::Graphics& g, const juce::String& detail, const juce::Font& font, juce::Colour colour,
                                juce::Rectangle<float> area)
{
    g.setColour (colour);
    g.setFont (font);

    // The detail starts with the character in quotes. One the terminal face
    // lacks is drawn on its own (a block as rectangles, anything else in the
    // fallback face) so it never shows as a blank.
    const auto c = detail.length() > 2 ? detail[1] : (juce::juce_wchar) 0;

    if (c == 0 || (! type::isBlock (c) && type::hasGlyph (type::detail::chosen(), c)))
    {
        g.drawText (detail, area, juce::Justification::centredLeft, true);
        return;
    }

    const float quoteW = font.getStringWidthFloat ("'");
    // The character gets a cell one M wide. The rest of the detail is drawn from index 2, the
    // closing quote onward.
    const float charW = font.getStringWidthFloat ("M");
    const float charH = std::min (area.getHeight(), font.getHeight());
    g.drawText ("'", area.withWidth (std::min (quoteW, area.getWidth())), juce::Justification::centredLeft, false);
    type::drawCharacter (g, c, font, { area.getX() + quoteW, area.getCentreY() - charH / 2.0f, charW, charH }, colour);
    g.setColour (colour);
    g.drawText (detail.substring (2), area.withTrimmedLeft (std::min (quoteW + charW, area.getWidth())),
                juce::Justification::centredLeft, true);
}

void PrintoutView::paintOverlay (juce::Graphics& g, float scale)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const int pw = std::max (1, juce::roundToInt (w * scale));
    const int ph = std::max (1, juce::roundToInt (h * scale));

    // Built once for each physical size: a faint accent glow centred in the inner area and dark 1
    // px scan lines every 3 px.
    if (overlay.isNull() || overlay.getWidth() != pw || overlay.getHeight() != ph)
    {
        overlay = juce::Image (juce::Image::ARGB, pw, ph, true);
        juce::Graphics og (overlay);
        og.addTransform (juce::AffineTransform::scale ((float) pw / std::max (1.0f, w), (float) ph / std::max (1.0f, h)));
        const float innerH = std::max (0.0f, h - 2.0f);
        og.setGradientFill (juce::ColourGradient (colours::accent.withAlpha ((juce::uint8) 0x0B), w / 2.0f, innerH / 2.0f + 1.0f,
                                                  colours::accent.withAlpha ((juce::uint8) 0), w / 2.0f, 1.0f - 0.4f * innerH, true));
        og.fillRect (0.0f, 1.0f, w, innerH);
        og.setColour (juce::Colour (0x29000000));

        for (float y = 2.0f; y < innerH + 1.0f; y += 3.0f)
            og.fillRect (0.0f, y, w, 1.0f);

        findOverlayPieces();
    }

    // Only the parts of the overlay that hold any colour are drawn: the scan
    // lines and the glow in the middle, not the clear rows around the glow.
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto toView = juce::AffineTransform::scale (w / (float) pw, h / (float) ph);

    for (const auto& piece : overlayPieces)
        g.drawImageTransformed (piece.image, juce::AffineTransform::translation ((float) piece.at.x, (float) piece.at.y).followedBy (toView));
}

// Records each row's leftmost and rightmost non-transparent pixel. A row spanning at least 90% of
// the width is a scan line and becomes its own piece: on a 200 px overlay that is 180 px or more.
// Narrower rows in a row are merged into one block, and an empty row or a scan line ends the
// block.
void PrintoutView::findOverlayPieces()
{
    overlayPieces.clear();
    const juce::Image::BitmapData pixels (overlay, 0, 0, overlay.getWidth(), overlay.getHeight());
    juce::Rectangle<int> block; // rows of the glow alone, merged

    auto flush = [this, &block] {
        if (! block.isEmpty())
            overlayPieces.push_back ({ overlay.getClippedImage (block), block.getPosition() });
        block = {};
    };

    for (int y = 0; y < overlay.getHeight(); ++y)
    {
        int left = overlay.getWidth(), right = -1;

        for (int x = 0; x < overlay.getWidth(); ++x)
        {
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
            {
                left = std::min (left, x);
                right = x;
            }
        }

        if (right < 0)
        {
            flush();
            continue;
        }

        const juce::Rectangle<int> row (left, y, right + 1 - left, 1);

        if (row.getWidth() * 10 >= overlay.getWidth() * 9) // a scan line
        {
            flush();
            overlayPieces.push_back ({ overlay.getClippedImage (row), row.getPosition() });
            continue;
        }

        block = block.isEmpty() ? row : block.getUnion (row);
    }

    flush();
}

const PrintoutView::GlyphImage& PrintoutView::glyphImage (char32_t c, juce::Colour colour, float physicalSize, float physicalAdvance)
{
    // Sizes are kept to an eighth of a pixel, so a line easing to its height
    // reuses images instead of building new ones every frame.
    const auto sizeKey = (uint64_t) juce::jlimit (0, 0xFFFF, (int) std::lround (physicalSize * 8.0f));
    // The key packs the 21-bit code point from bit 40, the RGB from bit 16 and the size in eighths
    // in the low 16 bits. Alpha is left out because the image is drawn opaque and faded with
    // setOpacity.
    const auto key = ((uint64_t) (c & 0x1FFFFF) << 40) | ((uint64_t) (colour.getARGB() & 0xFFFFFF) << 16) | sizeKey;

    if (auto it = glyphImages.find (key); it != glyphImages.end())
        return it->second;

    if (glyphImages.size() >= maxGlyphImages)
        glyphImages.clear();

    // The font is built from the rounded size, so the image matches its key.
    const auto font = valueFont ((float) sizeKey / 8.0f);
    // The image is the advance wide and the font height tall, plus a 1 px margin on each side;
    // centre is the middle of that drawing box.
    const int w = std::max (1, (int) std::ceil (physicalAdvance) + 2);
    const int h = std::max (1, (int) std::ceil (font.getHeight()) + 2);
    juce::Image image (juce::Image::ARGB, w, h, true);

    {
        juce::Graphics g (image);
        const juce::Rectangle<float> box (1.0f, 1.0f, physicalAdvance, font.getHeight());
        type::drawCharacter (g, (juce::juce_wchar) (isValidCodePoint (c) ? c : 0xFFFD), font, box, colour.withAlpha (1.0f));
    }

    ++glyphImagesBuilt;
    const juce::Point<int> centre (juce::roundToInt (1.0f + physicalAdvance / 2.0f), juce::roundToInt (1.0f + font.getHeight() / 2.0f));
    return glyphImages.emplace (key, trimmed (image, centre)).first->second;
}

PrintoutView::GlyphImage PrintoutView::trimmed (const juce::Image& image, juce::Point<int> centre)
{
    // Drawn a thousand times a frame: only the pixels with ink are kept.
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;

    {
        const juce::Image::BitmapData pixels (image, 0, 0, image.getWidth(), image.getHeight());

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                if (pixels.getPixelColour (x, y).getAlpha() != 0)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                    top = std::min (top, y);
                    bottom = std::max (bottom, y);
                }
            }
        }
    }

    GlyphImage result;
    result.centre = centre;

    // A glyph with no ink, such as a space, returns a null image, which paintLine skips.
    if (right < 0)
        return result;

    const juce::Rectangle<int> ink (left, top, right + 1 - left, bottom + 1 - top);
    // createCopy gives the trimmed image its own pixels instead of a view into the full-size one.
    result.image = image.getClippedImage (ink).createCopy();
    result.offset = ink.getPosition();
    return result;
}
} // namespace SwashelsUI

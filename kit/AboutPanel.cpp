/*
 * Draws a dimmed overlay with a centred card and turns mouse and key input into link opening or
 * close requests. Every rectangle comes from card(), which is recomputed from the component's
 * current size, so paint, hover and click tests always agree on the same layout. paint takes rows
 * off the top of contentArea() in a fixed order, and whatever remains becomes the foot holding the
 * maker line, the credits and the review link. Hover state is tracked in linkHover and only
 * changes trigger repaints; clicks on the link go through the replaceable openLink, and clicks
 * outside the card go through onClose.
 */
#include "kit/AboutPanel.h"

#include "kit/Escape.h"
#include "kit/Fonts.h"
#include "kit/Launch.h"
#include "kit/Wordmark.h"

#include <cmath>

namespace qel::family
{

namespace
{
    // Left and top edges inside, right and bottom edges outside.
    bool inside (juce::Rectangle<float> r, juce::Point<float> p)
    {
        // Half-open, so a point on the right or bottom edge counts as outside.
        return p.x >= r.getX() && p.y >= r.getY() && p.x < r.getRight() && p.y < r.getBottom();
    }

    // Each value is rounded separately, so the right edge may differ by a pixel from rounding x +
    // w.
    juce::Rectangle<int> wholePixels (float x, float y, float w, float h)
    {
        return { juce::roundToInt (x), juce::roundToInt (y), juce::roundToInt (w), juce::roundToInt (h) };
    }

    // One font for both measuring and drawing the link, so its hit box matches the text.
    juce::Font linkFont() { return fonts::sans (11.0f, fonts::semiBold); }
} // namespace

// openLink defaults to opening a browser; the palette is held by pointer only.
AboutPanel::AboutPanel (const Palette& p, Info content)
    : openLink (&AboutPanel::openInBrowser), palette (&p), info (std::move (content))
{
    // Needed so Esc reaches keyPressed.
    setWantsKeyboardFocus (true);
}

void AboutPanel::openInBrowser (const juce::String& address)
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE's own launcher hands the address to a shell inside double quotes; here
    // xdg-open gets it as an argument of its own.
    launchDetached ({ "xdg-open", address });
   #else
    juce::URL (address).launchInDefaultBrowser();
   #endif
}

float AboutPanel::tipsHeight() const
{
    if (info.tips.isEmpty())
        return 0.0f;

    juce::GlyphArrangement glyphs;
    // Wrapped at 456, the content width (520 − 2 × 32).
    glyphs.addJustifiedText (fonts::sans (12.5f, fonts::regular), info.tips, 0.0f, 0.0f, 456.0f,
                             juce::Justification::topLeft);
    const auto bottom = glyphs.getBoundingBox (0, -1, true).getBottom();
    // A bottom of 100.2 gives ceil 101 + 18 = 119; a bottom of 50 gives 68, raised to 110.
    return juce::jmax (110.0f, std::ceil (bottom) + 18.0f);
}

juce::Rectangle<float> AboutPanel::card() const
{
    // With or without tips the band is at least 110, so the card is at least 340 high.
    const auto band = info.tips.isNotEmpty() ? tipsHeight() : 110.0f;
    const auto cardHeight = 230.0f + band;
    // When the panel is smaller than the card, x and y go negative and the card overhangs evenly.
    return { ((float) getWidth() - cardWidth) / 2.0f, ((float) getHeight() - cardHeight) / 2.0f, cardWidth, cardHeight };
}

juce::Rectangle<float> AboutPanel::contentArea() const
{
    const auto c = card();
    return { c.getX() + 32.0f, c.getY() + 28.0f, c.getWidth() - 64.0f, juce::jmax (0.0f, c.getHeight() - 56.0f) };
}

juce::Rectangle<float> AboutPanel::reviewLink() const
{
    juce::GlyphArrangement glyphs;
    // The huge width keeps the text from being curtailed, so this measures its natural width.
    glyphs.addCurtailedLineOfText (linkFont(), reviewText, 0.0f, 0.0f, 1.0e10f, false);
    const auto tw = glyphs.getBoundingBox (0, -1, true).getWidth();

    const auto content = contentArea();
    // Four pixels wider than the text, 16 high, flush with the content area's bottom-right corner.
    return { content.getRight() - (tw + 4.0f), content.getBottom() - 16.0f, tw + 4.0f, 16.0f };
}

bool AboutPanel::overLink (juce::Point<float> position) const
{
    // Without a review address, nothing counts as over the link.
    return info.reviewUrl.isNotEmpty() && inside (reviewLink(), position);
}

void AboutPanel::paint (juce::Graphics& g)
{
    const auto c = card();
    const auto x = c.getX();
    const auto y = c.getY();
    const auto cardHeight = c.getHeight();

    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x8c));

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x59));
    // A shadow shifted 4 px down and spread 4 px on each side.
    g.fillRoundedRectangle ({ x - 4.0f, y + 4.0f, cardWidth + 8.0f, juce::jmax (0.0f, cardHeight + 8.0f) }, 20.0f);

    g.setGradientFill (juce::ColourGradient::vertical (palette->panel.brighter (0.12f), y,
                                                       palette->panel.darker (0.1f), y + cardHeight));
    g.fillRoundedRectangle (c, 16.0f);

    g.setColour (palette->line.brighter (0.2f));
    g.drawRoundedRectangle ({ x + 0.5f, y + 0.5f, cardWidth - 1.0f, juce::jmax (0.0f, cardHeight - 1.0f) }, 16.0f, 1.0f);

    // Transparent at both ends with the accent at the middle, over 460 px from x + 30 to x + 490.
    juce::ColourGradient stripe (palette->accent.withAlpha ((juce::uint8) 0), x + 30.0f, 0.0f,
                                 palette->accent.withAlpha ((juce::uint8) 0), x + 490.0f, 0.0f, false);
    stripe.addColour (0.5, palette->accent.withAlpha ((juce::uint8) 0x8c));
    g.setGradientFill (stripe);
    g.fillRect (juce::Rectangle<float> (x + 30.0f, y + 0.5f, 460.0f, 1.0f));

    auto rows = contentArea();

    // Rows are removed from the top in drawing order; reordering these calls moves every later
    // row.
    const auto wordmarkRow = rows.removeFromTop (20.0f);
    drawWordmark (g, wordmarkRow.withWidth (84.0f), palette->text);
    rows.removeFromTop (14.0f);

    g.setColour (palette->text);
    g.setFont (fonts::brand (26.0f).withExtraKerningFactor (0.14f));
    g.drawText (info.product, rows.removeFromTop (34.0f), juce::Justification::centredLeft, false);

    g.setColour (palette->accent);
    g.setFont (fonts::sans (9.5f, fonts::semiBold).withExtraKerningFactor (0.2f));
    g.drawText (info.tagline.toUpperCase() + "     VERSION " + info.version, rows.removeFromTop (16.0f),
                juce::Justification::centredLeft, false);
    rows.removeFromTop (16.0f);

    if (info.tips.isNotEmpty())
    {
        // Uses the same height as the card's band, so tips fill exactly the room card() set aside.
        const auto row = rows.removeFromTop (tipsHeight());
        g.setColour (palette->text.withAlpha ((juce::uint8) 0xe0));
        g.setFont (fonts::sans (12.5f, fonts::regular));
        // Up to 40 lines, with a minimum horizontal scale of 1 so the text is never squeezed.
        g.drawFittedText (info.tips, wholePixels (row.getX(), row.getY(), 456.0f, row.getHeight()),
                          juce::Justification::topLeft, 40, 1.0f);
    }

    // The foot of the card: what is left of the content area.
    const auto content = contentArea();
    const auto foot = juce::Rectangle<float> (rows.getX(), rows.getY(), 456.0f,
                                              juce::jmax (0.0f, content.getBottom() - rows.getY()));

    g.setColour (palette->textDim);
    g.setFont (fonts::sans (11.0f, fonts::regular));
    g.drawText (makerLine, foot, juce::Justification::bottomLeft, false);

    if (info.reviewUrl.isNotEmpty())
    {
        const auto link = reviewLink();
        const auto colour = linkHover ? palette->accent.brighter (0.25f) : palette->accent;
        g.setColour (colour);
        g.setFont (linkFont());
        g.drawText (reviewText, link, juce::Justification::centredRight, false);

        if (linkHover)
            g.fillRect (juce::Rectangle<float> (link.getX() + 2.0f, link.getY() + link.getHeight() / 2.0f + 7.0f,
                                                link.getWidth() - 2.0f, 1.0f));
    }

    if (info.credits.isNotEmpty())
    {
        // Keeps 22 px at the foot's bottom for the maker line; the credits box is up to 28 high
        // just above it. A 100-high foot gives a = 78 and b = 28, a box from 50 to 78.
        const auto a = juce::jmax (0.0f, foot.getHeight() - 22.0f);
        const auto b = juce::jmin (a, 28.0f);
        g.setColour (palette->textDim.withAlpha ((juce::uint8) 0xbf));
        g.setFont (fonts::sans (9.5f, fonts::regular));
        g.drawFittedText (info.credits, wholePixels (foot.getX(), foot.getY() + a - b, 456.0f, b),
                          juce::Justification::bottomLeft, 2, 1.0f);
    }
}

void AboutPanel::mouseMove (const juce::MouseEvent& e)
{
    const auto hover = overLink (e.position);

    if (hover == linkHover)
        return;

    linkHover = hover;
    setMouseCursor (hover ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

    const auto link = reviewLink();
    // Padded 2 px sideways and 10 px above and below to cover the underline, then clipped to the
    // panel.
    repaint (wholePixels (link.getX() - 2.0f, link.getY() - 10.0f, juce::jmax (0.0f, link.getWidth() + 4.0f),
                          juce::jmax (0.0f, link.getHeight() + 20.0f))
                 .getIntersection (getLocalBounds()));
}

void AboutPanel::mouseExit (const juce::MouseEvent&)
{
    if (! linkHover)
        return;

    linkHover = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void AboutPanel::mouseUp (const juce::MouseEvent& e)
{
    // A link click takes precedence, and clicks on the card itself do nothing.
    if (overLink (e.position))
    {
        if (openLink)
            openLink (info.reviewUrl);

        return;
    }

    if (inside (card(), e.position))
        return;

    if (onClose)
        onClose();
}

bool AboutPanel::keyPressed (const juce::KeyPress& key)
{
    // Returns false for other keys, or when no onClose is set, so the key passes on.
    if (! qel::isPlainEscape (key) || ! onClose)
        return false;

    onClose();
    return true;
}

} // namespace qel::family

/*
 * Lays out and paints the header. resized centres the 400 px preset pill and pins the 30 px About
 * button to the right edge. paint draws, from left to right, the wordmark, a one-pixel divider,
 * the product name in the brand face, and the tagline in capitals below it. The About click is
 * passed on to onInfo.
 */
#include "kit/Header.h"

#include "kit/Fonts.h"
#include "kit/Help.h"
#include "kit/Wordmark.h"

namespace qel::family
{

Header::Header (const Palette& p, juce::String productName, juce::String productTagline, PresetPill::Source source)
    : palette (&p),
      product (std::move (productName)),
      tagline (std::move (productTagline)),
      pill (p, std::move (source)),
      info (p)
{
    setHelp (pill, "Presets",
             "Ready-made settings. Click for the list; the arrows step through. "
             "A * means you've changed something since it loaded.");
    addAndMakeVisible (pill);

    info.onClick = [this]
    {
        if (onInfo)
            onInfo();
    };
    setHelp (info, "About", "Opens a card that tells what this instrument is, with a tip or two.");
    addAndMakeVisible (info);
}

void Header::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // Both children keep fixed sizes and are centred vertically; below 400 px of width the pill's
    // x goes negative.
    pill.setBounds ((w - 400) / 2, (h - 34) / 2, 400, 34);
    info.setBounds (w - 30, (h - 30) / 2, 30, 30);
}

void Header::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // When the header is narrower than the wordmark, the box is shifted left by half the
    // difference.
    const auto ww = juce::jmin (w, wordmarkWidth);
    drawWordmark (g, { (ww - wordmarkWidth) / 2.0f, (h - wordmarkHeight) / 2.0f, wordmarkWidth, wordmarkHeight },
                  palette->text);

    // Each gap and the divider are clamped to the width left. E.g. w 120: ww is 115.92 and gap is
    // 4.08, so rest is 0 and the divider and second gap shrink to 0.
    const auto gap = juce::jmin (w - ww, 14.0f);
    const auto x1 = ww + gap;
    const auto rest = w - ww - gap;
    const auto lw = juce::jmin (rest, 1.0f);

    g.setColour (palette->line.brighter (0.3f));
    // The one-pixel line is centred in lw and is as tall as the wordmark.
    g.fillRect (juce::Rectangle<float> (x1 + (lw - 1.0f) / 2.0f, (h - wordmarkHeight) / 2.0f, 1.0f, wordmarkHeight));

    const auto x2 = x1 + lw + juce::jmin (rest - lw, 15.0f);
    // The name (20 px) and the tagline (12 px) form a 32 px block centred vertically.
    const auto y = (h - 32.0f) / 2.0f;

    g.setColour (palette->text);
    g.setFont (fonts::brand (17.0f).withExtraKerningFactor (0.18f));
    g.drawText (product, juce::Rectangle<float> (x2, y, 240.0f, 20.0f), juce::Justification::centredLeft, false);

    g.setColour (palette->accent);
    g.setFont (fonts::sans (8.5f, fonts::semiBold).withExtraKerningFactor (0.22f));
    g.drawText (tagline.toUpperCase(), juce::Rectangle<float> (x2, y + 20.0f, 240.0f, 12.0f),
                juce::Justification::centredLeft, false);
}

} // namespace qel::family

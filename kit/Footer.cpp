/*
 * Lays out and paints the footer: the help strip fills the left and the size button sits at the
 * right end. The footer colours the strip from its palette and passes the button's click on to
 * onSize. The zoom shown on the button comes from its percent field, which is set from outside.
 */
#include "kit/Footer.h"

#include "kit/Fonts.h"
#include "kit/Help.h"

namespace qel::family
{

Footer::SizeButton::SizeButton (const Palette& p)
    : juce::Button ("Size"), palette (&p)
{
}

void Footer::SizeButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (highlighted || down)
    {
        g.setColour (palette->fillHover);
        g.fillRoundedRectangle ({ 0.0f, 0.0f, w, h }, 6.0f);
    }

    // A 10 px inset leaves iw for text. The label takes at most 32 px and the percent figure takes
    // the rest, so on a narrow button the figure's width falls to 0 first.
    const auto iw = juce::jmax (0.0f, w - 20.0f);
    const auto lw = juce::jmin (iw, 32.0f);
    const auto hh = juce::jmax (0.0f, h);

    // The label dims to 0xbf alpha unless hovered; being pressed alone does not brighten it.
    g.setColour (highlighted ? palette->text : palette->text.withAlpha ((juce::uint8) 0xbf));
    g.setFont (fonts::sans (10.0f, fonts::semiBold).withExtraKerningFactor (0.16f));
    g.drawText ("SIZE", juce::Rectangle<float> (10.0f, 0.0f, lw, hh), juce::Justification::centredLeft, false);

    g.setColour (palette->textDim);
    g.setFont (fonts::mono (10.0f, false));
    g.drawText (juce::String (percent) + "%", juce::Rectangle<float> (10.0f + lw, 0.0f, iw - lw, hh),
                juce::Justification::centredLeft, false);
}

Footer::Footer (juce::Component& root, const Palette& p)
    : palette (&p), strip (root), sizeButton (p)
{
    strip.nameColour = p.text;
    strip.textColour = p.textDim;
    strip.dividerColour = p.line;
    strip.glyphColour = p.text;
    strip.repaint();
    addAndMakeVisible (strip);

    // onSize is read at click time, so it may be set or replaced after construction.
    sizeButton.onClick = [this]
    {
        if (onSize)
            onSize (sizeButton);
    };
    setHelp (sizeButton, "Window Size", "Choose a size for the window. You can also drag its bottom-right corner.");
    addAndMakeVisible (sizeButton);
}

// Members go in reverse order: the size button, then the strip, then onSize.
Footer::~Footer() = default;

void Footer::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The button is always 84 px wide. When the footer is narrower, it is shifted left by half the
    // shortfall; e.g. w 60 gives c 60 and x = -12.
    const auto c = juce::jmin (w, 84);
    sizeButton.setBounds (w - c - (84 - c) / 2, (h - 24) / 2, 84, 24);

    const auto r = w - c;
    // The strip ends 10 px before the button's share, or at 0 when less than 10 px remains.
    strip.setBounds (0, 0, r - juce::jmin (r, 10), h);
}

} // namespace qel::family

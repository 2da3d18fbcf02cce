/*
 * Paints the About button as a filled circle with a one-pixel ring and a bold "i", all in palette
 * colours.
 */
#include "kit/InfoButton.h"

#include "kit/Fonts.h"

namespace qel::family
{

InfoButton::InfoButton (const Palette& p)
    : juce::Button ("About"), palette (&p)
{
}

void InfoButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto circle = juce::Rectangle<float> (2.0f, 2.0f, w - 4.0f, h - 4.0f);

    // Pressed wins over hover: the darker fill when down, the hover fill when highlighted,
    // otherwise the plain fill.
    g.setColour (down ? palette->fill.darker (0.2f) : highlighted ? palette->fillHover : palette->fill);
    g.fillEllipse (circle);

    // The ring's path runs half a pixel inside the fill's edge, so its one-pixel stroke covers the
    // circle's outermost pixel.
    g.setColour (highlighted ? palette->accent.withAlpha ((juce::uint8) 0x99) : palette->line.brighter (0.3f));
    g.drawEllipse ({ 2.5f, 2.5f, w - 5.0f, h - 5.0f }, 1.0f);

    g.setColour (highlighted ? palette->accent : palette->text.withAlpha ((juce::uint8) 0xd9));
    g.setFont (fonts::sans (12.5f, fonts::bold));
    g.drawText ("i", circle, juce::Justification::centred, false);
}

} // namespace qel::family

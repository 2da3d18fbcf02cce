/*
 * Implements a momentary button that runs onPress on mouse down rather than on release. It
 * repaints on both down and up, so the pressed look follows the button state. paint passes the
 * live mouse state to draw, which takes hover and down as explicit flags.
 */
#include "editor/widgets/PressButton.h"

#include "editor/widgets/WidgetLook.h"
#include "kit/Help.h"

namespace SwashelsUI
{

PressButton::PressButton (const juce::String& captionText, const juce::String& helpText)
    : caption (captionText.toUpperCase())
{
    qel::setHelp (*this, captionText, helpText);
    setRepaintsOnMouseActivity (true);
}

void PressButton::mouseDown (const juce::MouseEvent&)
{
    repaint();
    // onPress may be empty, and the press still repaints.
    if (onPress)
        onPress();
}

void PressButton::mouseUp (const juce::MouseEvent&)
{
    repaint();
}

void PressButton::paint (juce::Graphics& g)
{
    draw (g, isMouseOver(), isMouseButtonDown());
}

void PressButton::draw (juce::Graphics& g, bool hover, bool down) const
{
    const auto box = look::frame (getWidth(), getHeight());
    g.setColour (down ? colours::lit : colours::panel);
    g.fillRect (box);

    if (! dimmed || hover)
    {
        g.setColour (hover ? colours::dim : look::brightLine());
        look::outlineFrame (g, box);
    }

    g.setFont (labelFont (9.5f));
    // A pressed button shows its caption in the void colour on a lit fill.
    g.setColour (down ? colours::void_ : hover ? colours::lit : dimmed ? colours::quiet : colours::mid);
    g.drawText (caption, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), (float) getHeight()),
                juce::Justification::centred, false);
}

} // namespace SwashelsUI

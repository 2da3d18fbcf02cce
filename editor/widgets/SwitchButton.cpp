/*
 * Draws the framed face that toggles share, and binds one such toggle to a switch parameter. The
 * attachment repaints on every parameter change, a press writes the toggled value as a host
 * gesture, and the face reads the parameter live, counting it as on above 0.5.
 */
#include "editor/widgets/SwitchButton.h"

#include "editor/widgets/ParameterSteps.h"
#include "editor/widgets/WidgetLook.h"
#include "kit/Help.h"

namespace SwashelsUI
{

void drawSwitchFace (juce::Graphics& g, int width, int height, const juce::String& caption, bool on, bool hover)
{
    const auto box = look::frame (width, height);
    // When on, the fill is the accent at alpha 0x1f (about 12%). Hover only changes the outline
    // and the caption while off, because on always uses the accent.
    g.setColour (on ? colours::accent.withAlpha ((juce::uint8) 0x1f) : colours::panel);
    g.fillRect (box);
    g.setColour (on ? colours::accent : (hover ? colours::dim : look::brightLine()));
    look::outlineFrame (g, box);

    g.setFont (labelFont (10.5f));
    g.setColour (on ? colours::accent : (hover ? colours::lit : colours::mid));
    g.drawText (caption, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height),
                juce::Justification::centred, false);
}

SwitchButton::SwitchButton (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                            const juce::String& captionText, const juce::String& helpText)
    : param (tree.getParameter (parameterID)),
      caption (captionText.toUpperCase()),
      attachment (*param, [this] (float) { repaint(); }, nullptr)
{
    qel::setHelp (*this, captionText, helpText);
    setRepaintsOnMouseActivity (true);
    // This pushes the current value through the repaint callback once, so the first picture is
    // asked for without waiting for a change.
    attachment.sendInitialUpdate();
}

void SwitchButton::mouseDown (const juce::MouseEvent&)
{
    steps::writeAsGesture (attachment, *param, steps::toggled (*param));
}

void SwitchButton::paint (juce::Graphics& g)
{
    draw (g, isMouseOver());
}

void SwitchButton::draw (juce::Graphics& g, bool hover) const
{
    drawSwitchFace (g, getWidth(), getHeight(), caption, param->getValue() > 0.5f, hover);
}

} // namespace SwashelsUI

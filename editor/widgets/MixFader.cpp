/*
 * A vertical fader for one parameter. The normalised value maps linearly onto a track from y = 24
 * down to 26 px above the bottom, with 0 at the bottom. A press on the track away from the handle
 * jumps the value there; the drag then moves relative to the value at the press. Every press and
 * drag runs inside one change gesture, and the attachment's callback repaints on each change.
 */
#include "editor/widgets/MixFader.h"

#include "editor/widgets/ParameterSteps.h"
#include "editor/widgets/WidgetLook.h"
#include "kit/Help.h"

#include <cmath>

namespace SwashelsUI
{

namespace
{
constexpr float trackTop = 24.0f;
constexpr float trackWidth = 14.0f;
} // namespace

MixFader::MixFader (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                    const juce::String& captionText, const juce::String& helpText, juce::Colour fillColour)
    : param (tree.getParameter (parameterID)),
      caption (captionText.toUpperCase()),
      colour (fillColour),
      attachment (*param, [this] (float) { repaint(); }, nullptr)
{
    qel::setHelp (*this, captionText, helpText);
    setRepaintsOnMouseActivity (true);
    attachment.sendInitialUpdate();
}

MixFader::~MixFader()
{
    // A drag cut short by the widget going away (the editor or the mixer
    // closing under the mouse) still ends its gesture, so the host never
    // waits for an end that would not come.
    if (dragging)
        param->endChangeGesture();
}

float MixFader::trackLength() const
{
    // Height less the caption band (24) and the value band (26), clamped at zero. A height of 190
    // gives 140.
    return (float) juce::jmax (juce::jmax (getHeight() - 24, 0) - 26, 0);
}

// Centres the 14 px track: a 72 px wide fader puts it at x = 29.
float MixFader::trackX() const { return (float) (getWidth() - 14) / 2.0f; }
float MixFader::trackBottom() const { return trackTop + trackLength(); }

//==============================================================================
void MixFader::mouseDown (const juce::MouseEvent& e)
{
    // With no track there is no position to read: the press does nothing.
    const float length = trackLength();
    if (length <= 0.0f)
        return;

    // The gesture starts before any jump, so the jump and the following drag count as one gesture.
    param->beginChangeGesture();
    dragging = true;

    const float bottom = trackBottom();
    const float handleY = bottom - param->getValue() * length;
    const float y = e.position.y;
    const juce::Rectangle<float> column (trackX() - 8.0f, trackTop, 30.0f, length);

    // A click more than 6 px from the handle, inside the column reaching 8 px either side of the
    // track, jumps the value there. With length 140 and bottom 164, a click at y = 94 asks for
    // 0.5.
    if (std::abs (y - handleY) > 6.0f && column.contains (e.position))
        steps::writeInGesture (*param, (bottom - y) / length);

    // Read after any jump, so the drag continues from the jumped value.
    dragStart = param->getValue();
}

void MixFader::mouseDrag (const juce::MouseEvent& e)
{
    const float length = trackLength();
    if (! dragging || length <= 0.0f)
        return;

    const float dy = std::nearbyint (e.position.y - e.mouseDownPosition.y);
    // Dragging the full track length covers the whole range, or a fifth of it with Shift. With
    // length 140, 14 px upward adds 0.1, or 0.02 with Shift.
    steps::writeInGesture (*param, dragStart - dy / (e.mods.isShiftDown() ? length * 5.0f : length));
}

void MixFader::mouseUp (const juce::MouseEvent&)
{
    // A press on a fader with no track never began a gesture, so there is none to end.
    if (! dragging)
        return;

    dragging = false;
    param->endChangeGesture();
}

void MixFader::mouseDoubleClick (const juce::MouseEvent&)
{
    steps::writeAsGesture (attachment, *param, param->getDefaultValue());
}

void MixFader::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Each wheel event moves the value by a fixed 0.01, by direction only, whatever the amount
    // scrolled.
    const float v = param->getValue() + (wheel.deltaY > 0.0f ? 0.01f : -0.01f);
    steps::writeAsGesture (attachment, *param, v);
}

//==============================================================================
void MixFader::paint (juce::Graphics& g)
{
    draw (g, isMouseOverOrDragging());
}

void MixFader::draw (juce::Graphics& g, bool hover) const
{
    const int w = getWidth();
    const int h = getHeight();
    const float length = trackLength();
    const float tx = trackX();
    const float bottom = trackBottom();
    const float v = param->getValue();
    const float handleY = bottom - v * length;

    g.setFont (labelFont (9.5f).withExtraKerningFactor (0.08f));
    g.setColour (colours::lit);
    g.drawFittedText (caption, 0, 0, w, juce::jmin (h, 16), juce::Justification::centred, 1, 0.85f);

    const juce::Rectangle<float> track (tx, trackTop, trackWidth, length);
    g.setColour (colours::void_);
    g.fillRect (track);
    g.setColour (colours::line);
    g.drawRect (track, 1.0f);

    const float zero = param->convertTo0to1 (0.0f);
    // The zero mark is drawn only when zero lies strictly inside the range. A −1..1 range puts it
    // at the middle of the track.
    if (zero > 0.0f && zero < 1.0f)
    {
        const float y = bottom - zero * length;
        g.setColour (colours::dim.withAlpha ((juce::uint8) 0x99));
        g.drawLine (tx - 4.0f, y, tx + 18.0f, y, 1.0f);
    }

    if (v > 0.002f)
    {
        g.setColour (colour.withAlpha ((juce::uint8) (hover ? 0xf2 : 0xcc)));
        // The fill runs from the handle down to 3 px above the track bottom, inset 3 px from each
        // side of the track.
        g.fillRect (juce::Rectangle<float> (tx + 3.0f, handleY, 8.0f, juce::jmax (v * length - 3.0f, 0.0f)));
    }

    // 28 px wide, centred on the 14 px track.
    const juce::Rectangle<float> handle (tx - 7.0f, handleY - 3.0f, 28.0f, 6.0f);
    g.setColour (colours::panel);
    g.fillRect (handle);
    g.setColour (colours::lit);
    g.drawRect (handle, 1.4f);

    // The value text takes up to 18 px at the bottom, inside the 26 px left below the track.
    const int textHeight = juce::jmin (h - juce::jmin (h, 16), 18);
    g.setFont (look::valueFont (11.0f));
    g.drawText (param->getCurrentValueAsText(),
                juce::Rectangle<float> (0.0f, (float) (h - textHeight), (float) w, (float) textHeight),
                juce::Justification::centred, false);
}

} // namespace SwashelsUI

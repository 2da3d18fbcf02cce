/*
 * A rotary control that edits one parameter by dragging, the wheel or a double-click, or, for a
 * switch parameter, by toggling on each click. The attachment's callback repaints whenever the
 * value changes, from the host or from this widget. Painting is unclipped and the value text
 * reaches 8 px past each side, so repaints go through the parent and also cover any neighbouring
 * Knob whose text overlaps. A drag is bracketed by begin and end change gestures, and the dragging
 * flag makes sure the end is sent exactly once, even from the destructor.
 */
#include "editor/widgets/Knob.h"

#include "editor/widgets/ParameterSteps.h"
#include "editor/widgets/WidgetLook.h"
#include "kit/Help.h"

#include <cmath>

namespace SwashelsUI
{

namespace
{
// A sweep of 270 degrees starting at −135 degrees. A normalised value of 0 points to half past
// seven, 0.5 points straight up and 1 points to half past four.
constexpr float sweep = juce::MathConstants<float>::pi * 1.5f;
constexpr float startAngle = -juce::MathConstants<float>::pi * 0.75f;

// Clockwise from twelve o'clock, over the 270 degree sweep.
float angleOf (float normalised) { return normalised * sweep + startAngle; }

juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    // Angle 0 points straight up, and the angle increases clockwise because screen y grows
    // downward.
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float thickness)
{
    juce::Path arc;
    // addCentredArc measures angles clockwise from twelve o'clock, the same convention as
    // onCircle, so arcs and pointers line up.
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void radialLine (juce::Graphics& g, juce::Point<float> centre, float angle, float from, float to, float thickness)
{
    g.drawLine (juce::Line<float> (onCircle (centre, from, angle), onCircle (centre, to, angle)), thickness);
}
} // namespace

// param is dereferenced at once, so parameterID must name a parameter in tree. param is declared
// before attachment, so it is set before the attachment binds to it.
Knob::Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::String& captionText,
            const juce::String& helpText, juce::Colour arcColour)
    : param (tree.getParameter (parameterID)),
      caption (captionText.toUpperCase()),
      colour (arcColour),
      attachment (*param, [this] (float) { repaintAll(); }, nullptr),
      isToggle (steps::isSwitch (param))
{
    qel::setHelp (*this, captionText, helpText);
    // The value text may overhang the knob, so it is painted unclipped, and
    // every repaint covers the overhang (through the parent) to leave no
    // stale pixels beside the knob.
    setPaintingIsUnclipped (true);
    // Runs the callback once with the current value, which triggers the first repaint.
    attachment.sendInitialUpdate();
}

Knob::~Knob()
{
    // A drag cut short by the widget going away (the editor or the mixer
    // closing under the mouse) still ends its gesture, so the host never
    // waits for an end that would not come.
    if (dragging)
        param->endChangeGesture();
}

juce::Rectangle<int> Knob::paintedBounds() const
{
    // The 8 px on each side matches the value text rectangle in draw, which runs from −8 to w + 8.
    return getBounds().expanded (8, 0);
}

juce::RectangleList<int> Knob::repaintRegion() const
{
    auto* parent = getParentComponent();
    // Without a parent there are no parent coordinates to use, so only the knob's own bounds can
    // be returned.
    if (parent == nullptr)
        return { getLocalBounds() };

    const auto area = paintedBounds();
    juce::RectangleList<int> region (area);

    // JUCE redraws only the children whose bounds meet the dirty area, so a
    // neighbour whose overhanging text reaches into it is redrawn whole.
    for (auto* child : parent->getChildren())
        if (auto* other = dynamic_cast<const Knob*> (child))
            if (other != this && other->isVisible() && other->paintedBounds().intersects (area))
                region.add (other->getBounds());

    return region;
}

void Knob::repaintAll()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
    {
        // With no parent, only the knob's own bounds are repainted and the overhanging text is not
        // covered.
        repaint();
        return;
    }

    for (const auto& area : repaintRegion())
        parent->repaint (area);
}

// Hovering changes the caption, arc and text colours, so entering or leaving the knob repaints it.
void Knob::mouseEnter (const juce::MouseEvent&) { repaintAll(); }
void Knob::mouseExit (const juce::MouseEvent&) { repaintAll(); }

//==============================================================================
void Knob::mouseDown (const juce::MouseEvent&)
{
    repaintAll();

    // For a switch, each press flips the value in its own gesture. dragging is never set, so the
    // drag and release handlers do nothing for it.
    if (isToggle)
    {
        steps::writeAsGesture (attachment, *param, steps::toggled (*param));
        return;
    }

    // The drag is measured against the value at the press, not step by step, so rounding does not
    // build up over a long drag.
    dragStart = param->getValue();
    param->beginChangeGesture();
    dragging = true;
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    // Moving up gives a negative dy, which raises the value. A full range takes 200 px, or 1000 px
    // with Shift held. From 0.3, a 50 px drag upward asks for 0.55, or 0.35 with Shift.
    const float dy = std::nearbyint (e.position.y - e.mouseDownPosition.y);
    const float range = e.mods.isShiftDown() ? 1000.0f : 200.0f;
    steps::writeInGesture (*param, dragStart - dy / range);
}

void Knob::mouseUp (const juce::MouseEvent&)
{
    repaintAll();

    // A switch press never begins a gesture, so there is none to end here.
    if (! dragging)
        return;

    dragging = false;
    param->endChangeGesture();
}

void Knob::mouseDoubleClick (const juce::MouseEvent&)
{
    // A switch knob ignores double-clicks and the wheel; only presses change it.
    if (! isToggle)
        steps::writeAsGesture (attachment, *param, param->getDefaultValue());
}

void Knob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! isToggle)
        steps::writeAsGesture (attachment, *param, steps::afterWheel (*param, wheel.deltaY));
}

//==============================================================================
void Knob::paint (juce::Graphics& g)
{
    draw (g, isMouseOverOrDragging());
}

juce::Font Knob::captionFont() const
{
    // Shrunk in half steps, never below 8, until the caption fits.
    float size = getHeight() >= 91 ? 10.5f : 9.5f;
    auto font = labelFont (size).withExtraKerningFactor (0.08f);
    while (font.getStringWidthFloat (caption) > (float) (getWidth() - 4) && size > 8.0f)
    {
        size -= 0.5f;
        font = labelFont (size).withExtraKerningFactor (0.08f);
    }
    return font;
}

void Knob::draw (juce::Graphics& g, bool hover) const
{
    const int w = getWidth();
    const int h = getHeight();
    // Uses the same 91 px threshold as captionFont.
    const bool tall = h >= 91;

    g.setFont (captionFont());
    g.setColour (emphasised ? (hover ? colours::lit : colours::mid) : (hover ? colours::mid : colours::dim));
    g.drawFittedText (caption, 0, 0, w, juce::jmin (h, 14), juce::Justification::centredBottom, 1, 0.9f);

    // top is the caption band (at most 14 px) plus a gap of up to 3 px. The dial takes what is
    // left minus 17 px for the value text. With h = 100, top is 17, dial is 66 and the centre sits
    // at y = 50.
    const int top = juce::jmin (h, 14) + juce::jmin (h - juce::jmin (h, 14), 3);
    const int dial = h - top - 17;
    const juce::Point<float> centre ((float) (w / 2), (float) (top + dial / 2));
    const float v = param->getValue();

    if (isToggle)
    {
        const bool on = v > 0.5f;
        const juce::Rectangle<float> pill (centre.x - 23.0f, centre.y - 11.0f, 46.0f, 22.0f);
        if (on)
        {
            g.setColour (colours::accent.withAlpha ((juce::uint8) 0x1f));
            g.fillRect (pill);
        }
        g.setColour (on ? colours::accent : (hover ? colours::dim : colours::line));
        g.drawRect (pill, 1.0f);
        g.setFont (labelFont (9.5f));
        g.setColour (on ? colours::accent : colours::mid);
        g.drawText (on ? "ON" : "OFF", pill, juce::Justification::centred, false);
        return;
    }

    // The radius fits the smaller of width − 10 and the dial height, less 3 px. With w = 80 and
    // dial = 66, the radius is 30.
    const float radius = (float) juce::jmin (w - 10, dial) * 0.5f - 3.0f;
    const auto arcColour = dimmed ? colours::dim : (emphasised ? colour : colours::mid);

    g.setColour (colours::line);
    // The grey track runs from −135 to +135 degrees, the full sweep.
    strokeArc (g, centre, radius, startAngle, -startAngle, 3.0f);

    // With fromZero set, the arc grows from the parameter's zero point. On a linear −1..1 range
    // that point is 0.5, so the arc grows either way from twelve o'clock.
    const float origin = fromZero ? param->convertTo0to1 (0.0f) : 0.0f;
    // No arc is drawn while the value is within 0.002 of the origin.
    if (std::abs (v - origin) > 0.002f)
    {
        // The endpoints are ordered so that values below the origin still draw from the lower
        // angle to the higher one.
        const float from = juce::jmin (angleOf (v), angleOf (origin));
        const float to = juce::jmax (angleOf (v), angleOf (origin));
        // A wide faint stroke under a thin solid one.
        g.setColour (arcColour.withAlpha ((juce::uint8) 0x24));
        strokeArc (g, centre, radius, from, to, 9.0f);
        g.setColour (arcColour.withAlpha ((juce::uint8) (hover ? 255 : 217)));
        strokeArc (g, centre, radius, from, to, 3.0f);
    }

    if (auto* integer = dynamic_cast<const juce::AudioParameterInt*> (param))
    {
        const auto& range = integer->getNormalisableRange();
        const int start = (int) range.start;
        const int n = (int) range.end - start;
        // Ticks appear only for integer ranges of 1 to 15 steps, with n + 1 marks. A range of 0..4
        // gives five marks 67.5 degrees apart.
        if (n >= 1 && n <= 15)
        {
            const int current = juce::roundToInt (integer->convertFrom0to1 (v)) - start;
            for (int i = 0; i <= n; ++i)
            {
                // The current position is skipped here and drawn longer and brighter below, so it
                // is not drawn twice.
                if (i == current)
                    continue;
                g.setColour (colours::dim);
                radialLine (g, centre, (float) i * sweep / (float) n + startAngle, radius + 3.5f, radius + 5.5f, 1.2f);
            }
            if (current >= 0 && current <= n)
            {
                g.setColour (dimmed ? colours::dim : colours::lit);
                radialLine (g, centre, (float) current * sweep / (float) n + startAngle, radius + 3.5f, radius + 6.5f, 1.6f);
            }
        }
    }

    // The cap covers the middle of the dial. The pointer runs from 30 % of the cap's radius to 2
    // px inside its edge.
    const float cap = 0.68f * radius;
    g.setColour (colours::panel);
    g.fillEllipse (centre.x - cap, centre.y - cap, cap * 2.0f, cap * 2.0f);
    g.setColour (hover ? colours::dim : colours::line.brighter (0.25f));
    g.drawEllipse (centre.x - cap, centre.y - cap, cap * 2.0f, cap * 2.0f, 1.0f);

    g.setColour (dimmed ? colours::dim : colours::lit);
    radialLine (g, centre, angleOf (v), 0.3f * cap, cap - 2.0f, 2.2f);

    g.setFont (look::valueFont (tall ? 13.5f : 12.5f));
    g.setColour (dimmed ? colours::dim : (hover ? colours::lit : colours::mid));
    // This rectangle overhangs the knob by 8 px on each side. It shows because painting is
    // unclipped, and repaintRegion covers it.
    g.drawText (param->getCurrentValueAsText(),
                juce::Rectangle<float> (-8.0f, (float) (top + dial + 1), (float) (w + 16), 16.0f),
                juce::Justification::centredTop, false);
}

} // namespace SwashelsUI

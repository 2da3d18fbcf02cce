/*
 * Draws and drives a vertical 0..1 level bar whose value lives outside it. Presses and drags map
 * the pointer's height to a value for setValue, and a double-click sends 0. Each then refreshes
 * shownValue from getValue, which paint draws as a tinted fill topped by a 2 px line.
 */
#include "editor/widgets/WheelBar.h"

#include "editor/widgets/WidgetLook.h"

#include <cmath>

namespace SwashelsUI
{

WheelBar::WheelBar()
{
    // The outline follows the pointer in and out, and a release away from
    // the bar unlights it.
    setRepaintsOnMouseActivity (true);
}

void WheelBar::refresh()
{
    if (! getValue)
        return;

    const float value = getValue();
    if (std::abs (value - shownValue) > 0.002f)
    {
        shownValue = value;
        repaint();
    }
}

// With a height of 106 the span is 100, so y 3 gives 1, y 53 gives 0.5, and y 103 gives 0; points
// beyond these are clamped. jmax keeps bars under 7 px from dividing by zero or a negative span.
void WheelBar::setFromY (float y)
{
    // The top and bottom 3 px read as full and empty.
    if (setValue)
        setValue (juce::jlimit (0.0f, 1.0f, 1.0f - (y - 3.0f) / (float) juce::jmax (getHeight() - 6, 1)));
    refresh();
}

void WheelBar::mouseDown (const juce::MouseEvent& e) { setFromY (e.position.y); }
void WheelBar::mouseDrag (const juce::MouseEvent& e) { setFromY (e.position.y); }

void WheelBar::mouseDoubleClick (const juce::MouseEvent&)
{
    if (setValue)
        setValue (0.0f);
    refresh();
}

void WheelBar::paint (juce::Graphics& g)
{
    draw (g, isMouseOverOrDragging());
}

void WheelBar::draw (juce::Graphics& g, bool hover) const
{
    const auto box = look::frame (getWidth(), getHeight());
    g.setColour (colours::panel);
    g.fillRect (box);
    g.setColour (hover ? colours::dim : look::brightLine());
    look::outlineFrame (g, box);

    const float innerWidth = (float) juce::jmax (getWidth() - 1, 0) - 6.0f;
    const float innerHeight = (float) juce::jmax (juce::jmax (getHeight() - 1, 0) - 6, 0);
    const float level = shownValue * innerHeight;
    // At height 107, innerHeight is 100, so a value of 0.25 gives level 25 and top 78.5. The
    // bright line then covers 77.5 to 79.5.
    const float top = innerHeight + 3.5f - level;

    g.setColour (colour.withAlpha ((juce::uint8) 0x38));
    g.fillRect (juce::Rectangle<float> (3.5f, top, juce::jmax (innerWidth, 0.0f), juce::jmax (level, 0.0f)));
    g.setColour (colour);
    g.fillRect (juce::Rectangle<float> (3.5f, top - 1.0f, juce::jmax (innerWidth, 0.0f), 2.0f));
}

} // namespace SwashelsUI

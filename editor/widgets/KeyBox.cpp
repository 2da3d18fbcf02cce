/*
 * Draws the header's key box and handles its clicks. The caption, the value box and the lock pill
 * are laid out from the current size alone by `layoutFor`, so `paint`, `valueBox`, `lockPill` and
 * `mouseDown` always agree on where each part is. Each of the three parameter attachments calls
 * `repaint` when its value changes. `paint` records whether the value box was drawn hovered, and
 * `mouseMove` compares the pointer against that record to decide when to repaint.
 */
#include "editor/widgets/KeyBox.h"

#include "editor/widgets/ParameterSteps.h"
#include "editor/widgets/WidgetLook.h"

namespace SwashelsUI
{

namespace
{
// Widths of the layout: caption, lock pill and the rest with its gap.
struct Layout
{
    int caption, lock, rest, gap, value, inner;
};

// Shares the width out in a fixed order: caption up to 34, then lock up to 54, then whatever is
// left. For w = 200 and h = 24 that gives caption 34, lock 54, rest 112, gap 6, value 106 and
// inner 18. For w = 20 the caption takes all 20 and the lock, rest and value come out as 0.
Layout layoutFor (int w, int h)
{
    Layout l {};
    l.caption = juce::jmin (w, 34);
    l.lock = juce::jmin (w - l.caption, 54);
    l.rest = w - l.caption - l.lock;
    l.gap = juce::jmin (l.rest, 6);
    l.value = juce::jmax (l.rest - l.gap, 0);
    l.inner = juce::jmax (h - 6, 0);
    return l;
}

// For a choice parameter, the name at `steps::currentIndex` is shown. An index outside the list
// gives an empty string rather than reading past its end.
juce::String choiceText (const juce::RangedAudioParameter& param)
{
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&param))
    {
        const int index = steps::currentIndex (*choice);
        return juce::isPositiveAndBelow (index, choice->choices.size()) ? choice->choices[index] : juce::String();
    }
    return param.getCurrentValueAsText();
}
} // namespace

// The parameter pointers are declared before the attachments, so they are already set when each
// attachment dereferences them. `sendInitialUpdate` fires each callback once, so the first paint
// reflects the stored values.
KeyBox::KeyBox (juce::AudioProcessorValueTreeState& tree)
    : lockParam (tree.getParameter ("keyLock")),
      rootParam (tree.getParameter ("keyRoot")),
      modeParam (tree.getParameter ("keyMode")),
      lockAttachment (*lockParam, [this] (float) { repaint(); }, nullptr),
      rootAttachment (*rootParam, [this] (float) { repaint(); }, nullptr),
      modeAttachment (*modeParam, [this] (float) { repaint(); }, nullptr)
{
    setRepaintsOnMouseActivity (true);
    lockAttachment.sendInitialUpdate();
    rootAttachment.sendInitialUpdate();
    modeAttachment.sendInitialUpdate();
}

juce::Rectangle<int> KeyBox::valueBox() const
{
    const auto l = layoutFor (getWidth(), getHeight());
    return { l.caption, 3, l.value, l.inner };
}

juce::Rectangle<int> KeyBox::lockPill() const
{
    const auto l = layoutFor (getWidth(), getHeight());
    return { getWidth() - l.lock, 3, juce::jmax (l.lock, 0), l.inner };
}

void KeyBox::mouseDown (const juce::MouseEvent& e)
{
    // A press anywhere outside the pill, including on the caption, opens the picker.
    if (lockPill().contains (e.getPosition()))
        steps::writeAsGesture (lockAttachment, *lockParam, steps::toggled (*lockParam));
    else if (onOpen)
        onOpen();
}

// The value box's outline follows the pointer inside the box too, not only
// when it enters or leaves.
void KeyBox::mouseMove (const juce::MouseEvent& e)
{
    // `valueHovered` is the state of the last paint, so a repaint is asked for only when the
    // pointer crosses the box's edge.
    if (valueBox().contains (e.getPosition()) != valueHovered)
        repaint();
}

void KeyBox::paint (juce::Graphics& g)
{
    valueHovered = isMouseOver() && valueBox().contains (getMouseXYRelative());
    draw (g, valueHovered);
}

void KeyBox::draw (juce::Graphics& g, bool hoverValue) const
{
    const int w = getWidth();
    const int h = getHeight();
    const auto l = layoutFor (w, h);
    // The lock counts as on when its normalized value is above 0.5.
    const bool locked = lockParam->getValue() > 0.5f;

    g.setFont (labelFont (9.5f));
    g.setColour (colours::dim);
    g.drawText ("KEY", juce::Rectangle<float> (0.0f, 0.0f, (float) l.caption, (float) h), juce::Justification::centredLeft, false);

    g.setColour (hoverValue ? colours::line.brighter (0.3f) : colours::line);
    g.drawRect (valueBox().toFloat(), 1.0f);

    g.setFont (look::valueFont (12.0f));
    g.setColour (locked ? colours::lit : colours::mid);
    // The text starts 8 px inside the value box and is 16 px narrower than it, never below zero.
    // With rest 112 and gap 6 that gives 90 px.
    g.drawText (choiceText (*rootParam) + " " + choiceText (*modeParam),
                juce::Rectangle<float> ((float) (l.caption + 8), 3.0f, (float) (juce::jmax (l.rest - l.gap, 16) - 16), (float) l.inner),
                juce::Justification::centredLeft, true);

    const auto pill = lockPill().toFloat();
    if (locked)
    {
        g.setColour (colours::lit);
        g.fillRect (pill);
    }
    else
    {
        g.setColour (colours::line);
        g.drawRect (pill, 1.0f);
    }
    g.setFont (labelFont (9.5f));
    g.setColour (locked ? colours::void_ : colours::mid);
    g.drawText ("LOCK", pill, juce::Justification::centred, false);
}

} // namespace SwashelsUI

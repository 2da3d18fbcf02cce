/*
 * Draws a framed toggle whose state comes from callbacks: refresh copies getState into shownState
 * and repaints only when it changed, and painting draws the shared switch face from shownState.
 */
#include "editor/widgets/StateSwitch.h"

#include "editor/widgets/SwitchButton.h"
#include "kit/Help.h"

namespace SwashelsUI
{

StateSwitch::StateSwitch (const juce::String& captionText, const juce::String& helpText)
    : caption (captionText.toUpperCase())
{
    qel::setHelp (*this, captionText, helpText);
    setRepaintsOnMouseActivity (true);
}

void StateSwitch::refresh()
{
    if (! getState)
        return;

    const bool state = getState();
    if (state != shownState)
    {
        shownState = state;
        repaint();
    }
}

void StateSwitch::mouseDown (const juce::MouseEvent&)
{
    // This flips the shown state rather than a fresh read, and the refresh after it shows whatever
    // getState then reports, even when no setState is bound.
    if (setState)
        setState (! shownState);
    refresh();
}

void StateSwitch::paint (juce::Graphics& g)
{
    draw (g, isMouseOver());
}

void StateSwitch::draw (juce::Graphics& g, bool hover) const
{
    drawSwitchFace (g, getWidth(), getHeight(), caption, shownState, hover);
}

} // namespace SwashelsUI

/*
 * Clicks on the button's body run onFit, and clicks in the rightmost arrowWidth pixels open the
 * mode menu asynchronously. The chosen item reaches menuChosen, which turns the item ID into a
 * mode, stores it through setMode and fits again. The owner sets the three callbacks, and each is
 * checked before use, so an unset one is skipped and an unset getMode ticks mode 0. Painting
 * splits the frame with a divider and lights the text or the chevron, whichever half the pointer
 * is over.
 */
#include "editor/type/FitButton.h"

#include "editor/type/ButtonFrame.h"
#include "editor/type/Colours.h"
#include "editor/type/Type.h"
#include "kit/Help.h"

namespace SwashelsUI
{
FitButton::FitButton()
{
    qel::setHelp (*this, "Fit", "Adds rests so your text loops in whole bars. The arrow picks how.");
    setRepaintsOnMouseActivity (true);
}

// Item IDs are the mode plus one, because a popup result of 0 means the menu was dismissed;
// menuChosen undoes the offset.
juce::PopupMenu FitButton::menu (int mode)
{
    juce::PopupMenu m;
    m.addSectionHeader ("FIT");
    m.addItem (1, "To the bar   rests at the end, the words as you typed them", true, mode == 0);
    m.addItem (2, "On the beat   each word starts on a beat", true, mode == 1);
    return m;
}

// Repaints as the pointer moves, so paint's body or arrow highlight follows it across the divider.
void FitButton::mouseMove (const juce::MouseEvent&)
{
    repaint();
}

void FitButton::mouseDown (const juce::MouseEvent& e)
{
    // With the button 60 px wide, x below 46 is the body, and 46 or more opens the menu.
    if (e.x < getWidth() - arrowWidth)
    {
        if (onFit)
            onFit();

        return;
    }

    // The SafePointer lets the callback drop the result if the button was deleted while the menu
    // was open.
    menu (getMode ? getMode() : 0)
        .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safe = juce::Component::SafePointer<FitButton> (this)] (int result)
                        {
                            if (auto* button = safe.getComponent())
                                button->menuChosen (result);
                        });
}

void FitButton::menuChosen (int result)
{
    // 0 (dismissed) and negative results change nothing.
    if (result < 1)
        return;

    // Result 2, for instance, stores mode 1.
    if (setMode)
        setMode (result - 1);

    if (onFit)
        onFit();

    repaint();
}

void FitButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto hover = isMouseOver();
    // The arrow half is lit only under the pointer, and the text is lit when the pointer hovers
    // outside it.
    const auto onArrow = hover && getMouseXYRelative().x >= getWidth() - arrowWidth;
    drawButtonFrame (g, getLocalBounds(), hover);

    g.setColour (buttonOutline (hover));

    // The divider runs from 3.5 px to h − 3.5 px, so it is skipped at heights of 7 px or less.
    if (h - 3.5f > 3.5f)
        g.fillRect (juce::Rectangle<float> (w - (float) arrowWidth, 3.5f, 1.0f, h - 7.0f));

    g.setColour (hover && ! onArrow ? colours::lit : colours::mid);
    g.setFont (valueFont (13.0f));
    g.drawText ("FIT", juce::Rectangle<float> (0.0f, 0.0f, juce::jmax (w - (float) arrowWidth, 0.0f), h),
                juce::Justification::centred, false);

    // A 6 by 3 px V centred 7 px from the right edge, inside the arrow zone.
    juce::Path chevron;
    chevron.startNewSubPath (w - 10.0f, h / 2.0f - 1.5f);
    chevron.lineTo (w - 7.0f, h / 2.0f + 1.5f);
    chevron.lineTo (w - 4.0f, h / 2.0f - 1.5f);
    g.setColour (onArrow ? colours::lit : colours::mid);
    g.strokePath (chevron, juce::PathStrokeType (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
} // namespace SwashelsUI

/*
 * Runs the help strip. Every 66 ms it finds the component under the mouse inside root, reads its
 * help properties, and repaints the text area when the title, text or visibility changed. The
 * shared settings switch decides whether help shows, and the strip's button toggles it. A change
 * from any process arrives through changeListenerCallback, which updates the button and repaints.
 * paint draws the title and text as one wrapped layout, or a hint when there is no help.
 */
#include "kit/InfoStrip.h"

#include "kit/Colours.h"
#include "kit/Fonts.h"
#include "kit/Help.h"
#include "kit/JuceCompat.h"

namespace qel
{
namespace
{
    // Presence of the title property is the test, so an empty title still counts as help.
    bool hasHelp (const juce::Component& c) { return c.getProperties().contains (helpNameProperty); }

    struct Found
    {
        juce::Component* help = nullptr; // the component whose help explains the point
        bool solid = false;              // a component that takes clicks lies at the point
    };

    // Searches the children of c at a point (in c's coordinates), frontmost
    // first. A child qualifies when it is visible, contains the point, and
    // either ignores clicks or accepts the point in its hitTest. The deepest
    // qualifying component explains the point, or else the nearest of its
    // parents with help. A component that ignores clicks and holds nothing
    // with help or taking clicks there is looked through, so a control under
    // a click-through layer is still found.
    Found search (juce::Component& c, juce::Point<int> point)
    {
        // Children are searched from the last, which is the frontmost.
        for (int i = c.getNumChildComponents(); --i >= 0;)
        {
            auto& child = *c.getChildComponent (i);

            if (! child.isVisible())
                continue;

            const auto local = child.getLocalPoint (&c, point);

            if (! child.getLocalBounds().contains (local))
                continue;

            bool clicksSelf = true, clicksChildren = true;
            child.getInterceptsMouseClicks (clicksSelf, clicksChildren);

            // A child that takes clicks but rejects the point in hitTest is skipped as if absent;
            // one that ignores clicks is still searched.
            if (clicksSelf && ! child.hitTest (local.x, local.y))
                continue;

            // Inner results come first, so the deepest help wins over an ancestor's.
            const auto inside = search (child, local);

            if (inside.help != nullptr)
                return inside;

            if (hasHelp (child))
                return { &child, true };

            // A click-through child with nothing solid at the point lets the search go on to the
            // children behind it.
            if (! clicksSelf && ! inside.solid)
                continue;

            // A solid component without help blocks everything behind it. Each caller up the chain
            // then stops too, after checking whether its own child has help.
            return { nullptr, true };
        }

        return {};
    }

    juce::TextLayout helpLayout (const juce::String& name, const juce::String& description, float width,
                                 float titleSize, float textSize, juce::Colour titleColour, juce::Colour textColour)
    {
        juce::AttributedString text;
        text.setJustification (juce::Justification::centredLeft);
        text.setWordWrap (juce::AttributedString::byWord);
        // Three spaces separate the upper-cased title from the text in the same paragraph.
        text.append (name.toUpperCase() + "   ",
                     fonts::sans (titleSize, fonts::semiBold).withExtraKerningFactor (0.12f), titleColour);
        text.append (description, fonts::sans (textSize, fonts::regular), textColour);

        juce::TextLayout layout;
        layout.createLayout (text, width);
        return layout;
    }
} // namespace

InfoStrip::InfoStrip (juce::Component& rootToExplain)
    : root (&rootToExplain),
      nameColour (colours::accent),
      textColour (colours::textMuted),
      dividerColour (colours::divider),
      glyphColour (colours::textPrimary)
{
    button.onClick = [this] { settings->toggle(); };
    // The button starts with the switch's current state, without firing onClick.
    button.setToggleState (settings->show, juce::dontSendNotification);
    setHelp (button, "Info", "Shows what the control under the mouse does. Click to switch it off or on in every plugin that has it.");

    addAndMakeVisible (button);
    settings->addChangeListener (this);
    // The strip ignores clicks but its button still takes them, so the search looks through the
    // strip to the button.
    setInterceptsMouseClicks (false, true);
    // At 66 ms the mouse is checked about fifteen times a second.
    startTimer (66);
}

InfoStrip::~InfoStrip()
{
    stopTimer();
    settings->removeChangeListener (this);
}

void InfoStrip::resized()
{
    // The button is centred vertically in a 22 px column, and the text starts 12 px past it.
    const auto buttonColumn = getLocalBounds().withWidth (juce::jmin (22, getWidth()));
    button.setBounds (buttonColumn.withSizeKeepingCentre (22, 22));
    textArea = getLocalBounds().withLeft (button.getRight() + 12);
}

void InfoStrip::timerCallback()
{
    showHelpOf (helpUnderMouse());
}

void InfoStrip::showHelpOf (juce::Component* c)
{
    // The button's own help shows even when the switch is off.
    const bool show = settings->show || c == &button;

    juce::String newName, newDescription;

    if (c != nullptr && show)
    {
        newName = c->getProperties()[helpNameProperty].toString();
        newDescription = c->getProperties()[helpDescriptionProperty].toString();
    }

    // Repaints only on a change, so polling does no drawing while the mouse rests.
    if (newName == name && newDescription == description && show == shown)
        return;

    name = newName;
    description = newDescription;
    shown = show;
    repaint (textArea);
}

void InfoStrip::changeListenerCallback (juce::ChangeBroadcaster*)
{
    button.setToggleState (settings->show, juce::dontSendNotification);
    // Re-reads the help at once instead of waiting for the next tick. The whole strip is repainted
    // because the button's glyph colour follows the toggle state.
    timerCallback();
    repaint();
}

juce::Component* InfoStrip::helpUnderMouse() const
{
    if (! root->isShowing())
        return nullptr;

    const auto onScreen = compat::mousePosition().roundToInt();
    auto* top = juce::Desktop::getInstance().findComponentAt (onScreen);

    // The topmost component at the mouse must be root or inside it, so another window over the
    // editor hides the help.
    if (top == nullptr || (top != root && ! root->isParentOf (top)))
        return nullptr;

    const auto local = root->getLocalPoint (nullptr, onScreen);

    if (! root->getLocalBounds().contains (local))
        return nullptr;

    return helpAt (*root, local);
}

juce::Component* InfoStrip::helpAt (juce::Component& root, juce::Point<int> pointInRoot)
{
    return search (root, pointInRoot).help;
}

void InfoStrip::paint (juce::Graphics& g)
{
    const auto x0 = button.getRight() + 12;
    g.setColour (dividerColour);
    g.fillRect (x0, 0, juce::jmax (0, getWidth() - x0), 1);

    if (textArea.isEmpty() || ! shown)
        return;

    if (name.isNotEmpty())
    {
        const auto width = (float) textArea.getWidth();
        auto layout = helpLayout (name, description, width, 11.0f, 12.5f, nameColour, textColour);

        // Help that wraps is laid out again one point smaller in both sizes; the smaller layout is
        // used even if it still wraps.
        if (layout.getNumLines() > 1)
            layout = helpLayout (name, description, width, 10.0f, 11.5f, nameColour, textColour);

        // The drawing box is at most the area's height and is centred vertically in it.
        const auto height = juce::jmin ((float) textArea.getHeight(), layout.getHeight());
        const auto top = (float) textArea.getY() + ((float) textArea.getHeight() - height) / 2.0f;
        layout.draw (g, { (float) textArea.getX(), top, width, height });
        return;
    }

    g.setColour (textColour.withAlpha ((juce::uint8) 0x8c));
    auto font = fonts::sans (12.0f, fonts::regular);

    // The hint is drawn on one line at 12 pt when it fits; otherwise it is fitted at 11 pt into up
    // to two lines.
    if (font.getStringWidthFloat (hint) <= (float) textArea.getWidth())
    {
        g.setFont (font);
        g.drawText (hint, textArea, juce::Justification::centredLeft, false);
    }
    else
    {
        g.setFont (fonts::sans (11.0f, fonts::regular));
        g.drawFittedText (hint, textArea, juce::Justification::centredLeft, 2, 1.0f);
    }
}

InfoStrip::HelpButton::HelpButton()
    : juce::Button ("Info")
{
    setTitle ("Info");
}

void InfoStrip::HelpButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, juce::Colours::transparentBlack, highlighted, down);

    // Colours come from the enclosing strip, falling back to the kit defaults when the button is
    // not inside one.
    auto* strip = findParentComponentOfClass<InfoStrip>();
    const auto nameColour = strip != nullptr ? strip->nameColour : colours::accent;
    const auto glyphColour = strip != nullptr ? strip->glyphColour : colours::textPrimary;

    // When on, the name colour is brightened. When off, the glyph colour is used at about 90%
    // alpha on hover and 60% otherwise.
    g.setColour (getToggleState() ? nameColour.brighter (0.3f)
                                  : glyphColour.withAlpha ((juce::uint8) (isMouseOver() ? 0xe6 : 0x99)));
    g.setFont (fonts::sans (13.0f, fonts::semiBold));
    g.drawText ("?", getLocalBounds(), juce::Justification::centred, false);
}
} // namespace qel

// The help strip: a line (in the footer) that shows the help title and text of
// the control under the mouse, or a general hint, with a small round button at
// its left end that switches the help strips of every product on and off.
// Message thread only.
#pragma once

#include "kit/InfoSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qel
{
class InfoStrip : public juce::Component,
                  public juce::Timer,
                  public juce::ChangeListener
{
public:
    /** root: the component whose controls the strip explains. */
    explicit InfoStrip (juce::Component& root);
    ~InfoStrip() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    /** Looks under the mouse (every 66 ms) and shows what it finds. */
    void timerCallback() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The control with help under the mouse, or null. */
    juce::Component* helpUnderMouse() const;

    /** The control with help at a point in root's coordinates, or null: the
        deepest visible component there (descending into components that
        ignore clicks without asking their hitTest, others only where their
        hitTest accepts), then upwards to the first one with help before root.
        A click-through layer with nothing there that has help or takes clicks
        is looked through to what lies beneath. */
    static juce::Component* helpAt (juce::Component& root, juce::Point<int> pointInRoot);

    /** Shows the help of c (null: none), following the shared switch; repaints
        the text area only when what is shown changes. */
    void showHelpOf (juce::Component* c);

    const juce::String& shownName() const noexcept { return name; }
    const juce::String& shownDescription() const noexcept { return description; }
    bool isHelpShown() const noexcept { return shown; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

    /** The round switch button at the strip's left end. */
    class HelpButton : public juce::Button
    {
    public:
        HelpButton();
        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    };

    juce::Component* const root;
    juce::SharedResourcePointer<detail::InfoSettings> settings;
    juce::Colour nameColour;    // help title
    juce::Colour textColour;    // help text and the hint
    juce::Colour dividerColour; // the line along the top
    juce::Colour glyphColour;   // the button's glyph while help is off
    HelpButton button;

    static constexpr const char* hint = "Point at any control to see what it does. Double-click a knob to reset it.";

private:
    juce::Rectangle<int> textArea;
    juce::String name;
    juce::String description;
    bool shown = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoStrip)
};
} // namespace qel

// A one-line labelled row bound to one host parameter: a continuous row (value
// text and a thin bar with a thumb), a choice row (the choice between two
// arrows, a list on click, optionally drawn boxed) or a switch row (an ON/OFF
// pill). Host automation and preset loads repaint it through its attachment.

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace SwashelsUI
{

class ParamRow : public juce::Component
{
public:
    ParamRow (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, const juce::String& caption,
              const juce::String& helpText);
    ~ParamRow() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // Left arrow, value area and right arrow, in row coordinates.
    std::array<juce::Rectangle<int>, 3> choiceAreas() const;
    // Whole pixels the value text can need in font.
    int widestValue (const juce::Font& font) const;
    // Moves a choice parameter by delta positions in the display order, wrapping.
    void step (int delta);
    // Opens the list of the choices (needs a display).
    void showList();

    // The list showList opens: one item per displayed index, id = index + 1.
    juce::PopupMenu listMenu() const;
    // What a pick from the list does: result 0 (dismissed) changes nothing.
    void listPicked (int result);
    // The menu's callback: it holds the row weakly and does nothing once the row is gone.
    std::function<void (int)> listHandler();

    // Shows a row's list; replaceable so that tests without a display can see
    // which list a press opens and answer it. By default the real popup menu.
    using MenuPresenter = std::function<void (juce::PopupMenu, const juce::PopupMenu::Options&,
                                              std::function<void (int)>)>;
    static MenuPresenter presentMenu;

    // The row as drawn with the mouse over it or not.
    void draw (juce::Graphics& g, bool hover) const;

    juce::RangedAudioParameter* param;
    juce::String caption;
    juce::ParameterAttachment attachment;
    int kind = 0; // 0 continuous, 1 choice, 2 switch
    bool dragging = false;
    bool dimmed = false;
    bool boxed = false;
    std::vector<int> order;
    int valueWidth = 0;

private:
    juce::AudioParameterChoice* choice() const;
    int choiceCount() const;
    juce::String choiceName (int index) const;
    juce::String valueText() const;
    void setFromX (int x);
    void writeIndex (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamRow)
};

} // namespace SwashelsUI

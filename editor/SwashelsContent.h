#pragma once

// The whole editor at its design size of 1280 by 816: the kit's header and
// footer, the four parameter sections, the printout, the text box with its
// strip of switches, the field and the keys. It owns every widget as a member,
// owns the overlay cards (About, key picker, mixer) while they are open, and
// runs the frame timer, the editor's only animation driver. The editor scales
// it to the window as a whole.

#include "core/PluginProcessor.h"
#include "editor/ContentPlayback.h"
#include "editor/PresetSide.h"
#include "editor/type/FitButton.h"
#include "editor/type/FontButton.h"
#include "editor/widgets/FieldView.h"
#include "editor/widgets/KeyBox.h"
#include "editor/widgets/KeyPicker.h"
#include "editor/widgets/KeyStrip.h"
#include "editor/widgets/Knob.h"
#include "editor/widgets/MixCard.h"
#include "editor/widgets/ParamRow.h"
#include "editor/widgets/PressButton.h"
#include "editor/widgets/PrintoutView.h"
#include "editor/widgets/StateSwitch.h"
#include "editor/widgets/SwitchButton.h"
#include "editor/widgets/WheelBar.h"
#include "kit/AboutPanel.h"
#include "kit/Footer.h"
#include "kit/Header.h"
#include "kit/InfoSettings.h"
#include "kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class SwashelsContent : public juce::Component,
                        public juce::Timer
{
public:
    static constexpr int designWidth = 1280;
    static constexpr int designHeight = 816;

    // Which characters of the text play as which sound kind; its rows are
    // filled by the frame loop.
    class Legend : public juce::Component
    {
    public:
        struct Row
        {
            int kind = 0;
            juce::String name;
            juce::String samples; // up to eight distinct characters of the text
        };

        ~Legend() override = default;
        void paint (juce::Graphics& g) override;

        // The rows for a text under the Flip, Shift and Voice values: one per
        // sound kind the voice uses, each with the text's characters of it.
        static std::vector<Row> rowsFor (const juce::String& text, int flip, int shift, int voice);

        juce::String key; // what the rows were built from
        std::vector<Row> rows;
    };

    using RowGroup = std::vector<std::unique_ptr<SwashelsUI::ParamRow>>;
    using KnobGroup = std::vector<std::unique_ptr<SwashelsUI::Knob>>;

    explicit SwashelsContent (SwashelsProcessor& processor);
    ~SwashelsContent() override;

    // The focus rule: a press outside the text box takes the keyboard focus
    // from it. Sees presses on every child (the content listens to them all).
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // One frame of dt seconds (0 runs a frame without time passing).
    void tick (double dt);

    // Folds one frame's cost in milliseconds into the smoothed cost
    // (frameCost) and picks the timer's interval: 33 ms once the smoothed
    // cost is above 5 ms, 16 ms again once it is below 2.5 ms.
    void takeFrameCost (double costMs);

    // The frame loop's clock in milliseconds: JUCE's high-resolution counter.
    // Tests put a clock of their own in its place.
    std::function<double()> frameClock { [] { return juce::Time::getMillisecondCounterHiRes(); } };

    // The overlay cards. A card replaces one of its kind that is still open;
    // showMixer closes the mixer instead when it is open.
    void showAbout();
    void showKeyPicker();
    void showMixer();

    // The row and knob factories: build the widget on the processor's
    // parameter tree, show it, add it as a child and append it to the group.
    void addRow (RowGroup& group, const char* parameterID, const char* caption, const char* help);
    SwashelsUI::Knob& addKnob (KnobGroup& group, const char* parameterID, const char* caption, const char* help,
                               bool emphasised);

    // The user preset dialogs, opened from the preset menu.
    void askToSavePreset() { presetSide.askToSavePreset(); }
    void askToDeletePreset() { presetSide.askToDeletePreset(); }

    // Set by the editor: opens its zoom menu at the footer's size button.
    std::function<void (juce::Component&)> onSizeMenu;

    SwashelsProcessor& processor;
    // The user presets' edited-mark cache and dialogs; built before the
    // header, whose preset pill asks it.
    PresetSide presetSide;
    qel::family::Palette palette;
    qel::family::Header header;
    std::unique_ptr<qel::family::AboutPanel> about;
    std::unique_ptr<SwashelsUI::KeyPicker> keyPicker;
    std::unique_ptr<SwashelsUI::MixCard> mixCard;
    SwashelsUI::FieldView field;
    // Plays the engine's read events onto the field and animates it.
    ContentPlayback playback;
    // The processor's text as of `textVersion` = shownTextVersion: read once
    // per version, so a long text is neither copied nor compared every frame.
    juce::String shownText;
    int shownTextVersion = -1;
    SwashelsUI::PrintoutView printout;
    juce::String printoutText;
    int printoutProgram = -2;
    juce::TextEditor textBox;
    SwashelsUI::KeyStrip keys;
    SwashelsUI::KeyBox keyBox;
    SwashelsUI::FontButton fontButton;
    SwashelsUI::FitButton fitButton;
    SwashelsUI::PressButton mixButton;
    int seenFontGeneration = 0;
    SwashelsUI::SwitchButton holdSwitch;
    SwashelsUI::SwitchButton readOnSwitch;
    SwashelsUI::StateSwitch keepTextSwitch;
    int seenTextVersion = -1;
    SwashelsUI::PressButton restartButton;
    SwashelsUI::ParamRow autoVibratoRow, robotLiltRow, chordRow, modWheelRow;
    SwashelsUI::WheelBar wheelBar;
    RowGroup readRows, soundRows, robotRows;
    KnobGroup readKnobs, soundKnobs, textKnobs, spaceKnobs, outKnobs, eqKnobs;
    SwashelsUI::Knob* tempoKnob = nullptr;
    Legend legend;
    qel::family::Footer footer;
    std::array<juce::Rectangle<int>, 4> sectionHeaders;
    juce::SharedResourcePointer<qel::detail::InfoSettings> info;
    bool infoShown = false;
    std::array<juce::Rectangle<int>, 3> dividers;
    // When the previous frame started (frameClock), how long the last frame
    // spent painting, and the smoothed cost of a frame; all milliseconds.
    double lastTickMs = 0.0, paintMs = 0.0, frameCost = 0.0;

private:
    // The wiring phase of construction: help texts, rows and knobs, flags,
    // the text box and every callback, in stacking order.
    void wire();
    void wireTextBox();
    void alignValueColumns();

    // Frame phases owned by the controls.
    void syncFieldText (const juce::String& text);
    void syncTextBox();
    void applyControlRules();
    void refreshLegend();
    void applyFont();

    // Posts the deletion of an overlay card to a later message, so a card is
    // never deleted while one of its own handlers runs.
    template <typename Card>
    std::function<void()> closeLater (std::unique_ptr<Card> SwashelsContent::*card);

    // Gives a freshly opened card the whole content and the keyboard focus.
    void presentCard (juce::Component& card);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwashelsContent)
};

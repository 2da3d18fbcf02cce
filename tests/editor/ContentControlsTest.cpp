// The content's controls: every parameter control bound to its parameter,
// of the right kind, with its caption and a help text; the controls without a
// parameter with their help; and where the layout puts them.

#include "editor/SwashelsContent.h"

#include "kit/Help.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Kind records how a control presents its parameter. parameterWidgets reports a Knob with isToggle
// set as toggleKnob.
enum class Kind
{
    row,
    knob,
    toggleKnob,
    switchButton
};

// Binding holds the expected id, kind and caption. The caption is given as the help title reads
// it; the widget itself shows it upper-cased.
struct Binding
{
    const char* id;
    Kind kind;
    const char* caption;
};

// Every parameter control of the editor, as the user sees it.
const Binding bindings[] = {
    { "order", Kind::row, "Read" },
    { "step", Kind::row, "Speed" },
    { "length", Kind::row, "Loop" },
    { "timing", Kind::row, "Timing" },
    { "spread", Kind::knob, "Scatter" },
    { "tempo", Kind::knob, "Tempo" },
    { "followTempo", Kind::toggleKnob, "Follow song" },
    { "stopOnRelease", Kind::toggleKnob, "Key up stops" },
    { "voice", Kind::row, "Voice" },
    { "scale", Kind::row, "Scale" },
    { "range", Kind::row, "Octaves" },
    { "padSound", Kind::row, "Pad sound" },
    { "decay", Kind::knob, "Decay" },
    { "drive", Kind::knob, "Drive" },
    { "bits", Kind::knob, "Bits" },
    { "velocity", Kind::knob, "Velocity" },
    { "pad", Kind::knob, "Pad" },
    { "robot", Kind::row, "Robot" },
    { "robotSays", Kind::row, "Says" },
    { "robotTiming", Kind::row, "Talks" },
    { "autoVibrato", Kind::row, "Auto vibrato" },
    { "robotLilt", Kind::row, "Intonation" },
    { "xor", Kind::knob, "Flip" },
    { "rotate", Kind::knob, "Shift" },
    { "drift", Kind::knob, "Mutate" },
    { "robotLevel", Kind::knob, "Robot level" },
    { "tone", Kind::knob, "Tone" },
    { "space", Kind::knob, "Reverb" },
    { "size", Kind::knob, "Size" },
    { "shimmer", Kind::knob, "Shimmer" },
    { "echo", Kind::knob, "Echo" },
    { "width", Kind::knob, "Width" },
    { "output", Kind::knob, "Output" },
    { "eqLow", Kind::knob, "Low" },
    { "eqMud", Kind::knob, "Mud" },
    { "eqAir", Kind::knob, "Bright" },
    { "hold", Kind::switchButton, "Hold" },
    { "readOn", Kind::switchButton, "Read On" },
    { "chord", Kind::row, "Chord" },
    { "modWheel", Kind::row, "Mod wheel" },
};

// Found keeps the widget as a Component so its help properties can be read, plus the caption text
// it holds.
struct Found
{
    Kind kind;
    juce::Component* component;
    juce::String caption;
};

// Every parameter widget among the content's children, by parameter ID.
std::multimap<juce::String, Found> parameterWidgets (SwashelsContent& content)
{
    // A multimap keeps a parameter bound by two widgets as two entries. The count check then fails
    // instead of one widget silently replacing the other.
    std::multimap<juce::String, Found> found;
    for (auto* child : content.getChildren())
    {
        // Only the content's direct children are examined. The casts are tried in the order row,
        // knob, switch, and a child of none of these types is left out.
        if (auto* row = dynamic_cast<SwashelsUI::ParamRow*> (child))
            found.insert ({ row->param->getParameterID(), { Kind::row, row, row->caption } });
        else if (auto* knob = dynamic_cast<SwashelsUI::Knob*> (child))
            found.insert ({ knob->param->getParameterID(), { knob->isToggle ? Kind::toggleKnob : Kind::knob, knob, knob->caption } });
        else if (auto* button = dynamic_cast<SwashelsUI::SwitchButton*> (child))
            found.insert ({ button->param->getParameterID(), { Kind::switchButton, button, button->caption } });
    }
    return found;
}

// Help is read from the component's properties under the qel keys. A property that was never set
// reads as an empty string.
juce::String helpTitle (juce::Component& c) { return c.getProperties()[qel::helpNameProperty].toString(); }
juce::String helpText (juce::Component& c) { return c.getProperties()[qel::helpDescriptionProperty].toString(); }

class ContentTest : public ::testing::Test
{
protected:
    // processor is declared first, so it is built before content, which takes it in its
    // constructor, and destroyed after.
    SwashelsProcessor processor;
    SwashelsContent content { processor };
};
} // namespace

TEST_F (ContentTest, EveryParameterControlIsBoundOnceWithCaptionAndHelp)
{
    auto found = parameterWidgets (content);

    for (const auto& b : bindings)
    {
        // This is an ASSERT so that a missing id stops before find's result is dereferenced.
        ASSERT_EQ (found.count (b.id), 1u) << b.id;
        auto& f = found.find (b.id)->second;
        EXPECT_EQ ((int) f.kind, (int) b.kind) << b.id;
        // The widget's caption must be the binding's caption upper-cased, while the help title
        // keeps the mixed case.
        EXPECT_EQ (f.caption, juce::String (b.caption).toUpperCase()) << b.id;
        EXPECT_EQ (helpTitle (*f.component), b.caption) << b.id;
        EXPECT_TRUE (helpText (*f.component).isNotEmpty()) << b.id;
        // Each checked id is erased, so whatever remains afterwards is a widget with no entry in
        // bindings.
        found.erase (b.id);
    }

    EXPECT_TRUE (found.empty()) << "unexpected control for " << found.begin()->first;
}

TEST_F (ContentTest, ControlsWithoutParametersHaveTheirHelp)
{
    const std::pair<juce::Component*, const char*> controls[] = {
        { &content.header.pill, "Presets" },
        { &content.keyBox, "Key" },
        { &content.field, "The Field" },
        { &content.printout, "The Printout" },
        { &content.textBox, "The Text You Play" },
        { &content.keys, "Keys" },
        { &content.fitButton, "Fit" },
        { &content.fontButton, "Font" },
        { &content.keepTextSwitch, "Keep text" },
        { &content.restartButton, "Restart" },
        { &content.mixButton, "Mix" },
        { &content.wheelBar, "Mod Wheel" },
        { &content.legend, "What Your Text Turns Into" },
    };

    for (auto& [component, title] : controls)
    {
        EXPECT_EQ (helpTitle (*component), title);
        EXPECT_TRUE (helpText (*component).isNotEmpty()) << title;
    }

    // The pill's help must open with this exact sentence, not just be non-empty.
    EXPECT_TRUE (helpText (content.header.pill).startsWith ("Ready-made sounds, each with its own text."));
}

TEST_F (ContentTest, MixHelpSaysWhichLevelsPresetsKeep)
{
    // Factory presets set the robot and pad levels; only the other three survive them.
    const auto text = helpText (content.mixButton);
    // The help must not say the levels are kept in general, and must instead name the three levels
    // that factory presets keep.
    EXPECT_FALSE (text.contains ("Kept when you change presets"));
    EXPECT_TRUE (text.contains ("Factory presets keep the letters, numbers and symbols levels"));
    EXPECT_EQ (content.mixButton.caption, "MIX");
}

TEST_F (ContentTest, FlagsAndGroups)
{
    // These counts fix how many controls each section group holds.
    EXPECT_EQ (content.readRows.size(), 4u);
    EXPECT_EQ (content.readKnobs.size(), 4u);
    EXPECT_EQ (content.soundRows.size(), 4u);
    EXPECT_EQ (content.soundKnobs.size(), 5u);
    EXPECT_EQ (content.robotRows.size(), 3u);
    EXPECT_EQ (content.textKnobs.size(), 4u);
    EXPECT_EQ (content.spaceKnobs.size(), 4u);
    EXPECT_EQ (content.outKnobs.size(), 3u);
    EXPECT_EQ (content.eqKnobs.size(), 3u);

    ASSERT_NE (content.tempoKnob, nullptr);
    EXPECT_EQ (content.tempoKnob->param->getParameterID(), "tempo");
    EXPECT_EQ (content.readRows[1]->order, (std::vector<int> { 8, 7, 6, 0, 1, 2, 3, 4, 5 }));

    EXPECT_TRUE (content.chordRow.boxed);
    EXPECT_TRUE (content.modWheelRow.boxed);
    // Chord and auto-vibrato rows have a value width of 0, unlike the shared width of the section
    // groups checked in the next test.
    EXPECT_EQ (content.chordRow.valueWidth, 0);
    EXPECT_EQ (content.autoVibratoRow.valueWidth, 0);

    // Flags are gathered by parameter id across all six knob groups. Every knob must have the same
    // colour, only four are emphasised and only the two outer EQ knobs draw from zero.
    std::map<juce::String, bool> emphasised, fromZero;
    for (auto* group : { &content.readKnobs, &content.soundKnobs, &content.textKnobs, &content.spaceKnobs,
                         &content.outKnobs, &content.eqKnobs })
        for (auto& knob : *group)
        {
            emphasised[knob->param->getParameterID()] = knob->emphasised;
            fromZero[knob->param->getParameterID()] = knob->fromZero;
            EXPECT_EQ (knob->colour, juce::Colour (0xff72e0a4));
        }

    for (auto& [id, on] : emphasised)
        EXPECT_EQ (on, id == "decay" || id == "tone" || id == "space" || id == "output") << id;
    for (auto& [id, on] : fromZero)
        EXPECT_EQ (on, id == "eqLow" || id == "eqAir") << id;
}

TEST_F (ContentTest, ChoiceRowsOfASectionShareOneValueColumn)
{
    for (auto* group : { &content.readRows, &content.soundRows, &content.robotRows })
    {
        // The first row's width is the reference. It must exceed 8, and every other row in the
        // group must match it.
        const auto width = group->front()->valueWidth;
        EXPECT_GT (width, 8);
        for (auto& row : *group)
            EXPECT_EQ (row->valueWidth, width) << row->caption;
    }
}

TEST_F (ContentTest, ChildrenSitWhereTheLayoutPutsThem)
{
    // Positions are exact pixels for the 1280 by 816 content.
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1280, 816));
    EXPECT_EQ (content.header.getBounds(), juce::Rectangle<int> (16, 0, 1248, 58));
    EXPECT_EQ (content.field.getBounds(), juce::Rectangle<int> (16, 495, 1248, 237));
    EXPECT_EQ (content.textBox.getBounds(), juce::Rectangle<int> (16, 445, 566, 40));
    EXPECT_EQ (content.keyBox.getBounds(), juce::Rectangle<int> (916, 14, 250, 30));
    EXPECT_EQ (content.mixButton.getBounds(), juce::Rectangle<int> (1216, 69, 48, 18));
    EXPECT_EQ (content.restartButton.getBounds(), juce::Rectangle<int> (840, 173, 64, 16));
    // The auto-vibrato and intonation rows occupy the same rectangle.
    EXPECT_EQ (content.autoVibratoRow.getBounds(), content.robotLiltRow.getBounds());

    // Effects: Tone, Low, Mud, Bright, Width over Reverb, Size, Shimmer, Echo, Output.
    EXPECT_EQ (content.spaceKnobs[0]->getBounds(), juce::Rectangle<int> (932, 94, 64, 84));
    EXPECT_EQ (content.eqKnobs[2]->getBounds(), juce::Rectangle<int> (1124, 94, 64, 84));
    EXPECT_EQ (content.outKnobs[1]->getBounds(), juce::Rectangle<int> (1188, 94, 64, 84));
    EXPECT_EQ (content.spaceKnobs[1]->getBounds(), juce::Rectangle<int> (932, 204, 64, 84));
    EXPECT_EQ (content.outKnobs[2]->getBounds(), juce::Rectangle<int> (1188, 204, 64, 84));

    EXPECT_EQ (content.sectionHeaders[2], juce::Rectangle<int> (648, 68, 256, 24));
    EXPECT_EQ (content.dividers[0], juce::Rectangle<int> (285, 74, 1, 271));
}

TEST_F (ContentTest, StripCallbacksActOnTheProcessor)
{
    // The value sent to the processor is clamped to 0..1: -0.5 gives 0 and 1.5 gives 1. An
    // in-range 0.25 is also kept by the bar.
    content.wheelBar.setValue (-0.5f);
    EXPECT_EQ (processor.modWheelValue.load(), 0.0f);
    content.wheelBar.setValue (1.5f);
    EXPECT_EQ (processor.modWheelValue.load(), 1.0f);
    content.wheelBar.setValue (0.25f);
    EXPECT_EQ (content.wheelBar.getValue(), 0.25f);

    // Notes outside 0..127 are never lit. A note is lit while its sounding count is above zero.
    EXPECT_FALSE (content.keys.isLit (-1));
    EXPECT_FALSE (content.keys.isLit (128));
    processor.soundingCount[60] = 2;
    EXPECT_TRUE (content.keys.isLit (60));
    processor.soundingCount[60] = 0;
    EXPECT_FALSE (content.keys.isLit (60));

    // The flag is lowered first, so the press is what raises it.
    processor.restartRequested = false;
    content.restartButton.onPress();
    EXPECT_TRUE (processor.restartRequested.load());

    content.fitButton.setMode (1);
    // The fit button's mode goes straight to the processor, and the button reports the same mode.
    EXPECT_EQ (processor.fitMode(), 1);
    EXPECT_EQ (content.fitButton.getMode(), 1);
}

TEST_F (ContentTest, KeepTextSwitchTellsTheHost)
{
    // The flag is lowered first, so the switch alone must raise it.
    processor.stateChangedForHost = false;
    content.keepTextSwitch.setState (true);
    EXPECT_TRUE (processor.keepsText());
    EXPECT_TRUE (content.keepTextSwitch.getState());
    EXPECT_TRUE (processor.stateChangedForHost.load()); // no parameter moved, yet the state changed
}

TEST_F (ContentTest, SectionHeadersShowSubtitlesOnlyWithHelpOn)
{
    // The subtitle of "1 Reading" starts right of the title; probe a pixel row
    // near the bottom of the band for any accent-coloured ink there.
    const auto band = content.sectionHeaders[0];
    const auto inkRightOfTitle = [&]
    {
        // content.tick (0.0) runs before each snapshot, so the band is painted after the help
        // state has just changed.
        content.tick (0.0);
        auto image = content.createComponentSnapshot (band, true, 1.0f);
        int count = 0;
        // Only columns from x 110 to the band's right edge are counted, so the title's own ink is
        // left out. Pixels count when their green channel exceeds 0x60.
        for (int y = 0; y < band.getHeight(); ++y)
            for (int x = 110; x < band.getWidth(); ++x)
                if (image.getPixelAt (x, y).getGreen() > 0x60)
                    ++count;
        return count;
    };

    content.info->show = true;
    const auto withHelp = inkRightOfTitle();
    content.info->show = false;
    const auto withoutHelp = inkRightOfTitle();
    // Help is switched back on after the two probes.
    content.info->show = true;

    // With help on, more than 20 pixels of subtitle ink must appear. With help off, there must be
    // none.
    EXPECT_GT (withHelp, 20);
    EXPECT_EQ (withoutHelp, 0);
}

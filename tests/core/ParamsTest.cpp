// The parameter table: IDs, order, ranges, defaults, texts, parsing and the switch class.

#include "ParamsTestProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Each test gets a fresh processor built from Params::createLayout, so a value set by one test
// never reaches another.
struct ParamsTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    ParamsTestProcessor processor;

    // The state's raw value is in the parameter's own units, such as 120 for tempo, not normalised
    // to 0..1.
    float plainOf (const juce::String& id) { return *processor.state.getRawParameterValue (id); }
    // Going through the normalised value and the host-notifying setter moves the state and any
    // listener the way a host write would.
    void setPlain (const juce::String& id, float plain)
    {
        auto& p = processor.param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }
    juce::String textAt (const juce::String& id, float plain)
    {
        auto& p = processor.param (id);
        // Text is asked for at 64 characters, so no case here is cut short.
        return p.getText (p.convertTo0to1 (plain), 64);
    }
    float parsed (const juce::String& id, const juce::String& text)
    {
        auto& p = processor.param (id);
        // Parses as a host would, then turns the normalised result back into plain units, so the
        // cases can be written in the units shown.
        return p.convertFrom0to1 (p.getValueForText (text));
    }
};

// The four parameter classes the layout uses; switchParam stands for qel::SnappedBool.
enum class Kind { choice, switchParam, floatParam, intParam };

// One expected parameter: step is the range interval, and defaultValue is in plain units.
struct Row
{
    const char* id;
    const char* name;
    Kind kind;
    float minimum, maximum, step, defaultValue;
};

// Rows follow the host's parameter order, because the layout test compares row i with parameter i.
// Moving a parameter in the layout means moving its row here.
const Row table[] = {
    { "order", "Read", Kind::choice, 0, 1, 1, 0 },
    { "timing", "Timing", Kind::choice, 0, 2, 1, 1 },
    { "followTempo", "Follow Song", Kind::switchParam, 0, 1, 1, 1 },
    { "stopOnRelease", "Stop on Key Up", Kind::switchParam, 0, 1, 1, 1 },
    { "tempo", "Tempo", Kind::floatParam, 60, 180, 1, 120 },
    { "step", "Speed", Kind::choice, 0, 8, 1, 2 },
    { "length", "Loop", Kind::choice, 0, 7, 1, 3 },
    { "spread", "Scatter", Kind::floatParam, 0, 100, 1, 0 },
    { "hold", "Hold", Kind::switchParam, 0, 1, 1, 0 },
    { "modWheel", "Mod Wheel", Kind::choice, 0, 5, 1, 1 },
    { "chord", "Chord", Kind::choice, 0, 6, 1, 0 },
    { "velocity", "Velocity", Kind::floatParam, 0, 100, 1, 100 },
    { "xor", "Flip", Kind::intParam, 0, 255, 1, 0 },
    { "rotate", "Shift", Kind::intParam, 0, 7, 1, 0 },
    { "drift", "Mutate", Kind::floatParam, 0, 100, 1, 0 },
    { "voice", "Voice", Kind::choice, 0, 10, 1, 0 },
    { "padSound", "Pad Sound", Kind::choice, 0, 1, 1, 0 },
    { "pad", "Pad", Kind::floatParam, 0, 100, 1, 0 },
    { "scale", "Scale", Kind::choice, 0, 6, 1, 0 },
    { "range", "Octaves", Kind::choice, 0, 2, 1, 1 },
    { "decay", "Decay", Kind::floatParam, 0, 100, 1, 50 },
    { "bits", "Bits", Kind::intParam, 2, 16, 1, 16 },
    { "drive", "Drive", Kind::floatParam, 0, 100, 1, 0 },
    { "tone", "Tone", Kind::floatParam, 0, 100, 1, 80 },
    { "width", "Width", Kind::floatParam, 0, 100, 1, 70 },
    { "space", "Reverb", Kind::floatParam, 0, 100, 1, 0 },
    { "size", "Reverb Size", Kind::floatParam, 0, 100, 1, 60 },
    { "shimmer", "Reverb Shimmer", Kind::floatParam, 0, 100, 1, 0 },
    { "echo", "Echo", Kind::floatParam, 0, 85, 1, 30 },
    { "output", "Output", Kind::floatParam, -24, 6, 0.1f, 0 },
    { "keyLock", "Lock to Key", Kind::switchParam, 0, 1, 1, 0 },
    { "keyRoot", "Key", Kind::choice, 0, 11, 1, 0 },
    { "keyMode", "Key Scale", Kind::choice, 0, 8, 1, 0 },
    { "robot", "Robot", Kind::choice, 0, 6, 1, 0 },
    { "robotSays", "Robot Says", Kind::choice, 0, 2, 1, 0 },
    { "robotTiming", "Robot Timing", Kind::choice, 0, 4, 1, 0 },
    { "robotLevel", "Robot Level", Kind::floatParam, 0, 100, 1, 80 },
    { "autoVibrato", "Auto Vibrato", Kind::switchParam, 0, 1, 1, 1 },
    { "robotLilt", "Intonation", Kind::floatParam, 0, 100, 1, 25 },
    { "readOn", "Read On", Kind::switchParam, 0, 1, 1, 0 },
    { "eqLow", "Low", Kind::floatParam, -12, 12, 0.1f, 0 },
    { "eqMud", "Mud", Kind::floatParam, 0, 12, 0.1f, 0 },
    { "eqAir", "Bright", Kind::floatParam, -12, 12, 0.1f, 0 },
    { "mixLetters", "Mix Letters", Kind::floatParam, -30, 6, 0.1f, 0 },
    { "mixNumbers", "Mix Numbers", Kind::floatParam, -30, 6, 0.1f, 0 },
    { "mixSymbols", "Mix Symbols", Kind::floatParam, -30, 6, 0.1f, 0 },
};

TEST_F (ParamsTest, layoutHoldsTheFortySixParametersInHostOrderWithTheirRangesAndDefaults)
{
    const auto& params = processor.getParameters();
    // Both counts are checked first, so the loop below can index either without running past the
    // end.
    ASSERT_EQ (params.size(), 46);
    ASSERT_EQ (std::size (table), 46u);

    for (int i = 0; i < 46; ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (row.id);
        // Every parameter must be ranged, or the range checks below have nothing to read.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), row.id);
        EXPECT_EQ (p->getName (100), row.name);
        EXPECT_EQ (p->getVersionHint(), 1);

        switch (row.kind)
        {
            case Kind::choice: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (p), nullptr); break;
            // The switches are expected as SnappedBool, not as a plain AudioParameterBool.
            case Kind::switchParam: EXPECT_NE (dynamic_cast<qel::SnappedBool*> (p), nullptr); break;
            case Kind::floatParam: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr); break;
            case Kind::intParam: EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr); break;
        }

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        EXPECT_FLOAT_EQ (range.interval, row.step);
        // A skew of 1 keeps every range linear.
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        // The default is checked twice: as the parameter reports it, and as the state holds it
        // right after construction.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), row.defaultValue, 1e-4);
        EXPECT_NEAR (plainOf (row.id), row.defaultValue, 1e-4);
    }
}

TEST_F (ParamsTest, choiceListsHoldTheirEntriesInStoredOrder)
{
    // Each choice parameter must hold exactly the list Params hands out, in the same order,
    // because stored values are indices into it.
    const std::pair<const char*, juce::StringArray> lists[] = {
        { "step", Params::stepNames() },         { "length", Params::lengthNames() },
        { "modWheel", Params::modWheelNames() }, { "chord", Params::chordNames() },
        { "voice", Params::voiceNames() },       { "scale", Params::scaleNames() },
        { "keyRoot", Params::keyNames() },       { "keyMode", Params::keyModeNames() },
        { "robot", Params::robotNames() },       { "robotSays", Params::robotSaysNames() },
        { "robotTiming", Params::robotTimingNames() },
    };
    for (const auto& [id, names] : lists)
    {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&processor.param (id));
        ASSERT_NE (choice, nullptr);
        EXPECT_EQ (choice->choices, names) << id;
    }

    // The stored order runs from 1/8 down to 1/64 and only then up to 1/4, 1/2 and 1 bar, so index
    // 8 is "1 bar". Reordering it would change what stored values mean.
    EXPECT_EQ (Params::stepNames(), juce::StringArray ({ "1/8", "1/8 T", "1/16", "1/16 T", "1/32", "1/64", "1/4", "1/2", "1 bar" }));
    EXPECT_EQ (Params::voiceNames()[5], "Felt piano");
    EXPECT_EQ (Params::voiceNames()[10], "Metal bass");
    EXPECT_EQ (Params::scaleNames()[4], "Machine (5ths + octaves)");
    EXPECT_EQ (Params::keyModeNames()[8], "Minor pentatonic");
    EXPECT_EQ (Params::robotNames()[5], "Little Kevin");
    EXPECT_EQ (Params::robotTimingNames()[4], "Sing early");
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (processor.param ("order")).choices,
               juce::StringArray ({ "Nearest first", "As typed" }));
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (processor.param ("timing")).choices,
               juce::StringArray ({ "Free", "Lock to beat", "Lock, play at once" }));
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (processor.param ("padSound")).choices,
               juce::StringArray ({ "From the text", "Warm" }));
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (processor.param ("range")).choices,
               juce::StringArray ({ "None", "Up", "Up and down" }));
}

TEST_F (ParamsTest, speedTablesGiveBeatsPerStepAndMenuOrder)
{
    // Beats per step with a quarter-note beat: "1/8" is 0.5, its triplet "1/8 T" is 1/3, and "1
    // bar" is 4.
    const double beats[] = { 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125, 0.0625, 1.0, 2.0, 4.0 };
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ (Params::stepBeats[i], beats[i]) << i;

    // The menu order starts from the longest step, 1 bar at index 8, then 1/2 and 1/4, then the
    // stored order from index 0 on.
    EXPECT_EQ (Params::stepOrder(), (std::vector<int> { 8, 7, 6, 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ (Params::stepNames()[Params::stepOrder().front()], "1 bar");
    EXPECT_EQ (Params::stepOrder()[3], 0); // "1/8" is listed fourth
}

TEST_F (ParamsTest, valuesShowAsTheirTexts)
{
    // The prefix every decay text begins with, built from its UTF-8 bytes.
    const juce::String times = juce::String (juce::CharPointer_UTF8 ("\xc3\x97"));
    // Decay shows a factor from 0.25 at 0 through 1.00 at 50 to 4.00 at 100, and tone runs from
    // 0.3k to 18.0k. Some parameters show "off" at one value: 0 for xor, rotate, eqMud, eqLow,
    // velocity and robotLilt, and -30 for mixLetters. Width, robotLevel and spread show a bare
    // number instead. eqMud shows its amount as a cut, so 3 gives "-3.0 dB". bits shows "clean"
    // only at 16, and mixLetters shows "0 dB" where output shows "0.0 dB".
    const struct { const char* id; float plain; juce::String text; } cases[] = {
        { "decay", 50, times + "1.00" },  { "decay", 0, times + "0.25" },  { "decay", 100, times + "4.00" },
        { "tone", 80, "7.9k" },           { "tone", 0, "0.3k" },           { "tone", 100, "18.0k" },
        { "tone", 59, "3.4k" },           { "size", 0, "0.6 s" },          { "size", 100, "30.0 s" },
        { "bits", 16, "clean" },          { "bits", 15, "15 bit" },        { "bits", 2, "2 bit" },
        { "xor", 0, "off" },              { "xor", 255, "255" },           { "rotate", 0, "off" },
        { "rotate", 3, "3" },             { "eqMud", 0, "off" },           { "eqMud", 3, "-3.0 dB" },
        { "eqLow", 0, "off" },            { "eqLow", 2.5f, "+2.5 dB" },    { "eqLow", -2.5f, "-2.5 dB" },
        { "eqAir", -12, "-12.0 dB" },     { "mixLetters", -30, "off" },    { "mixLetters", -29.9f, "-29.9 dB" },
        { "mixLetters", 0, "0 dB" },      { "mixSymbols", 6, "+6.0 dB" },  { "output", 0, "0.0 dB" },
        { "output", -24, "-24.0 dB" },    { "tempo", 120, "120 bpm" },     { "velocity", 0, "off" },
        { "velocity", 100, "100" },       { "width", 0, "0" },             { "robotLevel", 0, "0" },
        { "spread", 1, "1" },             { "echo", 85, "85" },            { "robotLilt", 0, "off" },
        { "step", 8, "1 bar" },           { "order", 1, "As typed" },      { "hold", 1, "On" },
        { "hold", 0, "Off" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (textAt (c.id, c.plain), c.text) << c.id << " at " << c.plain;
}

TEST_F (ParamsTest, typedTextsGiveValues)
{
    const juce::String times = juce::String (juce::CharPointer_UTF8 ("\xc3\x97"));
    // Typed text may drop decay's prefix and units. Decay "0.1" lies below the lowest factor and
    // gives 0, and "2" gives 75. Tone reads "3400", "3.4" and "3.4k" alike as 59, and empty text
    // gives 0. bits clamps "1" to 2 and "99" to 16 and takes "so Clean now" as 16. eqMud reads
    // "-3.0 dB" and "3" both as a cut of 3. "off" is read in any case and with spaces around it.
    const struct { const char* id; juce::String text; float plain; } cases[] = {
        { "decay", times + "2", 75 },     { "decay", "2", 75 },          { "decay", "0.1", 0 },
        { "decay", "100", 100 },          { "decay", times + "1.00", 50 },
        { "tone", "3400", 59 },           { "tone", "3.4", 59 },         { "tone", "3.4k", 59 },
        { "tone", "18000 Hz", 100 },      { "tone", "", 0 },
        { "size", "2.0 s", 31 },          { "size", "30 s", 100 },
        { "bits", "so Clean now", 16 },   { "bits", "8 bit", 8 },        { "bits", "1", 2 },
        { "bits", "99", 16 },
        { "eqMud", "-3.0 dB", 3 },        { "eqMud", "3", 3 },           { "eqMud", " OFF ", 0 },
        { "mixLetters", "OFF", -30 },     { "mixLetters", "+2.5 dB", 2.5f }, { "mixLetters", "-12", -12 },
        { "tempo", "95 bpm", 95 },        { "xor", "off", 0 },           { "xor", "17", 17 },
        { "step", "1 bar", 8 },           { "eqLow", "-2.5 dB", -2.5f },
    };
    // The tolerance is 1e-4 in plain units.
    for (const auto& c : cases)
        EXPECT_NEAR (parsed (c.id, c.text), c.plain, 1e-4) << c.id << " from '" << c.text << "'";
}

TEST_F (ParamsTest, shownTextsReadBackToTheSameValue)
{
    for (auto* p : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        ASSERT_NE (ranged, nullptr);
        const auto& range = ranged->getNormalisableRange();
        // The sweep takes one value per interval step, capped at 400. Output's -24..6 by 0.1 gives
        // 300 steps, tempo's 60..180 gives 120, and a switch gives 1.
        const int count = juce::jmin (400, juce::roundToInt ((range.end - range.start) / range.interval));
        for (int i = 0; i <= count; ++i)
        {
            // Snapping keeps each sampled value on the parameter's own grid, so the shown text
            // belongs to a value the parameter can hold.
            const float plain = range.snapToLegalValue (range.start + (range.end - range.start) * (float) i / (float) count);
            const auto text = ranged->getText (ranged->convertTo0to1 (plain), 64);
            const float back = ranged->convertFrom0to1 (ranged->getValueForText (text));
            // decay, tone and size show rounded texts, so for them the check is only that the
            // parsed text shows the same text again. Every other parameter must read back within
            // 1e-3 of the value that was shown.
            if (ranged->getParameterID() == "decay" || ranged->getParameterID() == "tone"
                || ranged->getParameterID() == "size")
                // the display rounds, so a typed display gives a value that shows the same
                EXPECT_EQ (ranged->getText (ranged->convertTo0to1 (back), 64), text) << ranged->getParameterID();
            else
                EXPECT_NEAR (back, plain, 1e-3f) << ranged->getParameterID() << " " << text;
        }
    }
}

TEST_F (ParamsTest, switchesHoldExactlyZeroOrOne)
{
    auto& hold = dynamic_cast<qel::SnappedBool&> (processor.param ("hold"));
    // The snap point is 0.5 and belongs to on: 0.49 gives 0 and 0.5 gives 1.
    const struct { float set; float expected; } cases[] = {
        { 0.49f, 0.0f }, { 0.5f, 1.0f }, { 0.7f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 0.2f, 0.0f },
    };
    for (const auto& c : cases)
    {
        hold.setValueNotifyingHost (c.set);
        // The parameter, its get() and the state's raw value all hold the snapped value, not the
        // value that was written.
        EXPECT_EQ (hold.getValue(), c.expected) << c.set;
        EXPECT_EQ (hold.get(), c.expected == 1.0f);
        EXPECT_EQ (*processor.state.getRawParameterValue ("hold"), c.expected);
    }

    EXPECT_EQ (hold.getNumSteps(), 2);
    EXPECT_TRUE (hold.isDiscrete());
    EXPECT_TRUE (hold.isBoolean());
    // getText snaps the same way, so 0.7 shows "On" and 0.3 shows "Off".
    EXPECT_EQ (hold.getText (0.7f, 10), "On");
    EXPECT_EQ (hold.getText (0.3f, 10), "Off");
    EXPECT_EQ (hold.getDefaultValue(), 0.0f);
    // The default is set per parameter: hold starts off and followTempo starts on.
    EXPECT_EQ (processor.param ("followTempo").getDefaultValue(), 1.0f);
}

TEST_F (ParamsTest, switchesReadOnFromNumbersAndWords)
{
    auto& hold = processor.param ("hold");
    // Any nonzero number reads as on, including "-2". The words yes, true and on read as on in any
    // case and with spaces around them. Anything else reads as off, even "onward", which only
    // starts with "on".
    const struct { const char* text; float expected; } cases[] = {
        { "1", 1 }, { "5", 1 },   { "  yes  ", 1 }, { "TRUE", 1 },  { "on", 1 },   { "-2", 1 },
        { "0", 0 }, { "off", 0 }, { "no", 0 },      { "maybe", 0 }, { "", 0 },     { "onward", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (hold.getValueForText (c.text), c.expected) << "'" << c.text << "'";
}

TEST_F (ParamsTest, switchTextFunctionsFromAttributesTakeOver)
{
    // Text functions and a label given in the attributes replace the switch's own reading and
    // writing of text.
    qel::SnappedBool custom ({ "custom", 1 }, "Custom", true,
                             juce::AudioParameterBoolAttributes()
                                 .withStringFromValueFunction ([] (bool b, int) { return b ? "lit" : "dark"; })
                                 .withValueFromStringFunction ([] (const juce::String& t) { return t == "lit"; })
                                 .withLabel ("state"));
    EXPECT_EQ (custom.getValue(), 1.0f);
    EXPECT_EQ (custom.getText (1.0f, 10), "lit");
    EXPECT_EQ (custom.getText (0.0f, 10), "dark");
    EXPECT_EQ (custom.getValueForText ("lit"), 1.0f);
    // "on" gives off here, so the built-in word list is not consulted once a custom parser is
    // given.
    EXPECT_EQ (custom.getValueForText ("on"), 0.0f);
    EXPECT_EQ (custom.getLabel(), "state");
}

} // namespace

// The preset pill driven through this instrument's source: label and name of
// factory and user presets, the edited mark after a change, the arrows and
// the menu zone.

#include "PresetSideFixture.h"

#include "editor/PresetMenuItems.h"
#include "editor/PresetSaving.h"
#include "editor/PresetSource.h"
#include "kit/PresetPill.h"

namespace
{
// Adds a PresetPill fed by presetSource over the fixture's processor and side, so the tests go
// through the pill's own label, title and clicks.
struct PresetPillSource : PresetSideFixture
{
    void SetUp() override
    {
        PresetSideFixture::SetUp();
        // The pill is built after the base SetUp has installed the recording dialogs and popup on
        // the side it reads.
        pill = std::make_unique<qel::family::PresetPill> (palette, presetSource (processor, *side));
        pill->setSize (400, 34);
    }

    void TearDown() override
    {
        // The pill is released before the base TearDown clears the presets folder.
        pill.reset();
        PresetSideFixture::TearDown();
    }

    void click (float x)
    {
        // y = 17 is the middle of the 34-pixel height. Going by the tests, x = 10 hits the left
        // arrow, x = 390 the right arrow and x = 200 the menu zone.
        const auto at = juce::Point<float> (x, 17.0f);
        const auto now = juce::Time::getCurrentTime();
        // A left-button mouse event with a click count of one is built by hand and handed straight
        // to mouseDown.
        pill->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                           juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                                           0.0f, 0.0f, 0.0f, pill.get(), pill.get(), now, at, now, 1, false));
    }

    // A preset file holding the text the processor has now (and every
    // parameter at its default).
    juce::String withTheTextNow()
    {
        // Only the text attribute is written, so every parameter loads at its default.
        juce::XmlElement root ("SWASHELS");
        root.setAttribute ("text", processor.getText());
        return root.toString();
    }

    juce::String shown()
    {
        // timerCallback is called directly, so the pill takes the current label and title without
        // waiting for its timer.
        pill->timerCallback();
        return pill->getLabel() + " | " + pill->getTitle();
    }

    qel::family::Palette palette;
    std::unique_ptr<qel::family::PresetPill> pill;
};

// The search starts at program 1 and so skips the default. It returns -1 when no program has that
// name.
int programNamed (SwashelsProcessor& processor, const juce::String& name)
{
    for (int i = 1; i < processor.getNumPrograms(); ++i)
        if (processor.getProgramName (i) == name)
            return i;
    return -1;
}
} // namespace

TEST_F (PresetPillSource, factoryPresetsShowTheirCategoryAndNameAndUserPresetsShowYours)
{
    processor.setCurrentProgram (0);
    // The default program shows an empty label.
    EXPECT_EQ (shown(), " | Default");

    processor.setCurrentProgram (programNamed (processor, "Warm Lead"));
    EXPECT_EQ (shown(), "Leads | Warm Lead");

    writePresetFile ("My Sound", withTheTextNow());
    UserPresets::load ("My Sound", processor);
    // The file holds the current text, so the loaded user preset shows under "Yours" without an
    // edited mark.
    EXPECT_EQ (shown(), "Yours | My Sound");
}

TEST_F (PresetPillSource, theEditedMarkFollowsAChangeAndItsUndoing)
{
    processor.setCurrentProgram (30);
    EXPECT_FALSE (shown().endsWith (" *"));

    const auto tempo = plain ("tempo");
    // Tempo moves 5 bpm down from 150 or more and 5 up below it; putting the old value back
    // removes the mark again.
    setPlain ("tempo", tempo < 150.0f ? tempo + 5.0f : tempo - 5.0f);
    EXPECT_TRUE (shown().endsWith (" *"));

    setPlain ("tempo", tempo);
    EXPECT_FALSE (shown().endsWith (" *"));

    // The saved snapshot holds the current sound and text, so the pill shows it unedited under
    // "Yours".
    ASSERT_EQ (savePreset (processor, "Snapshot", false).result, SaveOutcome::Result::saved);
    EXPECT_EQ (shown(), "Yours | Snapshot");

    processor.setText ("a new line of text");
    EXPECT_EQ (shown(), "Yours | Snapshot *");
}

TEST_F (PresetPillSource, theArrowsStepUserPresetsWhileOneIsLoadedElseFactoryPrograms)
{
    processor.setCurrentProgram (0);
    // From program 0 the left arrow wraps to the last program, and the right arrow wraps back to
    // 0.
    click (10.0f);
    EXPECT_EQ (processor.getCurrentProgram(), processor.getNumPrograms() - 1);
    click (390.0f);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    writePresetFile ("A", withTheTextNow());
    writePresetFile ("B", withTheTextNow());
    UserPresets::load ("B", processor);
    // With "B" loaded, the arrows step through the sorted user list and wrap: right goes from B to
    // A, and left goes from A back to B.
    click (390.0f);
    EXPECT_EQ (shown(), "Yours | A");
    click (10.0f);
    EXPECT_EQ (shown(), "Yours | B");
}

TEST_F (PresetPillSource, theMiddleOpensTheMenuAnchoredToThePill)
{
    writePresetFile ("Only", withTheTextNow());
    // The middle click goes through the fixture's showPopup, so the kept menu and its callback can
    // be checked below.
    click (200.0f);
    ASSERT_TRUE (menuResult);

    const auto lines = linesOf (shownMenu);
    EXPECT_TRUE (std::any_of (lines.begin(), lines.end(), [] (const MenuLine& l) { return l.id == 10000 && l.text == "Only"; }));

    // Picking 10000 loads "Only", and the pill shows it as a user preset.
    menuResult (10000);
    EXPECT_EQ (shown(), "Yours | Only");
}

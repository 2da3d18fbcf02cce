// The pill's edited mark for factory and user presets.

#include "PresetSideFixture.h"

namespace
{
using PresetEdited = PresetSideFixture;
} // namespace

// A freshly chosen factory program matches its preset, so nothing is marked yet.
TEST_F (PresetEdited, aFactoryPresetIsEditedBySoundOrTextUnlessTheTextIsKept)
{
    processor.setCurrentProgram (20);
    EXPECT_FALSE (side->isEdited());

    // Text that differs from the program's own text counts as an edit until keepsText is turned
    // on, which takes the text out of the comparison; the +10 tempo change then marks it edited
    // again through the sound alone.
    processor.setText ("something else");
    EXPECT_TRUE (side->isEdited());

    processor.setKeepsText (true);
    EXPECT_FALSE (side->isEdited());

    setPlain ("tempo", plain ("tempo") + 10.0f);
    EXPECT_TRUE (side->isEdited());
}

TEST_F (PresetEdited, defaultExpectsItsOwnText)
{
    // Program 0 expects SwashelsProcessor::defaultText, so emptying the text is an edit even
    // there.
    processor.setCurrentProgram (0);
    EXPECT_FALSE (side->isEdited());
    EXPECT_EQ (processor.getText(), SwashelsProcessor::defaultText);

    processor.setText ("");
    EXPECT_TRUE (side->isEdited());
}

TEST_F (PresetEdited, aUserPresetIsEditedByAnyParameterButOutputAndByTheText)
{
    // The file sets text "mine" and tempo 100 and leaves every other parameter at its default;
    // loading it puts the processor exactly there, so nothing is edited.
    writePresetFile ("Mine", "<SWASHELS text=\"mine\"><PARAM id=\"tempo\" value=\"100\"/></SWASHELS>");
    UserPresets::load ("Mine", processor);
    EXPECT_FALSE (side->isEdited());

    setPlain ("output", -12.0f);
    EXPECT_FALSE (side->isEdited()) << "output never counts";

    // Setting the value to 1 minus itself flips hold between its two ends, for example from 0 to
    // 1, and doing it a second time restores the start, 1 - (1 - v) = v.
    auto& hold = param ("hold");
    hold.setValueNotifyingHost (1.0f - hold.getValue());
    EXPECT_TRUE (side->isEdited()) << "a user preset holds the playing settings too";
    hold.setValueNotifyingHost (1.0f - hold.getValue());
    EXPECT_FALSE (side->isEdited());

    // A single bpm away from the stored 100 is enough to mark the preset, and going back to 100
    // clears the mark.
    setPlain ("tempo", 101.0f);
    EXPECT_TRUE (side->isEdited()) << "one bpm";
    setPlain ("tempo", 100.0f);
    EXPECT_FALSE (side->isEdited());

    processor.setText ("changed");
    EXPECT_TRUE (side->isEdited());
    processor.setKeepsText (true);
    EXPECT_FALSE (side->isEdited());
}

TEST_F (PresetEdited, theFileIsReadOnceAndAgainAfterASave)
{
    writePresetFile ("Cached", "<SWASHELS text=\"cached\"/>");
    UserPresets::load ("Cached", processor);
    EXPECT_FALSE (side->isEdited());

    // Changed from outside: the cache still holds what was loaded.
    writePresetFile ("Cached", "<SWASHELS text=\"other\"/>");
    EXPECT_FALSE (side->isEdited());

    // Saving under the same name overwrites without a question, and the next
    // test reads the new file.
    processor.setText ("saved text");
    // The dialog proposes "Cached", and answerSave types that same name and answers 1. Saving over
    // the preset's own file asks nothing, so confirmations stay empty.
    side->askToSavePreset();
    answerSave ("Cached");
    EXPECT_TRUE (confirmations.empty());
    EXPECT_EQ (loaded(), "Cached");
    EXPECT_FALSE (side->isEdited());
    // The cache now holds the text that was just written, so it was refreshed from the save and
    // not from the earlier load.
    EXPECT_EQ (side->cachedPresetState.getProperty (StateFormat::textId).toString(), "saved text");
}

TEST_F (PresetEdited, anUnreadablePresetIsNeverEdited)
{
    writePresetFile ("Broken", "<SWASHELS text=\"x\"><PARAM id=\"tempo\" value=\"100\"/></SWASHELS>");
    UserPresets::load ("Broken", processor);
    // The file becomes unparseable, and clearing cachedPresetName forces the next isEdited to read
    // it again. That read fails, the cached state is left invalid, and isEdited answers false
    // whatever the text is.
    writePresetFile ("Broken", "not xml at all <<<");
    side->cachedPresetName = {};

    processor.setText ("anything");
    EXPECT_FALSE (side->isEdited());
    EXPECT_FALSE (side->cachedPresetState.isValid());
}

TEST_F (PresetEdited, aPresetSavedInAFreshSessionKeepsItsTextAndIsNotEdited)
{
    // A new processor holds its text only as the default.
    ASSERT_TRUE (processor.getStateProperty (StateFormat::textId).isVoid());

    // The dialog's proposal is replaced by the typed name "Fresh", answered with 1.
    side->askToSavePreset();
    answerSave ("Fresh");

    EXPECT_EQ (loaded(), "Fresh");
    // Even though the text was only a void state property, the file stores the default text
    // explicitly, so the loaded preset matches the session and is not edited.
    EXPECT_EQ (UserPresets::read (UserPresets::fileFor ("Fresh")).getProperty (StateFormat::textId).toString(),
               SwashelsProcessor::defaultText);
    EXPECT_FALSE (side->isEdited());
}

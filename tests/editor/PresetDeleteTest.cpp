// Deleting the loaded user preset: the confirmation, a failed delete, and a
// delete answered after the loaded preset changed.

#include "PresetSideFixture.h"

#include "editor/PresetDeleting.h"

namespace
{
using PresetDelete = PresetSideFixture;
} // namespace

// The processor starts with no user preset id, so askToDeletePreset has nothing to name and must
// return before it reaches confirm; the fixture's recorded confirmations therefore stay empty.
TEST_F (PresetDelete, nothingIsAskedWithoutALoadedPreset)
{
    side->askToDeletePreset();
    EXPECT_TRUE (confirmations.empty());
}

TEST_F (PresetDelete, aConfirmedDeleteRemovesTheFileAndShowsTheFactoryPresetUnderneath)
{
    // Program 12 is set before the user preset is loaded, so the test can later check that the
    // program survives the delete and becomes what the edited mark compares against.
    processor.setCurrentProgram (12);
    const auto file = writePresetFile ("My Sound", "<SWASHELS><PARAM id=\"tempo\" value=\"61\"/></SWASHELS>");
    UserPresets::load ("My Sound", processor);
    // Calling isEdited fills cachedPresetName and cachedPresetState from the loaded file; the
    // asserts below make sure the cache is full, so the later checks that it was cleared mean
    // something.
    side->isEdited();
    ASSERT_EQ (side->cachedPresetName, "My Sound");
    ASSERT_TRUE (side->cachedPresetState.isValid());

    side->askToDeletePreset();
    ASSERT_EQ (confirmations.size(), 1u);
    EXPECT_EQ (confirmations[0].confirmation.title, "Delete Preset");
    EXPECT_EQ (confirmations[0].confirmation.message,
               "Delete \"My Sound\"? The sound you have now stays as it is.");
    EXPECT_EQ (confirmations[0].confirmation.action, "Delete");

    // The fixture's confirm only stored the callback; calling it with true runs the delete as a
    // user's yes would.
    confirmations[0].answer (true);
    EXPECT_FALSE (file.exists());
    // loaded() reads the user preset id the processor holds, so an empty string means the
    // selection was dropped along with the file.
    EXPECT_EQ (loaded(), "");
    EXPECT_TRUE (side->cachedPresetName.isEmpty());
    EXPECT_FALSE (side->cachedPresetState.isValid());
    EXPECT_TRUE (notices.isEmpty());

    // Deleting reloads nothing. Tempo stays at the file's 61 and program 12 stays current, so the
    // mark now compares against factory preset 12, whose tempo differs.
    EXPECT_FLOAT_EQ (plain ("tempo"), 61.0f) << "the sound stays";
    EXPECT_EQ (processor.getCurrentProgram(), 12);
    EXPECT_TRUE (side->isEdited()) << "factory preset 12 with another tempo";
}

TEST_F (PresetDelete, aNoKeepsThePreset)
{
    const auto file = writePresetFile ("Keep Me");
    UserPresets::load ("Keep Me", processor);

    side->askToDeletePreset();
    // A no must leave both the file and the loaded id in place.
    confirmations[0].answer (false);

    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (loaded(), "Keep Me");
}

TEST_F (PresetDelete, aFailedDeleteIsReportedAndThePresetStaysSelected)
{
    // A folder in the preset file's place, with a file inside: it cannot be
    // removed as a preset file.
    const auto stuck = UserPresets::fileFor ("Stuck");
    // Creating the child file also creates the "Stuck" preset path as a directory, so the preset's
    // file path names a folder that is not empty.
    ASSERT_TRUE (stuck.getChildFile ("inside").create());
    // The id is set directly because there is no readable preset file to load.
    processor.setStateProperty (StateFormat::userPresetId, "Stuck");

    side->askToDeletePreset();
    ASSERT_EQ (confirmations.size(), 1u);
    confirmations[0].answer (true);

    EXPECT_TRUE (stuck.getChildFile ("inside").existsAsFile());
    ASSERT_EQ (notices.size(), 1);
    // The fixture joins title and message with ": ", so the title is "Could Not Delete" and the
    // full path follows on its own line.
    EXPECT_EQ (notices[0], "Could Not Delete: The preset \"Stuck\" could not be deleted from\n" + stuck.getFullPathName());
    EXPECT_EQ (loaded(), "Stuck");
}

TEST_F (PresetDelete, aDeleteAnsweredAfterAnotherPresetLoadedKeepsThatOneSelected)
{
    const auto first = writePresetFile ("First");
    writePresetFile ("Second");
    UserPresets::load ("First", processor);

    // The question is asked while "First" is loaded, and the yes still removes First's file even
    // though the host switched to "Second" before answering.
    side->askToDeletePreset();
    UserPresets::load ("Second", processor); // the host moved on meanwhile
    confirmations[0].answer (true);

    EXPECT_FALSE (first.exists());
    // The selection is left on "Second", because it no longer names the preset that was deleted.
    EXPECT_EQ (loaded(), "Second");
}

TEST_F (PresetDelete, aNameThatLeadsToAnotherPresetsFileDeletesNothing)
{
    const auto other = writePresetFile ("ab");
    // As the save test's "a/b" case shows, this name leads to the file of preset "ab".
    // deletePreset returns false instead of removing that other preset, and the id stays as it
    // was.
    processor.setStateProperty (StateFormat::userPresetId, "a/b");

    EXPECT_FALSE (deletePreset (processor, "a/b"));
    EXPECT_TRUE (other.existsAsFile());
    EXPECT_EQ (loaded(), "a/b");
}

TEST_F (PresetDelete, aConfirmationAnsweredAfterTheContentIsGoneDoesNothing)
{
    const auto file = writePresetFile ("Survivor");
    UserPresets::load ("Survivor", processor);
    side->askToDeletePreset();

    // The side is destroyed before the answer arrives, as when the editor closes while the
    // question is still open; the stored callback must then leave the file alone.
    side.reset();
    confirmations[0].answer (true);

    EXPECT_TRUE (file.existsAsFile());
}

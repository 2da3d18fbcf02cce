// Saving user presets: the proposed name, the outcome of each typed name, and
// the save dialog's answers, with stand-in dialogs.

#include "PresetSideFixture.h"

#include "editor/PresetDialogs.h"
#include "editor/PresetSaving.h"

namespace
{
using PresetSave = PresetSideFixture;
using Result = SaveOutcome::Result;

// Lists files and folders alike, without following symlinks and sorted with case counting, so any
// stray file or temporary file written into the folder shows up in comparisons.
juce::StringArray presetFiles()
{
    juce::StringArray names;
    for (const auto& f : UserPresets::folder().findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST_F (PresetSave, theDialogProposesTheNameShownInThePill)
{
    processor.setCurrentProgram (0);
    // The default program proposes an empty name.
    EXPECT_EQ (proposedPresetName (processor), "");

    // "Warm Lead" is found by name so the test does not depend on its program number; if it is
    // missing, warmLead stays 0 and the assert stops the test.
    int warmLead = 0;
    for (int i = 1; i < processor.getNumPrograms(); ++i)
        if (processor.getProgramName (i) == "Warm Lead")
            warmLead = i;
    ASSERT_GT (warmLead, 0);

    processor.setCurrentProgram (warmLead);
    EXPECT_EQ (proposedPresetName (processor), "Warm Lead");

    writePresetFile ("Mine");
    UserPresets::load ("Mine", processor);
    side->askToSavePreset();
    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0]->proposed, "Mine");
}

TEST_F (PresetSave, eachTypedNameGivesItsOutcome)
{
    // "ab" and "Same" exist before the cases run. "a/b" and "a:b" both lead to ab's file, and "
    // Same " is trimmed onto Same's own file.
    writePresetFile ("ab");
    writePresetFile ("Same");

    const struct
    {
        const char* typed;
        bool replaceAnother;
        Result result;
        const char* loadedAfter; // "userPreset" afterwards
    } cases[] = {
        { "", false, Result::noName, "" },
        { "  \t ", false, Result::noName, "" },
        { ".", false, Result::unusableName, "" },
        { " ... ", false, Result::unusableName, "" },
        { "/:*?", false, Result::unusableName, "" },
        { "a/b", false, Result::replacesAnother, "" },
        { "a:b", false, Result::replacesAnother, "" },
        { "  Same ", false, Result::saved, "Same" },
        { "New One", false, Result::saved, "New One" },
        { "a/b", true, Result::saved, "ab" },
    };

    for (const auto& c : cases)
    {
        // Each case starts from program 0, so a user preset loaded by an earlier case does not
        // carry over into loadedAfter.
        processor.setCurrentProgram (0);
        const auto before = presetFiles();
        const auto outcome = savePreset (processor, c.typed, c.replaceAnother);

        EXPECT_EQ (outcome.result, c.result) << c.typed;
        EXPECT_EQ (loaded(), c.loadedAfter) << c.typed;

        // For every outcome other than saved, the folder listing must be exactly what it was
        // before.
        if (c.result != Result::saved)
            EXPECT_EQ (presetFiles(), before) << c.typed << ": nothing is written";
    }

    // The folder ends with exactly three files: "ab" and "Same" were overwritten, and "New One"
    // was added.
    juce::StringArray expected { "ab.clattermerepreset", "New One.clattermerepreset", "Same.clattermerepreset" };
    expected.sort (false);
    EXPECT_EQ (presetFiles(), expected);
}

TEST_F (PresetSave, aSavedPresetLoadsBackWithoutTheSessionsOwnProperties)
{
    // Output and keepsText are set so the test can check what the file keeps and what stays with
    // the session.
    setPlain ("tempo", 97.0f);
    setPlain ("output", -3.0f);
    processor.setText ("kept words");
    processor.setKeepsText (true);

    ASSERT_EQ (savePreset (processor, "Round Trip", false).result, Result::saved);

    const auto tree = UserPresets::read (UserPresets::fileFor ("Round Trip"));
    ASSERT_TRUE (tree.isValid());
    // The preset file keeps the text but neither the user preset id nor the keep-text flag.
    EXPECT_FALSE (tree.hasProperty (StateFormat::userPresetId));
    EXPECT_FALSE (tree.hasProperty (StateFormat::keepTextId));
    EXPECT_EQ (tree.getProperty (StateFormat::textId).toString(), "kept words");

    // keepsText is turned off and program 3 chosen, so the load itself has to bring back both the
    // tempo and the text.
    processor.setKeepsText (false);
    processor.setCurrentProgram (3);
    UserPresets::load ("Round Trip", processor);
    EXPECT_FLOAT_EQ (plain ("tempo"), 97.0f);
    EXPECT_EQ (processor.getText(), "kept words");
    EXPECT_TRUE (presetFiles().contains ("Round Trip.clattermerepreset"));
    EXPECT_EQ (presetFiles().size(), 1) << "no temporary file is left beside it";
}

TEST_F (PresetSave, cancelEscapeOrABlankNameWritesNothing)
{
    writePresetFile ("Before");
    UserPresets::load ("Before", processor);

    // Result 0 is the cancel or escape answer. Result 1 with a blank name is treated the same way:
    // the dialog closes and nothing is written or loaded.
    for (const auto& [typed, result] : { std::pair<const char*, int> { "Typed", 0 }, { "   ", 1 }, { "", 1 } })
    {
        side->askToSavePreset();
        answerSave (typed, result);
        EXPECT_EQ (side->saveDialog, nullptr) << typed;
    }

    EXPECT_EQ (presetFiles(), juce::StringArray { "Before.clattermerepreset" });
    EXPECT_EQ (loaded(), "Before");
}

TEST_F (PresetSave, anUnusableNameKeepsTheDialogOpenWithAMessage)
{
    side->askToSavePreset();
    // "..." is an unusable name, so the same dialog is asked again with unusableNameMessage and
    // stays open.
    answerSave ("...");

    ASSERT_NE (side->saveDialog, nullptr);
    ASSERT_EQ (dialogs.back()->askedAgain.size(), 1);
    EXPECT_EQ (dialogs.back()->askedAgain[0], unusableNameMessage());
    EXPECT_TRUE (presetFiles().isEmpty());

    // The still-open dialog is answered again with a good name; it saves, loads and closes.
    answerSave ("Fine Name");
    EXPECT_EQ (side->saveDialog, nullptr);
    EXPECT_EQ (loaded(), "Fine Name");
    EXPECT_EQ (presetFiles(), juce::StringArray { "Fine Name.clattermerepreset" });
}

TEST_F (PresetSave, savingOverAnotherPresetsFileAsksFirst)
{
    // The other preset's file holds known text, so any premature overwrite would show.
    const auto other = writePresetFile ("ab", "<SWASHELS text=\"the other one\"/>");

    side->askToSavePreset();
    answerSave ("a/b");

    ASSERT_EQ (confirmations.size(), 1u);
    EXPECT_EQ (confirmations[0].confirmation.title, "Replace Preset");
    EXPECT_EQ (confirmations[0].confirmation.action, "Replace");
    EXPECT_EQ (confirmations[0].confirmation.message,
               "\"a/b\" would be saved in the file of your preset \"ab\". Replace \"ab\"?");
    EXPECT_EQ (other.loadFileAsString(), "<SWASHELS text=\"the other one\"/>");

    // A no returns to the same dialog with the standard saveMessage, and the file and the
    // selection are untouched.
    confirmations[0].answer (false);
    ASSERT_NE (side->saveDialog, nullptr) << "a no goes back to the dialog";
    EXPECT_EQ (dialogs.back()->askedAgain, juce::StringArray { PresetDialogs::saveMessage });
    EXPECT_EQ (other.loadFileAsString(), "<SWASHELS text=\"the other one\"/>");
    EXPECT_EQ (loaded(), "");

    // Typing the name again asks a second time, and a yes writes the current text into ab's file
    // and loads it as "ab".
    answerSave ("a/b");
    ASSERT_EQ (confirmations.size(), 2u);
    confirmations[1].answer (true);

    EXPECT_EQ (side->saveDialog, nullptr);
    EXPECT_EQ (loaded(), "ab");
    EXPECT_EQ (UserPresets::read (other).getProperty (StateFormat::textId).toString(), processor.getText());
}

TEST_F (PresetSave, aReplacedDialogsLateAnswerLeavesTheNewOneOpen)
{
    side->askToSavePreset();
    // The first dialog's answer is copied before the second askToSavePreset replaces saveDialog.
    auto oldAnswer = dialogs.back()->answer;

    side->askToSavePreset();
    ASSERT_EQ (dialogs.size(), 2u);

    oldAnswer (0); // the replaced window's modal state ends when it is deleted
    // The replaced dialog's late answer must not close the dialog that is open now.
    ASSERT_NE (side->saveDialog, nullptr);

    answerSave ("From The New One");
    EXPECT_EQ (loaded(), "From The New One");
}

TEST_F (PresetSave, aFailedWriteIsReportedWithThePathAndChangesNothing)
{
    writePresetFile ("Loaded");
    UserPresets::load ("Loaded", processor);

    // A file where the presets folder should be: nothing can be written there.
    const auto folder = UserPresets::folder();
    folder.deleteRecursively();
    // The folder's path now names a plain file, so no preset can be written under it.
    ASSERT_TRUE (folder.replaceWithText ("in the way"));

    side->askToSavePreset();
    answerSave ("Nowhere");

    // The write failure closes the dialog, reports the full path of the file that was aimed at,
    // and keeps "Loaded" selected.
    EXPECT_EQ (side->saveDialog, nullptr);
    ASSERT_EQ (notices.size(), 1);
    EXPECT_EQ (notices[0], "Could Not Save: The preset could not be written to\n"
                               + UserPresets::fileFor ("Nowhere").getFullPathName());
    EXPECT_EQ (loaded(), "Loaded");
    folder.deleteFile();
}

TEST_F (PresetSave, anAnswerAfterTheContentIsGoneDoesNothing)
{
    side->askToSavePreset();
    auto answer = dialogs.back()->answer;
    // With the side destroyed, a save answer must write nothing and load nothing.
    side.reset();

    answer (1);
    EXPECT_TRUE (presetFiles().isEmpty());
    EXPECT_EQ (loaded(), "");
}

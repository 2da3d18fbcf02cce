// The preset pill's menu: factory and user sections, the commands, and what
// each item id does.

#include "PresetSideFixture.h"

#include "editor/FolderBrowser.h"
#include "editor/PresetMenuItems.h"

namespace
{
using PresetMenu = PresetSideFixture;
namespace Items = PresetMenuItems;

// The lines after the factory menu's last submenu.
std::vector<MenuLine> userPart (const juce::PopupMenu& menu)
{
    // linesOf reads only the top level; last ends up just past the final line that opens a
    // submenu. For lines [sub, sub, separator, ...] it stops at index 2. With no submenu at all,
    // the whole menu is returned.
    auto lines = linesOf (menu);
    auto last = lines.begin();

    for (auto it = lines.begin(); it != lines.end(); ++it)
        if (it->submenu)
            last = it + 1;

    return { last, lines.end() };
}
} // namespace

TEST_F (PresetMenu, withoutUserPresetsTheSectionHoldsOnlyTheDisabledHintAndThereIsNoDelete)
{
    // Program 3 is chosen so the tick can be checked against item id 4, one above the program
    // number.
    processor.setCurrentProgram (3);
    // listedUserPresets reads the presets folder, which the fixture emptied in SetUp.
    const auto menu = Items::build (processor, Items::listedUserPresets());
    const auto lines = userPart (menu);

    // Six lines are expected: separator, header, hint, separator, Save As and Show Presets Folder.
    // There is no Delete line, because no user preset is loaded.
    ASSERT_EQ (lines.size(), 6u);
    EXPECT_TRUE (lines[0].separator);
    EXPECT_TRUE (lines[1].header);
    EXPECT_EQ (lines[1].text, "Your presets");
    EXPECT_EQ (lines[2].id, Items::noUserPresetsHint);
    EXPECT_EQ (lines[2].text, "(none yet: Save As... keeps the sound and text you have now)");
    EXPECT_FALSE (lines[2].enabled);
    EXPECT_FALSE (lines[2].ticked);
    EXPECT_TRUE (lines[3].separator);
    EXPECT_EQ (lines[4].id, Items::saveAs);
    EXPECT_EQ (lines[4].text, "Save As...");
    EXPECT_EQ (lines[5].id, Items::showFolder);
    EXPECT_EQ (lines[5].text, "Show Presets Folder");

    // tickedIds also walks into the submenus, so it sees the factory items. A factory item's id is
    // its program plus one, the same mapping choiceFor uses to turn 162 into 161.
    EXPECT_EQ (tickedIds (menu), std::vector<int> { 4 }) << "factory program 3 is item 4";
}

TEST_F (PresetMenu, aLoadedUserPresetIsTickedAloneAndCanBeDeleted)
{
    // The expected order puts "pad 9" before "Pad 10", so the listing ignores case and compares
    // the numbers by value rather than character by character.
    writePresetFile ("Pad 10");
    writePresetFile ("pad 9");
    writePresetFile ("My Sound");
    processor.setCurrentProgram (5);
    UserPresets::load ("My Sound", processor);

    const auto listed = Items::listedUserPresets();
    const auto menu = Items::build (processor, listed);
    const auto lines = userPart (menu);

    // Nine lines are expected: separator, header, three presets, separator, Save As, Delete and
    // Show Presets Folder.
    ASSERT_EQ (lines.size(), 9u);
    // User item ids start at 10000 and rise by one with each position in the list.
    const std::pair<int, const char*> users[] = { { 10000, "My Sound" }, { 10001, "pad 9" }, { 10002, "Pad 10" } };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (lines[2 + i].id, users[i].first);
        EXPECT_EQ (lines[2 + i].text, users[i].second);
        EXPECT_TRUE (lines[2 + i].enabled);
    }

    EXPECT_EQ (lines[6].id, Items::saveAs);
    EXPECT_EQ (lines[7].id, Items::deleteLoaded);
    EXPECT_EQ (lines[7].text, "Delete \"My Sound\"");
    EXPECT_EQ (lines[8].id, Items::showFolder);

    // While a user preset is loaded, only its item is ticked and factory program 5 is not.
    EXPECT_EQ (tickedIds (menu), std::vector<int> { 10000 }) << "no factory item is ticked";
}

TEST_F (PresetMenu, theUserListIsCappedBelowTheCommandIds)
{
    juce::StringArray many;
    // The list is 50 names longer than the cap, so it would overflow into the command ids if it
    // were not cut.
    for (int i = 0; i < Items::maxUserPresets + 50; ++i)
        many.add ("Preset " + juce::String (i));

    const auto lines = userPart (Items::build (processor, many));
    int users = 0;

    for (const auto& line : lines)
    {
        // Ids from firstUserPreset up to saveAs belong to user presets. Any line at or above
        // saveAs must be one of the two commands.
        if (line.id >= Items::firstUserPreset && line.id < Items::saveAs)
            ++users;

        EXPECT_TRUE (line.id < Items::saveAs || line.text == "Save As..." || line.text == "Show Presets Folder")
            << line.id << " " << line.text;
    }

    EXPECT_EQ (users, Items::maxUserPresets);
    // Even a full list ends below saveAs, so user ids cannot collide with command ids.
    EXPECT_LT (Items::firstUserPreset + Items::maxUserPresets - 1, Items::saveAs);

    // An id past the cap never picks a preset, even though the list is longer.
    EXPECT_EQ (Items::choiceFor (Items::firstUserPreset + Items::maxUserPresets, many).kind,
               Items::Choice::Kind::nothing);
}

TEST_F (PresetMenu, eachResultIdAsksForItsAction)
{
    using Kind = Items::Choice::Kind;
    const juce::StringArray listed { "A", "B" };

    // Each case gives a menu result id and what choiceFor should return for it, checked against
    // the two listed names A and B.
    const struct
    {
        int result;
        Kind kind;
        int program;
        const char* userName;
    } cases[] = {
        { 0, Kind::nothing, 0, "" },
        { -1, Kind::nothing, 0, "" },
        { 1, Kind::factoryProgram, 0, "" },
        { 162, Kind::factoryProgram, 161, "" },
        { 10000, Kind::userPreset, 0, "A" },
        { 10001, Kind::userPreset, 0, "B" },
        { 10002, Kind::nothing, 0, "" },
        { 20001, Kind::saveAs, 0, "" },
        { 20002, Kind::deleteLoaded, 0, "" },
        { 20003, Kind::showFolder, 0, "" },
        { 20004, Kind::nothing, 0, "" },
    };

    for (const auto& c : cases)
    {
        const auto choice = Items::choiceFor (c.result, listed);
        EXPECT_EQ (choice.kind, c.kind) << c.result;
        EXPECT_EQ (choice.program, c.program) << c.result;
        EXPECT_EQ (choice.userName, c.userName) << c.result;
    }
}

TEST_F (PresetMenu, choosingFactoryAndUserItemsLoadsThemAndRepaintsTheAnchor)
{
    // Tempo is set to 90 first, so loading Slow's 70 is a change the test can see.
    setPlain ("tempo", 90.0f);
    writePresetFile ("Slow", "<SWASHELS text=\"slow text\"><PARAM id=\"tempo\" value=\"70\"/></SWASHELS>");

    juce::Component anchor;
    // The fixture's showPopup keeps the menu and its result callback instead of showing anything;
    // calling menuResult plays the user's pick.
    side->showMenu (anchor);
    ASSERT_TRUE (menuResult);

    // Id 10000 is the first listed user preset, here the only one, "Slow".
    menuResult (10000);
    EXPECT_EQ (loaded(), "Slow");
    EXPECT_FLOAT_EQ (plain ("tempo"), 70.0f);
    EXPECT_EQ (processor.getText(), "slow text");

    side->showMenu (anchor);
    // Id 1 + 7 picks factory program 7. Its text is presetTexts[6], one index below the program
    // number, and choosing it drops the user preset id.
    menuResult (1 + 7);
    EXPECT_EQ (loaded(), "");
    EXPECT_EQ (processor.getCurrentProgram(), 7);
    EXPECT_EQ (processor.getText(), processor.presetTexts[6]);
}

TEST_F (PresetMenu, theCommandsOpenTheirDialogsAndTheFolder)
{
    writePresetFile ("Mine");
    UserPresets::load ("Mine", processor);
    juce::Component anchor;

    // menuChosen is called directly with a command id, without going through the popup.
    side->menuChosen (Items::saveAs, {}, &anchor);
    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0]->proposed, "Mine");

    side->menuChosen (Items::deleteLoaded, {}, &anchor);
    ASSERT_EQ (confirmations.size(), 1u);
    EXPECT_EQ (confirmations[0].confirmation.title, "Delete Preset");

    // The folder is deleted first, so the assert below shows Show Presets Folder creates it before
    // opening it.
    UserPresets::folder().deleteRecursively();
    side->menuChosen (Items::showFolder, {}, &anchor);
    ASSERT_EQ (openedFolders.size(), 1u);
    EXPECT_EQ (openedFolders[0], UserPresets::folder());
    EXPECT_TRUE (UserPresets::folder().isDirectory()) << "the folder is created before it is shown";
}

TEST_F (PresetMenu, aResultArrivingAfterTheEditorClosedDoesNothing)
{
    writePresetFile ("Late");
    // The anchor is on the heap, so it can be destroyed before the result arrives.
    auto anchor = std::make_unique<juce::Component>();
    side->showMenu (*anchor);
    ASSERT_TRUE (menuResult);

    // Both the side and the anchor are gone, so the stored callback must neither load "Late" nor
    // open a save dialog.
    side.reset();
    anchor.reset();
    menuResult (10000);
    menuResult (Items::saveAs);

    EXPECT_EQ (loaded(), "");
    EXPECT_TRUE (dialogs.empty());
}

TEST_F (PresetMenu, aResultForAnAnchorThatIsGoneStillActs)
{
    writePresetFile ("Kept");
    auto anchor = std::make_unique<juce::Component>();
    side->showMenu (*anchor);
    // Only the anchor is destroyed; the side is still alive, and the user preset pick still loads.
    anchor.reset();

    menuResult (10000);
    EXPECT_EQ (loaded(), "Kept");
}

TEST (FolderBrowser, thePathIsItsOwnArgumentWhateverItHolds)
{
    // The path is full of quotes, variables, backticks and a semicolon. The command must carry it
    // unchanged as one second argument, not spliced into a command line.
    const juce::File folder ("/tmp/a \"quoted\" $HOME `id`; rm -rf x");
    const auto command = FolderBrowser::commandFor (folder);

    ASSERT_EQ (command.size(), 2);
    EXPECT_EQ (command[0], "xdg-open");
    EXPECT_EQ (command[1], folder.getFullPathName());
}

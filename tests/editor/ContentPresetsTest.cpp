// The editor's content with its preset pill: the pill asks the content's
// preset side, and the menu's commands open the content's dialogs.

#include "PresetSideFixture.h"

#include "editor/PresetMenuItems.h"
#include "editor/SwashelsContent.h"

namespace
{
struct ContentPresets : ::testing::Test, PresetStandIns
{
    void SetUp() override
    {
        UserPresets::folder().deleteRecursively();
        install (content->presetSide, *content);
    }

    // The content is destroyed before the folder is wiped again.
    void TearDown() override
    {
        content.reset();
        UserPresets::folder().deleteRecursively();
    }

    // A left-button mouseDown is built at x and the pill's vertical middle, then delivered
    // straight to the pill.
    void clickPill (float x)
    {
        auto& pill = content->header.pill;
        const auto at = juce::Point<float> (x, pill.getHeight() / 2.0f);
        const auto now = juce::Time::getCurrentTime();
        pill.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                          juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                                          0.0f, 0.0f, 0.0f, &pill, &pill, now, at, now, 1, false));
    }

    // The label and title are joined with " | ". A factory preset has an empty label, which gives
    // " | Default".
    juce::String pillTitle() const { return content->header.pill.getLabel() + " | " + content->header.pill.getTitle(); }

    // Members are destroyed in reverse order, so the content, declared after the processor, goes
    // first.
    SwashelsProcessor processor;
    std::unique_ptr<SwashelsContent> content = std::make_unique<SwashelsContent> (processor);
};
} // namespace

// Program 0 is Default, so Save As proposes no name. The pill's timer callback is called by hand
// so its title updates at once.
TEST_F (ContentPresets, savingFromThePillsMenuShowsTheNewPresetInThePill)
{
    processor.setCurrentProgram (0);
    clickPill (content->header.pill.getWidth() / 2.0f);
    ASSERT_TRUE (menuResult);
    EXPECT_EQ (menuAnchor, &content->header.pill);

    menuResult (PresetMenuItems::saveAs);
    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0]->proposed, "") << "Default proposes no name";

    answerSave ("From The Content");
    EXPECT_EQ (UserPresets::loaded (processor), "From The Content");

    content->header.pill.timerCallback();
    EXPECT_EQ (pillTitle(), "Yours | From The Content");

    // And away again: deleting it leaves the factory preset underneath.
    clickPill (content->header.pill.getWidth() / 2.0f);
    menuResult (PresetMenuItems::deleteLoaded);
    ASSERT_EQ (confirmations.size(), 1u);
    confirmations[0].answer (true);

    content->header.pill.timerCallback();
    EXPECT_EQ (pillTitle(), " | Default");
    EXPECT_FALSE (UserPresets::fileFor ("From The Content").exists());
}

// The menu callback outlives the content. Once the content is gone, a save or show-folder result
// opens nothing.
TEST_F (ContentPresets, aMenuResultAfterTheEditorClosedDoesNothing)
{
    clickPill (content->header.pill.getWidth() / 2.0f);
    ASSERT_TRUE (menuResult);

    content.reset();
    menuResult (PresetMenuItems::saveAs);
    menuResult (PresetMenuItems::showFolder);

    EXPECT_TRUE (dialogs.empty());
    EXPECT_TRUE (openedFolders.empty());
}

// The shared help switch: one file read by every product, so a switch made in
// one process reaches the others through the file's modification time.

#include "kit/InfoSettings.h"
#include "kit/Settings.h"

#include "KitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::File settingsFile() { return qel::settings::fileFor ("Settings"); }

struct ChangeCounter : juce::ChangeListener
{
    int changes = 0;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
};

constexpr const char* sharedHomeVariable = "CLATTERMERE_TEST_SHARED_HOME";
} // namespace

// Each case starts without a settings file, whatever ran before in the process.
class HelpSwitch : public ::testing::Test
{
protected:
    void SetUp() override { settingsFile().deleteFile(); }
};

TEST_F (HelpSwitch, WithoutAFileHelpIsOnAndNothingIsWritten)
{
    juce::SharedResourcePointer<qel::detail::InfoSettings> settings;
    EXPECT_TRUE (settings->show);
    EXPECT_EQ (settings->modified, 0);
    settings->timerCallback();
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (HelpSwitch, ToggleStoresSavesAndTellsEveryHolder)
{
    juce::SharedResourcePointer<qel::detail::InfoSettings> first;
    juce::SharedResourcePointer<qel::detail::InfoSettings> second;
    ASSERT_EQ (&*first, &*second); // one object per process

    ChangeCounter listener;
    second->addChangeListener (&listener);

    first->toggle();
    EXPECT_FALSE (second->show);
    EXPECT_TRUE (settingsFile().existsAsFile());
    EXPECT_EQ (second->modified, kittest::modifiedMs (settingsFile()));
    EXPECT_EQ (listener.changes, 0); // delivered asynchronously
    kittest::pumpMessages();
    EXPECT_EQ (listener.changes, 1);

    juce::PropertiesFile stored (settingsFile(), qel::settings::options ("Settings"));
    EXPECT_EQ (stored.getValue ("infoStrip"), "0");

    second->removeChangeListener (&listener);
}

// Changes within one second are seen: the time is read with sub-second
// resolution, and a deleted file turns help back on.
TEST_F (HelpSwitch, FollowsTheFileWithinTheSameSecond)
{
    juce::SharedResourcePointer<qel::detail::InfoSettings> settings;
    ChangeCounter listener;
    settings->addChangeListener (&listener);
    const auto file = settingsFile();

    kittest::writeSettingsFile (file, { { "infoStrip", "0" } });
    ASSERT_TRUE (kittest::setModified (file, 1'700'000'000, 100));
    const auto look = [&]
    {
        settings->timerCallback();
        kittest::pumpMessages();
    };

    look();
    EXPECT_FALSE (settings->show);
    EXPECT_EQ (settings->modified, 1'700'000'000'100);

    kittest::writeSettingsFile (file, { { "infoStrip", "1" } });
    ASSERT_TRUE (kittest::setModified (file, 1'700'000'000, 600));
    look();
    EXPECT_TRUE (settings->show);

    kittest::writeSettingsFile (file, { { "infoStrip", "0" } });
    ASSERT_TRUE (kittest::setModified (file, 1'700'000'000, 900));
    look();
    EXPECT_FALSE (settings->show);

    // Another product's file without the key: help counts as on.
    kittest::writeSettingsFile (file, { { "somethingElse", "1" } });
    ASSERT_TRUE (kittest::setModified (file, 1'700'000'001, 0));
    look();
    EXPECT_TRUE (settings->show);

    kittest::writeSettingsFile (file, { { "infoStrip", "0" } });
    ASSERT_TRUE (kittest::setModified (file, 1'700'000'001, 500));
    look();
    ASSERT_FALSE (settings->show);

    ASSERT_TRUE (file.deleteFile());
    look();
    EXPECT_EQ (settings->modified, 0);
    EXPECT_TRUE (settings->show);
    EXPECT_FALSE (file.exists()); // reading never writes

    EXPECT_EQ (listener.changes, 6); // one message per change of the switch
    settings->removeChangeListener (&listener);
}

TEST_F (HelpSwitch, UnchangedTimeMeansNoReread)
{
    const auto file = settingsFile();
    kittest::writeSettingsFile (file, { { "infoStrip", "0" } });
    ASSERT_TRUE (kittest::setModified (file, 1'700'000'000, 250));

    juce::SharedResourcePointer<qel::detail::InfoSettings> settings;
    ASSERT_FALSE (settings->show);

    // Same time, different content (as a second-resolution clock would miss):
    // the once-a-second look is a single status query, not a parse.
    kittest::writeSettingsFile (file, { { "infoStrip", "1" } });
    ASSERT_TRUE (kittest::setModified (file, 1'700'000'000, 250));
    settings->timerCallback();
    EXPECT_FALSE (settings->show);
}

TEST_F (HelpSwitch, ForeignFileContentLeavesHelpOn)
{
    const auto file = settingsFile();
    file.getParentDirectory().createDirectory();
    file.replaceWithText ("<PROPERTIES><VALUE name=\"infoStrip\" val=\"");

    juce::SharedResourcePointer<qel::detail::InfoSettings> settings;
    EXPECT_TRUE (settings->show);
}

// Run by the test below in a second process sharing its HOME: switches help
// off as a click in another product's window would.
TEST_F (HelpSwitch, DISABLED_OtherProcessSwitchesHelpOff)
{
    const char* shared = std::getenv (sharedHomeVariable);
    ASSERT_NE (shared, nullptr);
    setenv ("HOME", shared, 1);

    juce::SharedResourcePointer<qel::detail::InfoSettings> settings;
    ASSERT_TRUE (settings->show);
    settings->toggle();
    EXPECT_FALSE (settings->show);
}

TEST_F (HelpSwitch, SwitchInAnotherProcessReachesThisOne)
{
    juce::SharedResourcePointer<qel::detail::InfoSettings> settings;
    ASSERT_TRUE (settings->show);
    ChangeCounter listener;
    settings->addChangeListener (&listener);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    setenv (sharedHomeVariable, home.getFullPathName().toRawUTF8(), 1);

    juce::String output;
    ASSERT_EQ (kittest::runInFreshProcess ("HelpSwitch.DISABLED_OtherProcessSwitchesHelpOff", output), 0u) << output;
    unsetenv (sharedHomeVariable);

    settings->timerCallback();
    EXPECT_FALSE (settings->show);
    kittest::pumpMessages();
    EXPECT_EQ (listener.changes, 1);
    settings->removeChangeListener (&listener);
}

// The kit's per-user settings: where the files live, what is stored under
// which key, and that nothing is written when nothing changed.

#include "kit/Settings.h"

#include "KitTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
juce::File windowSettings() { return qel::settings::fileFor ("Window"); }

// This reads the file on disk rather than the in-memory settings, so a test sees only what was
// actually written. It returns a marker when the file or the key is missing.
juce::String storedText (const juce::String& key)
{
    auto xml = juce::parseXML (windowSettings());

    if (xml == nullptr)
        return "<no file>";

    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        if (e->getStringAttribute ("name") == key)
            return e->getStringAttribute ("val");

    return "<no key>";
}
// Each case starts without Window.settings, whatever ran before in the process.
class KitSettings : public ::testing::Test
{
protected:
    // Clearing, saving and then deleting leaves both the in-memory values and the disk without a
    // Window file.
    void SetUp() override
    {
        qel::settings::windowFile().clear();
        qel::settings::windowFile().saveIfNeeded();
        windowSettings().deleteFile();
    }
};
} // namespace

TEST_F (KitSettings, FilesLiveInTheLibraryFolderOfTheUser)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_EQ (qel::settings::folder(), home.getChildFile (".config/Application Support/qelaudio"));
    EXPECT_EQ (qel::settings::fileFor ("Window").getFileName(), "Window.settings");
    EXPECT_EQ (qel::settings::fileFor ("Settings").getFileName(), "Settings.settings");
    EXPECT_EQ (qel::settings::windowFile().getFile(), qel::settings::fileFor ("Window"));

    // Settings are per user, with case-sensitive keys, stored as XML, and saved 3000 ms after a
    // change with no process lock.
    const auto o = qel::settings::options ("Settings");
    EXPECT_EQ (o.applicationName, "Settings");
    EXPECT_EQ (o.filenameSuffix, "settings");
    EXPECT_EQ (o.folderName, "qelaudio");
    EXPECT_EQ (o.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (o.commonToAllUsers);
    EXPECT_FALSE (o.ignoreCaseOfKeyNames);
    EXPECT_FALSE (o.doNotSave);
    EXPECT_EQ (o.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (o.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (o.processLock, nullptr);
}

TEST_F (KitSettings, ZoomRoundTripUnderItsWindowName)
{
    // A missing key returns the given default and creates no file.
    EXPECT_EQ (qel::settings::zoomFor ("Clattermere window", 0.95), 0.95);
    EXPECT_FALSE (windowSettings().existsAsFile()); // reading writes nothing

    qel::settings::saveZoom ("Clattermere window", 1.25);
    EXPECT_EQ (storedText ("zoom.Clattermere window"), "1.25");
    EXPECT_EQ (qel::settings::zoomFor ("Clattermere window", 0.95), 1.25);
    EXPECT_EQ (qel::settings::zoomFor ("Another window", 0.8), 0.8);
}

TEST_F (KitSettings, SavingWhatIsStoredLeavesTheFileUntouched)
{
    const auto file = windowSettings();
    qel::settings::saveZoom ("W", 1.1);
    qel::settings::setFlag ("PRODUCT", "font", "Digital");
    ASSERT_TRUE (file.existsAsFile());
    // After setting up the file, its time is fixed at a known value, so that any later rewrite
    // changes it.
    ASSERT_TRUE (kittest::setModified (file, 1'000'000'000, 123));
    const auto before = kittest::modifiedMs (file);

    qel::settings::saveZoom ("W", 1.1);
    // A difference of 1e-16 is within the approximate comparison, so nothing is written.
    qel::settings::saveZoom ("W", 1.1 + 1e-16); // within the approximate comparison
    qel::settings::setFlag ("PRODUCT", "font", "Digital");
    EXPECT_EQ (kittest::modifiedMs (file), before);

    // A real change rewrites the file and moves its time.
    qel::settings::saveZoom ("W", 1.2);
    EXPECT_NE (kittest::modifiedMs (file), before);
}

TEST_F (KitSettings, FlagsAreKeyedByKeyThenProduct)
{
    EXPECT_EQ (qel::settings::flag ("CLATTERMERE", "font"), "");
    qel::settings::setFlag ("CLATTERMERE", "font", "Digital");
    // The stored key is the flag key, a dot, then the product.
    EXPECT_EQ (storedText ("font.CLATTERMERE"), "Digital");
    EXPECT_EQ (qel::settings::flag ("CLATTERMERE", "font"), "Digital");
    EXPECT_EQ (qel::settings::flag ("clattermere", "font"), ""); // keys are case-sensitive
    EXPECT_EQ (qel::settings::flag ("OTHER", "font"), "");
}

// JUCE reads "nan" and "inf" as numbers; a zoom like that is no zoom at all,
// and none is ever stored.
TEST_F (KitSettings, NonFiniteZoomCountsAsAbsent)
{
    const struct
    {
        const char* stored;
        double expected;
    } cases[] { { "nan", 0.9 }, { "inf", 0.9 }, { "-inf", 0.9 }, { "1.5", 1.5 }, { "garbage", 0.0 } };

    kittest::writeSettingsFile (windowSettings(), { { "zoom.a", cases[0].stored }, { "zoom.b", cases[1].stored },
                                                    { "zoom.c", cases[2].stored }, { "zoom.d", cases[3].stored },
                                                    { "zoom.e", cases[4].stored } });
    qel::settings::windowFile().reload();

    const char* names[] { "a", "b", "c", "d", "e" };

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (qel::settings::zoomFor (names[i], 0.9), cases[i].expected) << cases[i].stored;

    // Non-finite zooms are never saved, so neither key appears on disk.
    qel::settings::saveZoom ("f", std::numeric_limits<double>::quiet_NaN());
    qel::settings::saveZoom ("g", std::numeric_limits<double>::infinity());
    EXPECT_EQ (storedText ("zoom.f"), "<no key>");
    EXPECT_EQ (storedText ("zoom.g"), "<no key>");
}

TEST_F (KitSettings, ForeignFileReadsAsEmpty)
{
    const auto file = windowSettings();
    file.getParentDirectory().createDirectory();

    // Empty text, plain text, truncated XML and XML with another root all read as having no keys.
    // Each time, a fresh PropertiesFile built with the kit's options returns the default 0.75.
    for (const char* text : { "", "not xml at all", "<PROPERTIES><VALUE name=\"zoom.x\"", "<OTHER/>" })
    {
        file.replaceWithText (text);
        juce::PropertiesFile settings (file, qel::settings::options ("Window"));
        EXPECT_EQ (settings.getDoubleValue ("zoom.x", 0.75), 0.75) << text;
    }
}

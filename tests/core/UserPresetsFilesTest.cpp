// User preset files on disk: the folder, file names that stay inside it,
// listing in natural order, and reading untrusted files.

#include "UserPresetsScratchHome.h"

namespace
{
using UserPresetFiles = ScratchHome;

struct NameCase
{
    juce::String name;
    juce::String fileName; // empty: the name cannot be saved
};
} // namespace

TEST_F (UserPresetFiles, folderLiesUnderTheUsersConfigFolderAndIsNotCreatedByLookingAtIt)
{
    const auto expected = home.getChildFile (".config/Application Support/Tamvoro/CLATTERMERE/Presets");

    EXPECT_EQ (UserPresets::folder(), expected);
    EXPECT_TRUE (UserPresets::names().isEmpty());
    EXPECT_FALSE (UserPresets::fileFor ("Anything").exists());

    auto p = harness::makeProcessor();
    UserPresets::load ("Anything", *p);

    EXPECT_FALSE (expected.exists());
    EXPECT_FALSE (home.getChildFile (".config").exists());
}

TEST_F (UserPresetFiles, aNameGivesItsLegalFileNameInsideTheFolder)
{
    const NameCase cases[] = {
        { "  My Sound  ", "My Sound.clattermerepreset" },
        { "a/b:c", "abc.clattermerepreset" },
        { "~", "~.clattermerepreset" },
        { "~root", "~root.clattermerepreset" },
        { "~/notes", "~notes.clattermerepreset" },
        { "../../escape", "....escape.clattermerepreset" },
        { "..", "...clattermerepreset" },
        { ".", "..clattermerepreset" },
        { ".hidden", ".hidden.clattermerepreset" },
        { "/etc/passwd", "etcpasswd.clattermerepreset" },
        { "a :", "a.clattermerepreset" },
        { ": a", "a.clattermerepreset" },
        { "x#y@z,1;2^3|4", "xyz1234.clattermerepreset" },
        { juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xce\xa9 \xe9\x9f\xb3"),
          juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xce\xa9 \xe9\x9f\xb3.clattermerepreset") },
        { "Pad", "Pad.clattermerepreset" },
        { "pad", "pad.clattermerepreset" },
        { "", "" },
        { "   \t ", "" },
        { "/:*?", "" },
        { "\"#@,;:<>*^|?\\/", "" },
        { " : ", "" },
    };

    for (const auto& c : cases)
    {
        const auto file = UserPresets::fileFor (c.name);

        if (c.fileName.isEmpty())
        {
            EXPECT_EQ (file, juce::File()) << c.name;
            continue;
        }

        EXPECT_EQ (file.getParentDirectory(), UserPresets::folder()) << c.name;
        EXPECT_EQ (file.getFileName(), c.fileName) << c.name;
        // The listed name of that file leads back to it.
        EXPECT_EQ (UserPresets::fileFor (file.getFileNameWithoutExtension()), file) << c.name;
    }
}

TEST_F (UserPresetFiles, longNamesAreCutToJucesLimitAndToWhatTheFileSystemTakes)
{
    const auto ascii = juce::String::repeatedString ("a", 200);
    EXPECT_EQ (UserPresets::fileFor (ascii).getFileNameWithoutExtension(), ascii.substring (0, 128));

    // The cut must not leave a trailing blank that the listed name would lose.
    const auto blankAtCut = juce::String::repeatedString ("b", 127) + " tail";
    EXPECT_EQ (UserPresets::fileFor (blankAtCut).getFileNameWithoutExtension(), juce::String::repeatedString ("b", 127));

    // 128 two-byte letters would make a 274-byte file name, over Linux's 255.
    const auto cyrillic = juce::String::repeatedString (juce::String::fromUTF8 ("\xd1\x8f"), 200);
    const auto file = UserPresets::fileFor (cyrillic);
    const auto stem = file.getFileNameWithoutExtension();

    EXPECT_LE (file.getFileName().getNumBytesAsUTF8(), 255u);
    EXPECT_GT (stem.length(), 100);
    EXPECT_TRUE (cyrillic.startsWith (stem));
    EXPECT_EQ (UserPresets::fileFor (stem), file);

    auto p = harness::makeProcessor();
    ASSERT_TRUE (UserPresets::save (cyrillic, *p));
    EXPECT_EQ (UserPresets::names(), juce::StringArray (stem));
}

TEST_F (UserPresetFiles, namesListsPresetFilesOnlyInNaturalOrder)
{
    writePreset ("Pad 10", "<SWASHELS/>");
    writePreset ("pad 9", "<SWASHELS/>");
    writePreset ("Bass 2", "<SWASHELS/>");
    writeFile ("Notes.txt", "not a preset");
    writeFile ("Pad 11.clattermerepreset.bak", "<SWASHELS/>");
    ASSERT_TRUE (inFolder ("Folder.clattermerepreset").createDirectory());
    ASSERT_TRUE (inFolder ("Folder.clattermerepreset").getChildFile ("Inner.clattermerepreset").replaceWithText ("<SWASHELS/>"));

    const juce::StringArray expected { "Bass 2", "pad 9", "Pad 10" };
    EXPECT_EQ (UserPresets::names(), expected);
}

TEST_F (UserPresetFiles, namesEqualButForCaseAreAllListedInAFixedOrder)
{
    writePreset ("pad", "<SWASHELS/>");
    writePreset ("PAD", "<SWASHELS/>");
    writePreset ("Pad", "<SWASHELS/>");
    writePreset ("Organ", "<SWASHELS/>");

    const juce::StringArray expected { "Organ", "PAD", "Pad", "pad" };
    EXPECT_EQ (UserPresets::names(), expected);

    for (const auto& name : expected)
        EXPECT_EQ (UserPresets::fileFor (name), inFolder (name + UserPresets::extension)) << name;
}

TEST_F (UserPresetFiles, aFileIsListedOnlyWhenItsListedNameLoadsIt)
{
    writeFile (".clattermerepreset", "<SWASHELS/>");                        // empty name
    writeFile ("trailing .clattermerepreset", "<SWASHELS/>");               // the name would lose its blank
    writeFile (" leading.clattermerepreset", "<SWASHELS/>");
    writeFile ("co:lon.clattermerepreset", "<SWASHELS/>");                  // fileFor drops the colon
    writeFile ("Upper.CLATTERMEREPRESET", "<SWASHELS/>");                   // not our extension
    writeFile (juce::String::repeatedString ("z", 200) + ".clattermerepreset", "<SWASHELS/>"); // over 128 characters
    writeFile ("~tilde.clattermerepreset", "<SWASHELS/>");
    writeFile (".dotted.clattermerepreset", "<SWASHELS/>");
    writeFile ("..clattermerepreset", "<SWASHELS/>");

    const auto names = UserPresets::names();

    EXPECT_EQ (names.size(), 3) << names.joinIntoString ("|");
    EXPECT_TRUE (names.contains ("~tilde"));
    EXPECT_TRUE (names.contains (".dotted"));
    EXPECT_TRUE (names.contains ("."));

    for (const auto& name : names)
        EXPECT_TRUE (UserPresets::read (UserPresets::fileFor (name)).isValid()) << name;
}

TEST_F (UserPresetFiles, readRefusesFilesWithoutSafeXml)
{
    const auto deep = juce::String::repeatedString ("<a>", 100000);

    const std::pair<const char*, juce::String> cases[] = {
        { "empty", "" },
        { "blanks", "  \r\n  " },
        { "plain text", "the river remembers" },
        { "cut short", "<?xml version=\"1.0\"?>\r\n<SWASHELS text=\"a\"><PARAM id=\"tempo\" value=\"90\"/>" },
        { "unclosed attribute", "<SWASHELS text=\"a/>" },
        { "deeply nested", deep },
        { "three levels", "<SWASHELS><PARAM id=\"tempo\" value=\"90\"><x/></PARAM></SWASHELS>" },
        { "entity from a document type",
          "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY e \"<PARAM id='tempo' value='90'/>\">]><SWASHELS>&e;</SWASHELS>" },
        { "external document type", "<!DOCTYPE SWASHELS SYSTEM \"/etc/passwd\"><SWASHELS/>" },
    };

    for (const auto& [what, content] : cases)
    {
        const auto file = writePreset ("Bad", content);
        EXPECT_FALSE (UserPresets::read (file).isValid()) << what;
    }

    // Bytes that are no text at all.
    juce::MemoryBlock noise;
    juce::Random random (7);
    for (int i = 0; i < 4096; ++i)
    {
        const auto byte = (char) random.nextInt (256);
        noise.append (&byte, 1);
    }
    const auto file = inFolder ("Noise.clattermerepreset");
    ASSERT_TRUE (file.replaceWithData (noise.getData(), noise.getSize()));
    EXPECT_FALSE (UserPresets::read (file).isValid());

    EXPECT_FALSE (UserPresets::read (inFolder ("Missing.clattermerepreset")).isValid());
    EXPECT_FALSE (UserPresets::read (juce::File()).isValid());
    EXPECT_FALSE (UserPresets::read (UserPresets::folder()).isValid());
}

TEST_F (UserPresetFiles, readTakesAnyShallowXmlAndDropsItsTextNodes)
{
    const auto file = writePreset ("Foreign", "<html lang=\"en\">hello<body id=\"tempo\" value=\"90\">there</body></html>");
    const auto tree = UserPresets::read (file);

    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "html");
    EXPECT_EQ (tree.getProperty ("lang").toString(), "en");
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "body");
    EXPECT_EQ (tree.getChild (0).getNumChildren(), 0);
}

TEST_F (UserPresetFiles, readDecodesByteOrderMarksAndLatin1Text)
{
    // UTF-8 with a byte order mark.
    auto file = inFolder ("Bom.clattermerepreset");
    UserPresets::folder().createDirectory();
    ASSERT_TRUE (file.replaceWithText (juce::String::fromUTF8 ("<SWASHELS text=\"caf\xc3\xa9\"/>"), false, true, nullptr));
    EXPECT_EQ (UserPresets::read (file).getProperty ("text").toString(), juce::String::fromUTF8 ("caf\xc3\xa9"));

    // A file saved by another program in Latin-1.
    const char latin1[] = "<SWASHELS text=\"caf\xe9\"/>";
    ASSERT_TRUE (file.replaceWithData (latin1, sizeof (latin1) - 1));
    EXPECT_EQ (UserPresets::read (file).getProperty ("text").toString(), juce::String::fromUTF8 ("caf\xc3\xa9"));
}

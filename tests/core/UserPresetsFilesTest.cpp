// User preset files on disk: the folder, file names that stay inside it,
// listing in natural order, and reading untrusted files.

#include "UserPresetsScratchHome.h"

#include "core/RegularFileRead.h"

#include <chrono>
#include <fcntl.h>
#include <future>

namespace
{
using UserPresetFiles = ScratchHome;

// One expectation: the name given and the file name that fileFor should make of it.
struct NameCase
{
    juce::String name;
    juce::String fileName; // empty: the name cannot be saved
};
} // namespace

TEST_F (UserPresetFiles, folderLiesUnderTheUsersConfigFolderAndIsNotCreatedByLookingAtIt)
{
    // The expected folder lies under the scratch home's .config folder.
    const auto expected = home.getChildFile (".config/Application Support/Tamvoro/CLATTERMERE/Presets");

    EXPECT_EQ (UserPresets::folder(), expected);
    EXPECT_TRUE (UserPresets::names().isEmpty());
    EXPECT_FALSE (UserPresets::fileFor ("Anything").exists());

    auto p = harness::makeProcessor();
    // Loading a missing preset also only looks, and must create nothing.
    UserPresets::load ("Anything", *p);

    // The calls above created neither the folder nor any parent down to .config.
    EXPECT_FALSE (expected.exists());
    EXPECT_FALSE (home.getChildFile (".config").exists());
}

TEST_F (UserPresetFiles, aNameGivesItsLegalFileNameInsideTheFolder)
{
    // Blanks at the ends are trimmed and characters such as / : # @ , ; ^ | are dropped. Dots,
    // tildes, letter case and non-ASCII letters are kept, so "../../escape" becomes "....escape"
    // inside the folder. When nothing is left, as for "/:*?" or " : ", no file is given.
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
            // No file is given: fileFor returns the default File.
            EXPECT_EQ (file, juce::File()) << c.name;
            continue;
        }

        // Each file here lies directly in the preset folder.
        EXPECT_EQ (file.getParentDirectory(), UserPresets::folder()) << c.name;
        EXPECT_EQ (file.getFileName(), c.fileName) << c.name;
        // The listed name of that file leads back to it.
        EXPECT_EQ (UserPresets::fileFor (file.getFileNameWithoutExtension()), file) << c.name;
    }
}

TEST_F (UserPresetFiles, longNamesAreCutToJucesLimitAndToWhatTheFileSystemTakes)
{
    const auto ascii = juce::String::repeatedString ("a", 200);
    // 200 ASCII letters are cut to the first 128.
    EXPECT_EQ (UserPresets::fileFor (ascii).getFileNameWithoutExtension(), ascii.substring (0, 128));

    // The cut must not leave a trailing blank that the listed name would lose.
    const auto blankAtCut = juce::String::repeatedString ("b", 127) + " tail";
    // The 128th character is a blank, so the name ends after the 127 letters instead.
    EXPECT_EQ (UserPresets::fileFor (blankAtCut).getFileNameWithoutExtension(), juce::String::repeatedString ("b", 127));

    // 128 two-byte letters would make a 274-byte file name, over Linux's 255.
    const auto cyrillic = juce::String::repeatedString (juce::String::fromUTF8 ("\xd1\x8f"), 200);
    // At two bytes each, 128 letters would make 256 bytes plus the extension, over the 255-byte
    // limit, so fewer letters are kept.
    const auto file = UserPresets::fileFor (cyrillic);
    const auto stem = file.getFileNameWithoutExtension();

    EXPECT_LE (file.getFileName().getNumBytesAsUTF8(), 255u);
    // The name is cut by whole letters, not to a much shorter stem, and the stem is a prefix of
    // the name.
    EXPECT_GT (stem.length(), 100);
    EXPECT_TRUE (cyrillic.startsWith (stem));
    EXPECT_EQ (UserPresets::fileFor (stem), file);

    auto p = harness::makeProcessor();
    // Saving under the long name writes the cut file, which is then listed by its stem.
    ASSERT_TRUE (UserPresets::save (cyrillic, *p));
    EXPECT_EQ (UserPresets::names(), juce::StringArray (stem));
}

TEST_F (UserPresetFiles, namesListsPresetFilesOnlyInNaturalOrder)
{
    writePreset ("Pad 10", "<SWASHELS/>");
    writePreset ("pad 9", "<SWASHELS/>");
    writePreset ("Bass 2", "<SWASHELS/>");
    // A file without the extension, one with a further extension, a folder with the extension and
    // a file inside that folder are all left out.
    writeFile ("Notes.txt", "not a preset");
    writeFile ("Pad 11.clattermerepreset.bak", "<SWASHELS/>");
    ASSERT_TRUE (inFolder ("Folder.clattermerepreset").createDirectory());
    ASSERT_TRUE (inFolder ("Folder.clattermerepreset").getChildFile ("Inner.clattermerepreset").replaceWithText ("<SWASHELS/>"));

    // Numbers compare by value, so 9 comes before 10, and case does not decide the order between
    // different names.
    const juce::StringArray expected { "Bass 2", "pad 9", "Pad 10" };
    EXPECT_EQ (UserPresets::names(), expected);
}

TEST_F (UserPresetFiles, namesEqualButForCaseAreAllListedInAFixedOrder)
{
    writePreset ("pad", "<SWASHELS/>");
    writePreset ("PAD", "<SWASHELS/>");
    writePreset ("Pad", "<SWASHELS/>");
    writePreset ("Organ", "<SWASHELS/>");

    // Names that differ only in case each keep their own file and come in one fixed order, upper
    // case before lower.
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

    // Only ~tilde, .dotted and "." survive; "." comes from "..clattermerepreset". For each of the
    // others, fileFor would lead to another file or to none.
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

    // Each content is refused: no XML, text cut short, an unclosed attribute, 100000 levels, three
    // levels where two are the most a preset holds, an entity from a document type, and a document
    // type naming an outside file.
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
        // Each case overwrites the same file.
        const auto file = writePreset ("Bad", content);
        EXPECT_FALSE (UserPresets::read (file).isValid()) << what;
    }

    // Bytes that are no text at all.
    juce::MemoryBlock noise;
    // The generator is seeded, so the same 4096 bytes come on every run.
    juce::Random random (7);
    for (int i = 0; i < 4096; ++i)
    {
        const auto byte = (char) random.nextInt (256);
        noise.append (&byte, 1);
    }
    const auto file = inFolder ("Noise.clattermerepreset");
    ASSERT_TRUE (file.replaceWithData (noise.getData(), noise.getSize()));
    EXPECT_FALSE (UserPresets::read (file).isValid());

    // A missing file, the default File and the folder itself are refused too.
    EXPECT_FALSE (UserPresets::read (inFolder ("Missing.clattermerepreset")).isValid());
    EXPECT_FALSE (UserPresets::read (juce::File()).isValid());
    EXPECT_FALSE (UserPresets::read (UserPresets::folder()).isValid());
}

TEST_F (UserPresetFiles, readRefusesAtOnceWhatIsNotARegularFile)
{
    const auto fifo = makeFifo ("Pipe.clattermerepreset");
    // None of these is a regular file once links are followed. Reading any of them must fail at
    // once instead of blocking or reading without end.
    const std::pair<const char*, juce::File> refused[] = {
        { "FIFO", fifo },
        { "link to /dev/zero", makeLink ("Zero.clattermerepreset", juce::File ("/dev/zero")) },
        { "link to /dev/null", makeLink ("Null.clattermerepreset", juce::File ("/dev/null")) },
        { "link to a folder", makeLink ("Folder.clattermerepreset", home) },
        { "dangling link", makeLink ("Dangling.clattermerepreset", home.getChildFile ("nowhere")) },
    };

    // On another thread, so that a read that waits fails the test instead of
    // hanging it.
    auto reading = std::async (std::launch::async, [&refused]
    {
        // Collects the names of entries that were read as valid, so the check below shows which
        // ones were taken.
        juce::StringArray read;
        for (const auto& [what, file] : refused)
            if (UserPresets::read (file).isValid())
                read.add (what);
        return read;
    });

    // Ten seconds is far longer than a read that refuses at once should take.
    if (reading.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        // A writer that comes and goes frees a reader waiting to open the FIFO.
        const auto writer = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
        // Opening the FIFO's write end without blocking, then closing it, wakes a reader blocked
        // while opening the FIFO. That lets the task finish so FAIL can run.
        if (writer >= 0)
            ::close (writer);
        // Waits for the task to end, because it holds a reference to refused on this stack.
        reading.wait();
        FAIL() << "reading a preset waited on a file that is not a regular file";
    }

    EXPECT_EQ (reading.get(), juce::StringArray()) << "these were read as presets";

    // A link to a regular file is read as that file.
    const auto elsewhere = home.getChildFile ("elsewhere.xml");
    ASSERT_TRUE (elsewhere.replaceWithText ("<SWASHELS text=\"linked\"/>"));
    const auto linked = makeLink ("Linked.clattermerepreset", elsewhere);
    // The link is followed and the file it points to is read as a preset.
    EXPECT_EQ (UserPresets::read (linked).getProperty ("text").toString(), "linked");
}

TEST (RegularFileRead, readsWholeFilesUpToTheLimitAndNoFurther)
{
    const juce::TemporaryFile scratch;
    const auto& file = scratch.getFile();

    // bytes is the file size, limit is the most readRegularFile may return, and read says whether
    // it returns data.
    struct Case
    {
        int bytes;
        size_t limit;
        bool read;
    };
    // A file exactly at the limit is read, including an empty file with a limit of 0; one byte
    // over is refused.
    const Case cases[] = {
        { 0, 0, true },
        { 0, 10, true },
        { 10, 10, true },
        { 10, 9, false },
        { 10, 1000, true },
        { 100000, 100000, true },
        { 100001, 100000, false },
    };

    juce::Random random (3);
    for (const auto& c : cases)
    {
        juce::MemoryBlock bytes ((size_t) c.bytes);
        // The file is filled with seeded random bytes, so the comparison checks content and not
        // only length.
        for (size_t i = 0; i < bytes.getSize(); ++i)
            bytes[i] = (char) random.nextInt (256);
        // replaceWithData deletes the file when given no bytes.
        ASSERT_TRUE (c.bytes > 0 ? file.replaceWithData (bytes.getData(), bytes.getSize())
                                 : file.deleteFile() && file.create().wasOk());

        // Returns the whole content when it fits within the limit, and no value otherwise.
        const auto data = readRegularFile (file, c.limit);
        ASSERT_EQ (data.has_value(), c.read) << c.bytes << " bytes, limit " << c.limit;
        if (c.read)
            EXPECT_TRUE (*data == bytes) << c.bytes << " bytes, limit " << c.limit;
    }

    // A regular file that reports no size but has content: the reported size
    // is not trusted either way, and the buffer grows as the bytes come.
    const juce::File status ("/proc/self/status");
    // The kernel reports this file with size 0, although reading it gives text.
    ASSERT_EQ (status.getSize(), 0);
    // Sixteen bytes is less than the file holds, so it is refused instead of cut.
    EXPECT_FALSE (readRegularFile (status, 16).has_value());
    const auto whole = readRegularFile (status, 1 << 20);
    ASSERT_TRUE (whole.has_value());
    EXPECT_TRUE (whole->toString().startsWith ("Name:"));

    // /dev/zero is not a regular file and is refused; so is the default File.
    EXPECT_FALSE (readRegularFile (juce::File ("/dev/zero"), 1 << 20).has_value());
    EXPECT_FALSE (readRegularFile (juce::File(), 1 << 20).has_value());
}

TEST_F (UserPresetFiles, readTakesAnyShallowXmlAndDropsItsTextNodes)
{
    // Any root tag is accepted. Text nodes ("hello", "there") are dropped while elements and
    // attributes are kept.
    const auto file = writePreset ("Foreign", "<html lang=\"en\">hello<body id=\"tempo\" value=\"90\">there</body></html>");
    const auto tree = UserPresets::read (file);

    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "html");
    EXPECT_EQ (tree.getProperty ("lang").toString(), "en");
    ASSERT_EQ (tree.getNumChildren(), 1);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "body");
    // The body child loses its text and so has no children.
    EXPECT_EQ (tree.getChild (0).getNumChildren(), 0);
}

TEST_F (UserPresetFiles, readDecodesByteOrderMarksAndLatin1Text)
{
    // UTF-8 with a byte order mark.
    auto file = inFolder ("Bom.clattermerepreset");
    // read only looks at the file; the folder is created here so the file can be written.
    UserPresets::folder().createDirectory();
    ASSERT_TRUE (file.replaceWithText (juce::String::fromUTF8 ("<SWASHELS text=\"caf\xc3\xa9\"/>"), false, true, nullptr));
    EXPECT_EQ (UserPresets::read (file).getProperty ("text").toString(), juce::String::fromUTF8 ("caf\xc3\xa9"));

    // A file saved by another program in Latin-1.
    const char latin1[] = "<SWASHELS text=\"caf\xe9\"/>";
    // The Latin-1 byte for é alone is not valid UTF-8, yet read still gives the same text as the
    // UTF-8 file.
    ASSERT_TRUE (file.replaceWithData (latin1, sizeof (latin1) - 1));
    EXPECT_EQ (UserPresets::read (file).getProperty ("text").toString(), juce::String::fromUTF8 ("caf\xc3\xa9"));
}

// Saving and loading user presets through the processor: round trips, the
// file format, parameters the file lacks or spoils, the text, the untouched
// state properties, host gestures and files that must change nothing.

#include "HostLog.h"
#include "UserPresetsScratchHome.h"

#include <cmath>

using namespace harness;

namespace
{
// The editor's save, step for step: the copied state without "userPreset" and
// "keepText", written with JUCE's default XML format.
bool editorSave (SwashelsProcessor& p, const juce::String& name)
{
    // The path comes from UserPresets::fileFor, the same name-to-file mapping that
    // UserPresets::save and load use. That is why a preset written here is found by load and can
    // be compared byte for byte with what UserPresets::save writes. The parent folder is created
    // first so the write has a folder to land in.
    const auto file = UserPresets::fileFor (name);
    file.getParentDirectory().createDirectory();
    auto tree = p.state.copyState();
    // Both properties are removed from the copy only, so the processor keeps its own userPreset
    // and keepText. Later checks rely on this: after saving, loaded still reports the earlier name
    // and keepsText stays true.
    tree.removeProperty ("userPreset", nullptr);
    tree.removeProperty ("keepText", nullptr);
    // The result is the success flag of JUCE's default XML output. The round-trip test asserts it
    // for each saver.
    return tree.createXml()->writeTo (file);
}

// Builds a preset file's text by hand: the declaration, a SWASHELS root with the given raw
// attribute text, and the given raw children. Nothing is escaped, so tests can write files the
// save path would never produce.
juce::String presetXml (const juce::String& attributes, const juce::String& params)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SWASHELS " + attributes + ">" + params + "</SWASHELS>";
}

juce::String param (const juce::String& id, const juce::String& value)
{
    // The id and value go in unescaped, so a test can write values that are empty, padded or not
    // numbers. For example, param ("tempo", " 90 ") gives <PARAM id="tempo" value=" 90 "/>.
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

// Keeps only the parameters that are RangedAudioParameter, in getParameters order. The round-trip
// test compares two processors index by index, which depends on both giving the same order.
std::vector<juce::RangedAudioParameter*> rangedParameters (SwashelsProcessor& p)
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            result.push_back (ranged);
    return result;
}

// Moves every parameter to a legal value away from its default.
void moveEveryParameter (SwashelsProcessor& p, float towards)
{
    for (auto* parameter : rangedParameters (p))
    {
        // A default below 0.5 goes to towards, any other default goes to 1 - towards, so the new
        // value lands on the far side of the middle. With towards 0.9, a default of 0.2 moves to
        // 0.9 and a default of 0.7 moves to 0.1.
        const auto away = parameter->getDefaultValue() < 0.5f ? towards : 1.0f - towards;
        // Converting to a plain value and back snaps the target onto the parameter's own grid,
        // such as integer or choice steps. The value set is then one the parameter can hold, and
        // later exact comparisons see what it reports.
        const auto legal = parameter->convertTo0to1 (parameter->convertFrom0to1 (away));
        parameter->setValueNotifyingHost (legal);
        // This guards the helper itself. If snapping left a parameter within 0.001 of its default,
        // the later checks that a load returns it to the default would prove nothing for that
        // parameter.
        ASSERT_GT (std::abs (parameter->getValue() - parameter->getDefaultValue()), 1.0e-3f) << parameter->paramID;
    }
}

// Holds everything a load could change that these tests observe: the normalised values, the text,
// the text version and the name reported by UserPresets::loaded.
struct Snapshot
{
    std::vector<float> values;
    juce::String text;
    int textVersion = 0;
    juce::String userPreset;

    explicit Snapshot (SwashelsProcessor& p)
        : text (p.getText()), textVersion (p.textVersion.load()), userPreset (UserPresets::loaded (p))
    {
        for (auto* parameter : rangedParameters (p))
            values.push_back (parameter->getValue());
    }

    bool operator== (const Snapshot& other) const
    {
        // Floats are compared exactly, so a load that rewrites any parameter even slightly, or
        // bumps the text version, makes the snapshots differ.
        return values == other.values && text == other.text && textVersion == other.textVersion
            && userPreset == other.userPreset;
    }
};

// Each test gets a fresh processor after ScratchHome has pointed HOME at an empty scratch folder,
// so the preset folder starts with no presets.
struct UserPresetLoad : ScratchHome
{
    void SetUp() override
    {
        ScratchHome::SetUp();
        p = makeProcessor();
    }

    void TearDown() override
    {
        // The processor is released before ScratchHome::TearDown restores HOME and deletes the
        // scratch folder.
        p.reset();
        ScratchHome::TearDown();
    }

    float plain (const char* id) { return plainOf (*p, id); }
    juce::var property (const char* id) { return p->getStateProperty (id); }

    // Lowers both load flags so the next load shows whether it raised them. Loads of unreadable
    // files must leave both false.
    void clearFlags()
    {
        p->stateLoading = false;
        p->stateLoaded = false;
    }

    std::unique_ptr<SwashelsProcessor> p;
};

using Saver = bool (*) (SwashelsProcessor&, const juce::String&);
// There are two writers, and the round-trip test runs once with each. This shows that the library
// save and the editor's recipe load back alike.
const std::pair<const char*, Saver> savers[] = {
    { "UserPresets::save", [] (SwashelsProcessor& p, const juce::String& name) { return UserPresets::save (name, p); } },
    { "the editor's recipe", editorSave },
};
} // namespace

TEST_F (UserPresetLoad, savedPresetsComeBackWithEveryParameterAndTheText)
{
    for (const auto& [writer, saveWith] : savers)
    {
        auto source = makeProcessor();
        moveEveryParameter (*source, 0.9f);
        // A multi-byte character, quotes, an ampersand, angle brackets and a CRLF must all survive
        // escaping in the XML attribute and come back identical.
        const auto text = juce::String::fromUTF8 ("round trip \xe2\x98\x83 with \"quotes\" & <marks>\r\nand a second line");
        source->setText (text);
        setPlain (*source, "output", -6.0f);
        // keepText is raised on the source only to show it is not carried over: the target must
        // end with keepsText false.
        source->setStateProperty ("keepText", true);

        ASSERT_TRUE (saveWith (*source, "Round Trip")) << writer;
        EXPECT_EQ (UserPresets::names(), juce::StringArray ("Round Trip")) << writer;

        auto target = makeProcessor();
        // The target's output starts at 3 dB while the source's is -6 dB. The later check shows
        // that output is never taken from the file.
        setPlain (*target, "output", 3.0f);
        UserPresets::load ("Round Trip", *target);

        const auto from = rangedParameters (*source);
        const auto to = rangedParameters (*target);
        // There are 46 ranged parameters, the same count the format test expects as PARAM
        // children.
        ASSERT_EQ (from.size(), 46u);

        for (size_t i = 0; i < from.size(); ++i)
        {
            if (from[i]->paramID == "output")
                EXPECT_FLOAT_EQ (plainOf (*target, "output"), 3.0f) << writer;
            else
                EXPECT_NEAR (to[i]->getValue(), from[i]->getValue(), 1.0e-6f) << writer << " " << from[i]->paramID;
        }

        EXPECT_EQ (target->getText(), text) << writer;
        EXPECT_FALSE (target->keepsText()) << writer;
        EXPECT_EQ (UserPresets::loaded (*target), "Round Trip") << writer;

        // The file is deleted so the next writer's names() check again sees exactly one preset.
        UserPresets::fileFor ("Round Trip").deleteFile();
    }
}

TEST_F (UserPresetLoad, savedFileIsTheStateTreesXmlWithoutTheTwoLocalProperties)
{
    // Program 3 gives the preset attribute the value 3 that the file must carry, together with a
    // presetName.
    p->setCurrentProgram (3);
    setPlain (*p, "tempo", 97.0f);
    p->setText ("format check");
    p->setStateProperty ("keepText", true);
    p->setStateProperty ("fitMode", 2);
    p->setStateProperty ("userPreset", "Earlier");

    ASSERT_TRUE (UserPresets::save ("Mine", *p));
    const auto written = UserPresets::fileFor ("Mine").loadFileAsString();

    // Expected start: the declaration, CRLF, an empty CRLF line, then the root tag. That blank
    // line reads \r\n\r\n and holds no \n\n, so the next check forbids only blank lines with bare
    // LF endings.
    EXPECT_TRUE (written.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SWASHELS ")) << written.substring (0, 80);
    EXPECT_FALSE (written.contains ("\n\n"));

    const auto xml = juce::parseXML (written);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "SWASHELS");
    EXPECT_FALSE (xml->hasAttribute ("userPreset"));
    EXPECT_FALSE (xml->hasAttribute ("keepText"));
    EXPECT_EQ (xml->getStringAttribute ("text"), "format check");
    EXPECT_EQ (xml->getIntAttribute ("fitMode"), 2);
    EXPECT_EQ (xml->getIntAttribute ("preset"), 3);
    EXPECT_TRUE (xml->hasAttribute ("presetName"));
    // There is one PARAM child per ranged parameter, each with an id and a value attribute.
    EXPECT_EQ (xml->getNumChildElements(), 46);

    for (auto* child : xml->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_TRUE (child->hasAttribute ("id"));
        EXPECT_TRUE (child->hasAttribute ("value"));
    }

    EXPECT_DOUBLE_EQ (xml->getChildByAttribute ("id", "tempo")->getDoubleAttribute ("value"), 97.0);

    // Byte for byte what the editor's own save writes.
    ASSERT_TRUE (editorSave (*p, "Editor"));
    // This shows that UserPresets::save writes exactly the editor's recipe, including the removal
    // of both local properties.
    EXPECT_EQ (UserPresets::fileFor ("Editor").loadFileAsString(), written);

    // Saving leaves the processor as it was.
    EXPECT_EQ (UserPresets::loaded (*p), "Earlier");
    EXPECT_TRUE (p->keepsText());
}

TEST_F (UserPresetLoad, eachParameterTakesTheFilesValueOrItsDefault)
{
    // Each row is the children of a file and the plain tempo expected after loading it, with tempo
    // at 150 before every load. An unreadable or non-finite value gives the default 120 and never
    // keeps 150. A finite value is clamped to 60..180, so 1e300 gives 180 and 30 gives 60. "1e999"
    // counts as infinite, not as a huge finite number.
    const std::pair<juce::String, float> cases[] = {
        { param ("tempo", "90"), 90.0f },
        { param ("tempo", " 90 "), 90.0f },
        { param ("tempo", "1.35e2"), 135.0f },
        { "", 120.0f },                                     // no child: the default
        { "<PARAM id=\"tempo\"/>", 120.0f },                // no value: the default, never the bottom
        { param ("tempo", ""), 120.0f },
        { param ("tempo", "fast"), 120.0f },
        { param ("tempo", "90bpm"), 120.0f },
        { param ("tempo", "nan"), 120.0f },
        { param ("tempo", "inf"), 120.0f },
        { param ("tempo", "-inf"), 120.0f },
        { param ("tempo", "1e999"), 120.0f },
        { param ("tempo", "1e300"), 180.0f },               // finite: limited to the range
        { param ("tempo", "-1e300"), 60.0f },
        { param ("tempo", "30"), 60.0f },
        { param ("Tempo", "90"), 120.0f },                  // ids are exact
        { param ("tempo", "90") + param ("tempo", "150"), 90.0f }, // the first child counts
        { "<OTHER id=\"tempo\" value=\"100\"/>", 100.0f },  // element names are not checked
    };

    for (const auto& [params, expected] : cases)
    {
        // Tempo is reset to 150 each time, so a case the load ignored shows as 150 instead of
        // hiding behind the previous case's result.
        setPlain (*p, "tempo", 150.0f);
        // Each case overwrites the same file, so the load below reads only this case's children.
        writePreset ("Tempo", presetXml ("", params));
        UserPresets::load ("Tempo", *p);
        EXPECT_FLOAT_EQ (plain ("tempo"), expected) << params;
    }
}

TEST_F (UserPresetLoad, everyParameterButOutputIsSetAndMissingOnesReturnToDefault)
{
    // Every parameter starts away from its default, so a parameter the file lacks visibly returns
    // to it.
    moveEveryParameter (*p, 0.8f);
    setPlain (*p, "output", -12.0f);

    // The file asks for output 6, but output keeps the -12 set above. The other four ids take the
    // plain values written.
    writePreset ("Sparse", presetXml ("", param ("tempo", "90") + param ("output", "6") + param ("mixLetters", "-10")
                                          + param ("hold", "1") + param ("keyRoot", "4")));
    UserPresets::load ("Sparse", *p);

    for (auto* parameter : rangedParameters (*p))
    {
        const auto id = parameter->paramID;
        // The normalised value is converted back to plain units, so the expected values compare in
        // the units the file uses.
        const auto value = parameter->convertFrom0to1 (parameter->getValue());

        if (id == "output")
            EXPECT_FLOAT_EQ (value, -12.0f);
        else if (id == "tempo")
            EXPECT_FLOAT_EQ (value, 90.0f);
        else if (id == "mixLetters")
            EXPECT_FLOAT_EQ (value, -10.0f);
        else if (id == "hold")
            EXPECT_FLOAT_EQ (value, 1.0f);
        else if (id == "keyRoot")
            EXPECT_FLOAT_EQ (value, 4.0f);
        else
            EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << id;
    }
}

TEST_F (UserPresetLoad, theTextFollowsTheFileUnlessTheProcessorKeepsItsOwn)
{
    p->setText ("current text");
    writePreset ("Other", presetXml ("text=\"preset text\"", ""));
    writePreset ("Same", presetXml ("text=\"current text\"", ""));
    writePreset ("None", presetXml ("fitMode=\"1\"", ""));

    // Kept: the file's text is ignored.
    p->setKeepsText (true);
    // With the text kept, neither the text nor its version may change, yet the name is still
    // recorded.
    auto version = p->textVersion.load();
    UserPresets::load ("Other", *p);
    EXPECT_EQ (p->getText(), "current text");
    EXPECT_EQ (p->textVersion.load(), version);
    EXPECT_EQ (UserPresets::loaded (*p), "Other");

    // Not kept, the same text: nothing is rebuilt.
    p->setKeepsText (false);
    UserPresets::load ("Same", *p);
    // The file's text equals the current one, so the version is not bumped.
    EXPECT_EQ (p->textVersion.load(), version);

    // A file without text leaves the text alone.
    UserPresets::load ("None", *p);
    EXPECT_EQ (p->getText(), "current text");
    EXPECT_EQ (p->textVersion.load(), version);

    UserPresets::load ("Other", *p);
    EXPECT_EQ (p->getText(), "preset text");
    // A real change of text bumps the version exactly once.
    EXPECT_EQ (p->textVersion.load(), version + 1);
}

TEST_F (UserPresetLoad, loadingLeavesTheOtherStatePropertiesAlone)
{
    // Program 5 sets preset and presetName. The file's values for these and for the fit properties
    // must all be ignored; only its text is applied.
    p->setCurrentProgram (5);
    const auto presetName = property ("presetName");
    p->setStateProperty ("fitMode", 1);
    p->setStateProperty ("fitFrom", "before");
    p->setStateProperty ("fitTo", "after");

    writePreset ("Loaded", presetXml ("text=\"t\" keepText=\"1\" userPreset=\"Elsewhere\" preset=\"9\" "
                                      "presetName=\"Nothing\" fitMode=\"2\" fitFrom=\"x\" fitTo=\"y\"",
                                      ""));
    UserPresets::load ("Loaded", *p);

    EXPECT_EQ (p->getText(), "t");
    EXPECT_FALSE (p->keepsText());
    // keepText may be absent or of another type after the load. This check fails only if it is a
    // boolean true.
    EXPECT_FALSE (p->getStateProperty ("keepText").isBool() && (bool) p->getStateProperty ("keepText"));
    EXPECT_EQ ((int) property ("preset"), 5);
    EXPECT_EQ (property ("presetName"), presetName);
    EXPECT_EQ (p->getCurrentProgram(), 5);
    EXPECT_EQ (p->fitMode(), 1);
    EXPECT_EQ (property ("fitFrom").toString(), "before");
    EXPECT_EQ (property ("fitTo").toString(), "after");
    EXPECT_EQ (UserPresets::loaded (*p), "Loaded");
}

TEST_F (UserPresetLoad, filesThatCannotBeReadChangeNothingAndRaiseNoFlag)
{
    // 50000 nested PARAM elements that are never closed, with no closing root tag.
    const auto deep = "<SWASHELS>" + juce::String::repeatedString ("<PARAM id=\"tempo\" value=\"90\">", 50000);

    writePreset ("Broken", "<SWASHELS text=\"x\"><PARAM id=\"tempo\" value=\"90\"/>");
    writePreset ("Empty", "");
    writePreset ("Deep", deep);
    writePreset ("Doctype", "<!DOCTYPE x [<!ENTITY big \"90\">]><SWASHELS text=\"&big;\"/>");
    writePreset ("Repeated", "<SWASHELS text=\"x\"><PARAM id=\"stopOnRelease\" value=\"1.0\" id=\"tempo\" value=\"90.0\"/></SWASHELS>");
    writePreset ("RepeatedValue", "<SWASHELS text=\"x\"><PARAM id=\"tempo\" value=\"60.0\" value=\"90.0\"/></SWASHELS>");
    ASSERT_TRUE (inFolder ("Folder.clattermerepreset").createDirectory());
    // Opening a FIFO for reading waits for a writer unless the reader asks not to, so a loader
    // that waited would hang this test here.
    makeFifo ("Pipe.clattermerepreset");
    // /dev/zero never ends, so a loader that read the link's target to the end would never finish.
    makeLink ("Zero.clattermerepreset", juce::File ("/dev/zero"));

    p->setText ("unchanged");
    setPlain (*p, "tempo", 150.0f);
    p->setStateProperty ("userPreset", "Earlier");

    // The list also covers a name with no file, and names made of nothing, spaces, or only
    // characters no file name can hold.
    for (auto* name : { "Missing", "Broken", "Empty", "Deep", "Doctype", "Repeated", "RepeatedValue", "Folder", "Pipe", "Zero",
                       "", "   ", "/:*" })
    {
        // Flags are lowered before every name, so each name is judged only by its own load.
        clearFlags();
        const Snapshot before (*p);
        UserPresets::load (name, *p);

        EXPECT_TRUE (Snapshot (*p) == before) << name;
        EXPECT_FALSE (p->stateLoading.load()) << name;
        EXPECT_FALSE (p->stateLoaded.load()) << name;
    }
}

TEST_F (UserPresetLoad, foreignXmlLoadsAsFarAsItGoes)
{
    moveEveryParameter (*p, 0.95f);
    setPlain (*p, "output", 2.0f);
    p->setText ("mine");

    // This is well-formed XML, but not a preset. The body carries id="tempo" without a value, and
    // element names are not checked, so tempo takes its default like the others.
    writePreset ("Foreign", "<html><body id=\"tempo\">text</body><p/></html>");
    clearFlags();
    UserPresets::load ("Foreign", *p);

    for (auto* parameter : rangedParameters (*p))
        if (parameter->paramID != "output")
            EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->paramID;

    EXPECT_FLOAT_EQ (plain ("output"), 2.0f);
    // The root has no text attribute, so the text stays. The load still counts: the name is
    // recorded and both flags are raised.
    EXPECT_EQ (p->getText(), "mine");
    EXPECT_EQ (UserPresets::loaded (*p), "Foreign");
    EXPECT_TRUE (p->stateLoading.load());
    EXPECT_TRUE (p->stateLoaded.load());
}

TEST_F (UserPresetLoad, onlyChangedParametersAreSetEachInsideOneGesture)
{
    setPlain (*p, "tempo", 100.0f);
    setPlain (*p, "drive", 40.0f);
    ASSERT_TRUE (UserPresets::save ("Here", *p));

    HostLog log;
    p->addListener (&log);

    UserPresets::load ("Here", *p);
    // Loading the state just saved changes no parameter, so the host hears nothing.
    EXPECT_TRUE (log.events.empty());

    setPlain (*p, "tempo", 130.0f);
    setPlain (*p, "echo", 10.0f);
    setPlain (*p, "output", -3.0f);
    // The setPlain calls above reach the listener too. Clearing here leaves only the events of the
    // load.
    log.events.clear();

    UserPresets::load ("Here", *p);
    // The listener is removed before log leaves scope, while p lives on in the fixture.
    p->removeListener (&log);

    const auto indexOf = [this] (const char* id) { return p->state.getParameter (id)->getParameterIndex(); };
    // Each parameter the load moves back gets its own run of three events, tempo's run before
    // echo's. Output changed too, but it gets none, because a load never touches it.
    const std::vector<std::pair<int, char>> expected {
        { indexOf ("tempo"), 'b' }, { indexOf ("tempo"), 'c' }, { indexOf ("tempo"), 'e' },
        { indexOf ("echo"), 'b' },  { indexOf ("echo"), 'c' },  { indexOf ("echo"), 'e' },
    };
    EXPECT_EQ (log.events, expected);
    EXPECT_FLOAT_EQ (plain ("tempo"), 100.0f);
    EXPECT_FLOAT_EQ (plain ("output"), -3.0f);
}

TEST_F (UserPresetLoad, loadedIsTheNamePassedToLoad)
{
    EXPECT_EQ (UserPresets::loaded (*p), "");

    writePreset ("Spaced", presetXml ("", ""));
    // The padded name reaches the file saved as "Spaced", yet loaded keeps the padding exactly as
    // passed.
    UserPresets::load ("  Spaced  ", *p);
    EXPECT_EQ (UserPresets::loaded (*p), "  Spaced  ");

    UserPresets::load ("Spaced", *p);
    EXPECT_EQ (UserPresets::loaded (*p), "Spaced");

    // Another case is another file, which does not exist here.
    UserPresets::load ("spaced", *p);
    // A load that finds no file leaves the recorded name as it was.
    EXPECT_EQ (UserPresets::loaded (*p), "Spaced");

    // A program change clears it.
    p->setCurrentProgram (2);
    EXPECT_EQ (UserPresets::loaded (*p), "");
}

TEST_F (UserPresetLoad, namesThatLookLikePathsAreSavedListedAndLoadedInsideTheFolder)
{
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // This listing is taken before saving, so the check below shows that path-like names put
    // nothing into the working directory.
    const auto cwdBefore = everythingBelow (cwd);

    const juce::String names[] = { "~", "~root", "~/escape", "../../outside", "..", ".hidden",
                                   juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xce\xa9 \xe9\x9f\xb3"),
                                   juce::String::repeatedString ("long", 60) };

    for (const auto& name : names)
    {
        // Pointer subtraction gives the name's index, so each file holds its own tempo: 61 for
        // "~", 62 for "~root", and so on up to 68.
        setPlain (*p, "tempo", 61.0f + (float) (&name - names));
        ASSERT_TRUE (UserPresets::save (name, *p)) << name;
    }

    // Nothing outside the folder: the scratch home holds only the folder path.
    for (const auto& path : everythingBelow (home))
        EXPECT_TRUE (path.startsWith (".config")) << path;

    EXPECT_EQ (everythingBelow (cwd), cwdBefore);
    // One file per name means no two names collapsed onto the same file.
    EXPECT_EQ (UserPresets::folder().getNumberOfChildFiles (juce::File::findFiles), (int) std::size (names));

    const auto listed = UserPresets::names();
    ASSERT_EQ (listed.size(), (int) std::size (names));

    for (const auto& name : names)
    {
        // Loading uses the stem of the file each name became, and loaded must then report that
        // stem, not the original name.
        const auto stem = UserPresets::fileFor (name).getFileNameWithoutExtension();
        EXPECT_TRUE (listed.contains (stem)) << name;

        setPlain (*p, "tempo", 180.0f);
        UserPresets::load (stem, *p);
        EXPECT_FLOAT_EQ (plain ("tempo"), 61.0f + (float) (&name - names)) << name;
        EXPECT_EQ (UserPresets::loaded (*p), stem);
    }
}

TEST_F (UserPresetLoad, namesWithoutALegalFileNameCannotBeSaved)
{
    // Each of these names is empty, spaces only, or made only of characters no file name can hold.
    for (auto* name : { "", "   ", "/:*?", "\"#@,;:<>*^|?\\/" })
        EXPECT_FALSE (UserPresets::save (name, *p)) << name;

    // A failed save creates no folders at all, not even the parent of the preset folder.
    EXPECT_FALSE (home.getChildFile (".config").exists());
    EXPECT_TRUE (UserPresets::names().isEmpty());
}

TEST_F (UserPresetLoad, savingAgainReplacesTheFileAndLeavesNothingElse)
{
    setPlain (*p, "tempo", 100.0f);
    ASSERT_TRUE (UserPresets::save ("Again", *p));
    setPlain (*p, "tempo", 130.0f);
    // The padded name maps onto the same file, which is replaced: one file remains and it holds
    // 130.
    ASSERT_TRUE (UserPresets::save ("  Again ", *p));

    // The listing covers everything below the preset folder, so no backup or temporary file may
    // remain beside the preset.
    EXPECT_EQ (everythingBelow (UserPresets::folder()), juce::StringArray ("Again.clattermerepreset"));

    setPlain (*p, "tempo", 60.0f);
    UserPresets::load ("Again", *p);
    EXPECT_FLOAT_EQ (plain ("tempo"), 130.0f);

    // A folder in the way of the file is not replaced.
    ASSERT_TRUE (inFolder ("Blocked.clattermerepreset").getChildFile ("inside").create());
    EXPECT_FALSE (UserPresets::save ("Blocked", *p));
    EXPECT_TRUE (inFolder ("Blocked.clattermerepreset").isDirectory());
}

TEST_F (UserPresetLoad, targetInReadsTheFirstChildWithTheIdOrGivesTheDefault)
{
    auto* tempo = dynamic_cast<juce::RangedAudioParameter*> (p->state.getParameter ("tempo"));
    ASSERT_NE (tempo, nullptr);

    juce::ValueTree tree ("SWASHELS");
    // Both a root without children and an invalid tree give the parameter's normalised default.
    EXPECT_FLOAT_EQ (UserPresets::targetIn (tree, *tempo), tempo->getDefaultValue());
    EXPECT_FLOAT_EQ (UserPresets::targetIn (juce::ValueTree(), *tempo), tempo->getDefaultValue());

    juce::ValueTree first ("PARAM");
    first.setProperty ("id", "tempo", nullptr).setProperty ("value", 90.0, nullptr);
    juce::ValueTree second ("PARAM");
    second.setProperty ("id", "tempo", nullptr).setProperty ("value", 150, nullptr);
    tree.appendChild (first, nullptr);
    tree.appendChild (second, nullptr);
    // The first child with the id wins: its 90.0 is used and the second child's 150 is never
    // reached.
    EXPECT_FLOAT_EQ (UserPresets::targetIn (tree, *tempo), tempo->convertTo0to1 (90.0f));

    first.setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    // A NaN in the first matching child gives the default, not the second child's 150.
    EXPECT_FLOAT_EQ (UserPresets::targetIn (tree, *tempo), tempo->getDefaultValue());

    first.removeProperty ("value", nullptr);
    // With no value at all, the first child still decides, and the result is the default.
    EXPECT_FLOAT_EQ (UserPresets::targetIn (tree, *tempo), tempo->getDefaultValue());
}

// Factory presets: the settings grammar, the built entries and a lint of the whole table.

#include "ParamsTestProcessor.h"

#include "core/FactoryPresets.h"
#include "core/SwashelsPresets.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{

using Values = std::map<juce::String, float>;

// Reads the settings text into Controls, then collects the id/value pairs from
// SwashelsPresets::values into a map. The map makes comparisons ignore order, and emplace keeps
// the first value if an id came back twice.
Values valuesOf (const char* settings)
{
    Swashels::Controls controls;
    controls.read (settings);
    Values result;
    for (const auto& [id, v] : SwashelsPresets::values (controls))
        result.emplace (id, v);
    return result;
}

// The 29 parameter ids in the order that make() stores each preset's values. The test of built
// entries checks each position against this list, so it must change in step with the stored order.
const char* const storedOrder[29] = {
    "order", "tempo", "step", "length", "spread", "xor", "rotate", "drift", "voice", "padSound",
    "pad", "scale", "range", "decay", "bits", "drive", "tone", "width", "space", "size",
    "shimmer", "echo", "robot", "robotSays", "robotTiming", "robotLevel", "eqLow", "eqMud", "eqAir",
};

TEST (PresetSettings, emptyTextGivesTheRecordDefaults)
{
    // The value each id takes when the settings text names nothing. All 29 ids are listed because
    // map equality also fails on an extra or a missing id.
    const Values expected {
        { "order", 0 },   { "tempo", 120 }, { "step", 2 },       { "length", 3 },    { "spread", 0 },
        { "xor", 0 },     { "rotate", 0 },  { "drift", 0 },      { "voice", 0 },     { "padSound", 0 },
        { "pad", 0 },     { "scale", 0 },   { "range", 1 },      { "decay", 50 },    { "bits", 16 },
        { "drive", 0 },   { "tone", 80 },   { "width", 70 },     { "space", 0 },     { "size", 60 },
        { "shimmer", 0 }, { "echo", 30 },   { "robot", 0 },      { "robotSays", 0 }, { "robotTiming", 0 },
        { "robotLevel", 80 }, { "eqLow", 0 }, { "eqMud", 0 },    { "eqAir", 0 },
    };
    EXPECT_EQ (valuesOf (""), expected);
}

TEST (PresetSettings, itemsReadByTheGrammar)
{
    // Each case gives a settings text, the parameter id it should reach and the plain value
    // expected. Some keys in the text differ from the id they set: len sets length, rot sets
    // rotate, rate sets step, talk sets robotTiming, says sets robotSays, padTone sets padSound,
    // and low, mud and air set the three eq ids.
    const struct { const char* settings; const char* id; float expected; } cases[] = {
        // scale: exact name first, then the first name that begins with the text
        { "scale=Machine", "scale", 4 },
        { "scale=Minor", "scale", 2 },
        { "scale=Maj", "scale", 1 },
        { "scale=", "scale", 0 },
        { "scale=Lydian", "scale", 0 },
        { "scale=Machine (5ths + octaves)", "scale", 4 },
        { "scale=One note", "scale", 5 },
        // step: the six preset texts, written without the space before T
        { "step=1/16T", "step", 3 },
        { "step=1/16 T", "step", 0 },
        { "step=1/4", "step", 0 },
        { "step=1/64", "step", 5 },
        { "rate=1/32", "step", 4 },
        // named choices, compared exactly
        { "talk=Sing early", "robotTiming", 2 },
        { "talk=Sing", "robotTiming", 2 },
        { "talk=Arp", "robotTiming", 3 },
        { "talk=Natural", "robotTiming", 1 },
        { "talk=natural", "robotTiming", 0 },
        { "order=text", "order", 0 },
        { "order=Text", "order", 1 },
        { "voice=MetalBass", "voice", 10 },
        { "voice=Piano", "voice", 5 },
        { "voice=Felt piano", "voice", 0 },
        { "voice=Warm=x", "voice", 0 },
        { "padTone=Warm", "padSound", 1 },
        { "padTone=warm", "padSound", 0 },
        { "robot=Little Kevin", "robot", 5 },
        { "robot=Big Norman", "robot", 6 },
        { "robot=Kevin", "robot", 0 },
        { "says=Babble", "robotSays", 2 },
        { "says=Letters", "robotSays", 1 },
        { "says=Spelled", "robotSays", 0 },
        // numbers: leading number, rest ignored; whole numbers truncate
        { "tempo=1.5x", "tempo", 1.5f },
        { "tempo= 97", "tempo", 97 },
        { "tempo=fast", "tempo", 0 },
        { "len=7.9", "length", 7 },
        { "len=7.9;len=2", "length", 2 },
        { "length=5", "length", 5 },
        { "range=-1.5", "range", -1 },
        { "rot=3", "rotate", 3 },
        { "rotate=6", "rotate", 6 },
        { "xor=255", "xor", 255 },
        { "low=-3.5", "eqLow", -3.5f },
        { "mud=2.5", "eqMud", 2.5f },
        { "air=-1", "eqAir", -1 },
        { "robotLevel=55", "robotLevel", 55 },
        // forgiven: keys with blanks, unknown keys, items without "=", empty items
        { "tempo =90", "tempo", 120 },
        { "tempo=90;;;", "tempo", 90 },
        { ";tempo90;tempo=91", "tempo", 91 },
        { "Tempo=90", "tempo", 120 },
        { "bogus=1;tempo=88", "tempo", 88 },
    };
    // The cases run one by one, each from a fresh Controls, so no case leaks into the next.
    for (const auto& c : cases)
    {
        const auto values = valuesOf (c.settings);
        // count on a map is only 0 or 1, so this checks that the id is present. ASSERT stops the
        // test before at() could throw on a missing id.
        ASSERT_EQ (values.count (c.id), 1u) << c.id;
        // The message prints the settings text. A failure such as "len=7.9;len=2" then shows at
        // once that the later item should have won and given 2 rather than 7.
        EXPECT_FLOAT_EQ (values.at (c.id), c.expected) << "'" << c.settings << "' -> " << c.id;
    }
}

// Some fields are parsed by read but not turned into parameter values. They are checked on the
// Controls members directly.
TEST (PresetSettings, fieldsKeptButNotCarriedStillParse)
{
    // Untouched fields keep key 0, stop false, keyLock false and lilt 25. The stop cases show a
    // threshold: 0.5 leaves stop false, while 0.51 sets it. The keyLock case shows that the
    // intonation key sets lilt, here to 60.
    const struct { const char* settings; int key; bool stop; bool keyLock; double lilt; } cases[] = {
        { "key=F#", 6, false, false, 25 },
        { "key=F#;key=Gb", 6, false, false, 25 },
        { "key=Bb", 10, false, false, 25 },
        { "key=c", 0, false, false, 25 },
        { "stop=0.5", 0, false, false, 25 },
        { "stop=0.51", 0, true, false, 25 },
        { "keyLock=1;intonation=60", 0, false, true, 60 },
        { "lilt=10", 0, false, false, 10 },
    };
    for (const auto& c : cases)
    {
        Swashels::Controls controls;
        controls.read (c.settings);
        EXPECT_EQ (controls.key, c.key) << c.settings;
        EXPECT_EQ (controls.stop, c.stop) << c.settings;
        EXPECT_EQ (controls.keyLock, c.keyLock) << c.settings;
        EXPECT_DOUBLE_EQ (controls.lilt, c.lilt) << c.settings;
    }

    Swashels::Controls controls;
    // Text fields are kept as the literal text after "=", and negative numbers parse for letters,
    // numbers and symbols.
    controls.read ("timing=Lock;keyMode=Dorian;lead=Off;human=40;letters=-3;numbers=-6;symbols=-9");
    EXPECT_EQ (controls.timing, "Lock");
    EXPECT_EQ (controls.keyMode, "Dorian");
    EXPECT_EQ (controls.lead, "Off");
    EXPECT_DOUBLE_EQ (controls.human, 40);
    EXPECT_DOUBLE_EQ (controls.letters, -3);
    EXPECT_DOUBLE_EQ (controls.numbers, -6);
    EXPECT_DOUBLE_EQ (controls.symbols, -9);
}

// The fixture shares one built table across every test, so make() runs once however many tests use
// it.
struct FactoryPresets : ::testing::Test
{
    static const std::vector<SwashelsPresets::Entry>& entries()
    {
        // A function-local static is built on first use and then lives for the rest of the
        // program. Its initialisation is thread-safe.
        static const auto made = SwashelsPresets::make();
        return made;
    }

    // A linear search by exact name. The first match wins, which the distinct-name check below
    // makes the only match.
    static const SwashelsPresets::Entry& named (const juce::String& name)
    {
        for (const auto& e : entries())
            if (e.preset.name == name)
                return e;
        // Throwing rather than returning a dangling reference lets gtest report the missing name
        // as a failure of that test.
        throw std::runtime_error ("no preset " + name.toStdString());
    }
};

TEST_F (FactoryPresets, makeGivesOneEntryPerRowWithTwentyNineValuesInOrder)
{
    const auto& all = entries();
    // 161 entries, one for each row of Swashels::factoryPresets(). The table lint below checks the
    // same count on the raw table.
    ASSERT_EQ (all.size(), 161u);
    EXPECT_EQ (all.front().preset.name, "Ship Computer");
    EXPECT_EQ (all.front().preset.category, "Sound Design: Computers");
    EXPECT_EQ (all.back().preset.name, "System Failure");
    EXPECT_EQ (all.back().preset.category, "Showcase");

    for (const auto& e : all)
    {
        // ASSERT ends the test at the first short entry, so the index loop never reads past the
        // end of values.
        ASSERT_EQ (e.preset.values.size(), 29u) << e.preset.name;
        for (size_t i = 0; i < 29; ++i)
            EXPECT_EQ (e.preset.values[i].first, storedOrder[i]) << e.preset.name;
    }
}

TEST_F (FactoryPresets, workedExamplesGiveTheirValues)
{
    // Collects into a map, so an entry that holds the right values in the wrong order still passes
    // here. The order is checked by the test above.
    const auto check = [] (const juce::String& name, const Values& expected) {
        Values got;
        for (const auto& [id, v] : named (name).preset.values)
            got.emplace (id, v);
        EXPECT_EQ (got, expected) << name;
    };

    // Against the defaults, this row changes step to 4 (as "rate=1/32" reads), length to 7, spread
    // to 20, scale to 4 (the Machine scale), decay to 35, width to 60 and echo to 20.
    check ("Ship Computer", {
        { "order", 0 },   { "tempo", 120 }, { "step", 4 },      { "length", 7 },    { "spread", 20 },
        { "xor", 0 },     { "rotate", 0 },  { "drift", 0 },     { "voice", 0 },     { "padSound", 0 },
        { "pad", 0 },     { "scale", 4 },   { "range", 1 },     { "decay", 35 },    { "bits", 16 },
        { "drive", 0 },   { "tone", 80 },   { "width", 60 },    { "space", 0 },     { "size", 60 },
        { "shimmer", 0 }, { "echo", 20 },   { "robot", 0 },     { "robotSays", 0 }, { "robotTiming", 0 },
        { "robotLevel", 80 }, { "eqLow", 0 }, { "eqMud", 0 },   { "eqAir", 0 },
    });
    // This row sets order 1 (Text), padSound 1 (Warm), pad 15, scale 5 (One note), range 0,
    // robotTiming 1 (Natural) and a fractional eqMud of 1.5, which shows eq values are not
    // truncated.
    check ("Doris On The Line", {
        { "order", 1 },   { "tempo", 100 }, { "step", 0 },      { "length", 7 },    { "spread", 20 },
        { "xor", 0 },     { "rotate", 0 },  { "drift", 0 },     { "voice", 0 },     { "padSound", 1 },
        { "pad", 15 },    { "scale", 5 },   { "range", 0 },     { "decay", 40 },    { "bits", 16 },
        { "drive", 0 },   { "tone", 80 },   { "width", 30 },    { "space", 30 },    { "size", 55 },
        { "shimmer", 0 }, { "echo", 20 },   { "robot", 1 },     { "robotSays", 0 }, { "robotTiming", 1 },
        { "robotLevel", 80 }, { "eqLow", 0 }, { "eqMud", 1.5f }, { "eqAir", 1 },
    });
}

TEST_F (FactoryPresets, printedRowsKeepTheirTexts)
{
    // Program numbers count from 1, so program 141 is entry index 140. Texts are compared whole,
    // trailing blanks included.
    const struct { int program; const char* name; const char* text; } cases[] = {
        { 1, "Ship Computer", "SYSTEM READY. ALL DECKS NOMINAL. COURSE LOCKED 0451.7" },
        { 3, "Cathedral Computer", "SYSTEM READY. ALL DECKS NOMINAL." },
        { 73, "Warm Lead", "P   " },
        { 107, "Pocket Melody", "the river remembers every stone it has passed over" },
        { 141, "Doris On The Line", "Hello caller. Please hold. Your call is important to us. " },
        { 159, "Countdown", "TEN NINE EIGHT SEVEN SIX FIVE FOUR THREE TWO ONE" },
        { 160, "Morse SOS", "SS SS SS   OOOOOO OOOOOO OOOOOO   SS SS SS      " },
    };
    for (const auto& c : cases)
    {
        // The cast to size_t is safe only because every program number here is at least 1.
        const auto& e = entries()[static_cast<size_t> (c.program - 1)];
        EXPECT_EQ (e.preset.name, c.name);
        EXPECT_EQ (e.text, c.text) << c.name;
    }
    // The same two texts are found by name rather than position. This pins their trailing blanks
    // even if rows move.
    EXPECT_TRUE (named ("Warm Lead").text.endsWith ("P   "));
    EXPECT_TRUE (named ("Morse SOS").text.endsWith ("SS      "));
}

TEST_F (FactoryPresets, textsDecodeAsUtf8)
{
    // Checks each raw table text as UTF-8, scanning at most 1 << 20 bytes of it.
    for (const auto& row : Swashels::factoryPresets())
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (row.text, 1 << 20)) << row.name;
    // A text beyond ASCII comes through whole.
    EXPECT_TRUE (named ("Loading Bar").text.containsChar (0x2588));
}

// ---- Lint of the whole table

std::vector<std::pair<juce::String, juce::String>> itemsOf (const char* settings)
{
    // A separate reader for the lint, independent of Controls::read. It splits on ';' with no
    // quote characters and drops every item without "=", so an empty item drops out. The key runs
    // up to the first "=" and the value is all the rest, so "voice=Warm=x" gives key "voice" and
    // value "Warm=x".
    std::vector<std::pair<juce::String, juce::String>> items;
    for (const auto& item : juce::StringArray::fromTokens (settings, ";", ""))
        if (item.contains ("="))
            items.emplace_back (item.upToFirstOccurrenceOf ("=", false, false),
                                item.fromFirstOccurrenceOf ("=", false, false));
    return items;
}

// Returns the first value given for the key. A key written with an empty value and a key that is
// absent both give the empty string.
juce::String valueOf (const char* settings, const juce::String& key)
{
    for (const auto& [k, v] : itemsOf (settings))
        if (k == key)
            return v;
    return {};
}

TEST_F (FactoryPresets, tableHasItsCategoriesCountsAndOrder)
{
    // The counts add up to 161: 67 Sound Design rows, 72 Music rows, 12 Robot Voices rows and 10
    // Showcase rows.
    const std::pair<const char*, int> groups[] = {
        { "Sound Design: Computers", 14 },         { "Sound Design: UI & Interfaces", 8 },
        { "Sound Design: Beeps & Signals", 12 },   { "Sound Design: Alien & Creature", 6 },
        { "Sound Design: Machines & Weapons", 8 }, { "Sound Design: Steam & Clockwork", 6 },
        { "Sound Design: Alarms & Glitch", 13 },   { "Music: Leads", 18 },
        { "Music: Glass & Bells", 8 },             { "Music: Plucks & Keys", 13 },
        { "Music: Arps & Riffs", 10 },             { "Music: Bass & Drive", 16 },
        { "Music: Beds & Lullabies", 7 },          { "Robot Voices", 12 },
        { "Showcase", 10 },
    };
    const auto& table = Swashels::factoryPresets();
    ASSERT_EQ (table.size(), 161u);

    // One running row index walks the groups in turn. Each category must fill one unbroken block
    // in this order, not merely appear the stated number of times.
    size_t row = 0;
    for (const auto& [category, count] : groups)
        for (int i = 0; i < count; ++i, ++row)
            EXPECT_STREQ (table[row].category, category) << table[row].name;

    // Names must be unique. Category and name bytes must stay below 128, while texts may be UTF-8.
    std::set<std::string> names;
    for (const auto& r : table)
    {
        EXPECT_TRUE (names.insert (r.name).second) << "duplicate " << r.name;
        for (const char* s : { r.category, r.name })
            for (; *s != 0; ++s)
                EXPECT_LT (static_cast<unsigned char> (*s), 128u) << r.name;
    }

    // These landmarks pin the group edges. Rows 14 and 15 end and start the first two groups, 67
    // and 68 separate Sound Design from Music, 139 and 140 start Robot Voices, and 151 and 152
    // start Showcase.
    const struct { int program; const char* name; } landmarks[] = {
        { 1, "Ship Computer" },   { 14, "Cockpit Readout" }, { 15, "Menu Blips" },    { 67, "Data Corruption" },
        { 68, "Hum Lead" },       { 73, "Warm Lead" },       { 107, "Pocket Melody" }, { 139, "Warm Terminal" },
        { 140, "Mayday Bazza" },  { 151, "Ground Control" }, { 152, "Game Dialogue" }, { 161, "System Failure" },
    };
    for (const auto& l : landmarks)
        EXPECT_STREQ (table[static_cast<size_t> (l.program - 1)].name, l.name);
}

TEST_F (FactoryPresets, tableHoldsItsStatedAggregates)
{
    // "Typed" means the row's order setting is "Text". "Voiced" means a Music row names a voice
    // other than Digital.
    int soundDesign = 0, soundDesignTyped = 0, music = 0, musicTyped = 0, musicVoiced = 0;
    int robotRows = 0, showcaseRobots = 0, trailingSpaces = 0;
    std::set<juce::String> robots;

    for (const auto& r : Swashels::factoryPresets())
    {
        const juce::String category (r.category);
        const bool typed = valueOf (r.settings, "order") == "Text";
        const auto voice = valueOf (r.settings, "voice");
        const auto robot = valueOf (r.settings, "robot");

        if (category.startsWith ("Sound Design"))
        {
            ++soundDesign;
            soundDesignTyped += typed ? 1 : 0;
        }
        if (category.startsWith ("Music"))
        {
            ++music;
            musicTyped += typed ? 1 : 0;
            musicVoiced += (voice.isNotEmpty() && voice != "Digital") ? 1 : 0;
        }
        // Every Robot Voices and Showcase row must be typed.
        if (category == "Robot Voices" || category == "Showcase")
            EXPECT_TRUE (typed) << r.name;

        // A row with a robot must sit in Robot Voices or Showcase, must not name "Off", and must
        // give both says and talk. A row without one must give neither. Since robotRows must reach
        // 12, every Robot Voices row has a robot.
        if (robot.isNotEmpty())
        {
            EXPECT_TRUE (category == "Robot Voices" || category == "Showcase") << r.name;
            EXPECT_NE (robot, "Off") << r.name;
            EXPECT_TRUE (valueOf (r.settings, "says").isNotEmpty()) << r.name;
            EXPECT_TRUE (valueOf (r.settings, "talk").isNotEmpty()) << r.name;
            robots.insert (robot);
            robotRows += category == "Robot Voices" ? 1 : 0;
            showcaseRobots += category == "Showcase" ? 1 : 0;
        }
        else
        {
            EXPECT_NE (category, "Robot Voices") << r.name;
            EXPECT_TRUE (valueOf (r.settings, "says").isEmpty() && valueOf (r.settings, "talk").isEmpty()) << r.name;
        }

        // Copied to std::string so back() reads the last byte. An empty text is skipped rather
        // than read.
        const std::string text (r.text);
        trailingSpaces += (! text.empty() && text.back() == ' ') ? 1 : 0;
    }

    EXPECT_EQ (soundDesign, 67);
    EXPECT_EQ (soundDesignTyped, 33);
    EXPECT_EQ (music, 72);
    EXPECT_EQ (musicTyped, 54);
    EXPECT_EQ (musicVoiced, 62);
    EXPECT_EQ (robotRows, 12);
    EXPECT_EQ (showcaseRobots, 4);
    // The set holds the distinct robot names used, so six names across the 16 robot rows shows
    // names repeat.
    EXPECT_EQ (robots, (std::set<juce::String> { "Doris", "Bazza", "Clive", "Reginald", "Little Kevin", "Big Norman" }));
    EXPECT_EQ (trailingSpaces, 28);
}

TEST_F (FactoryPresets, settingsUseOnlyKnownKeysStepsVoicesAndNames)
{
    // These are the short keys written in the table, such as len, rot, mud and air, not parameter
    // ids.
    const juce::StringArray keys { "tempo", "step", "len", "spread", "xor", "rot", "drift", "scale", "range",
                                   "decay", "bits", "tone", "width", "echo", "air", "order", "voice", "space",
                                   "size", "shimmer", "pad", "mud", "drive", "padTone", "robot", "says", "talk" };
    const juce::StringArray required { "tempo", "step", "len", "scale", "range", "decay", "tone", "width", "echo" };
    const juce::StringArray steps { "1/8", "1/8T", "1/16", "1/16T", "1/32", "1/64" };
    const juce::StringArray voices { "Digital", "Glass", "Pluck", "Warm", "Soft", "Piano",
                                     "MusicBox", "Harp", "Hum", "SawBass", "MetalBass" };
    // Each list is indexed in step with choiceKeys below, so the two arrays must keep the same
    // order.
    const juce::StringArray choiceTexts[] = {
        { "Text", "Ripple" },                                    // order
        { "Warm", "Text" },                                      // padTone
        { "Doris", "Bazza", "Clive", "Reginald", "Little Kevin", "Big Norman" },
        { "Words", "Letters", "Babble" },
        { "On the beat", "Natural", "Sing", "Arp", "Sing early" },
    };
    const char* const choiceKeys[] = { "order", "padTone", "robot", "says", "talk" };

    for (const auto& r : Swashels::factoryPresets())
    {
        juce::StringArray seen;
        for (const auto& [key, value] : itemsOf (r.settings))
        {
            EXPECT_TRUE (keys.contains (key)) << r.name << ": " << key;
            // A key given twice in one row fails, even though the grammar would let the later item
            // win.
            EXPECT_FALSE (seen.contains (key)) << r.name << ": twice " << key;
            seen.add (key);

            // The table may write the short "Machine", which the grammar reads by prefix, or any
            // full scale name.
            if (key == "step")
                EXPECT_TRUE (steps.contains (value)) << r.name << ": " << value;
            else if (key == "voice")
                EXPECT_TRUE (voices.contains (value)) << r.name << ": " << value;
            else if (key == "scale")
                EXPECT_TRUE (Params::scaleNames().contains (value)
                             || value == "Machine")
                    << r.name << ": " << value;
            else
            {
                bool isChoice = false;
                for (size_t i = 0; i < std::size (choiceKeys); ++i)
                    if (key == choiceKeys[i])
                    {
                        isChoice = true;
                        EXPECT_TRUE (choiceTexts[i].contains (value)) << r.name << ": " << key << "=" << value;
                    }
                // Any other value must use only digits, '-' and '.', with at least one digit, so
                // "-" or "." alone fails.
                if (! isChoice)
                    EXPECT_TRUE (value.containsOnly ("-0123456789.") && value.containsAnyOf ("0123456789"))
                        << r.name << ": " << key << "=" << value;
            }
        }
        // The required keys must appear in every row, whatever the defaults would give.
        for (const auto& key : required)
            EXPECT_TRUE (seen.contains (key)) << r.name << " lacks " << key;
    }
}

TEST_F (FactoryPresets, everyValueLiesWithinItsParameter)
{
    // Sets up JUCE for the duration of the test, so the test processor's parameter state can be
    // built.
    juce::ScopedJuceInitialiser_GUI gui;
    ParamsTestProcessor processor;

    for (const auto& e : entries())
        for (const auto& [id, plain] : e.preset.values)
        {
            auto* p = processor.state.getParameter (id);
            // Every stored id must exist as a parameter. ASSERT stops the test before a null
            // pointer is used.
            ASSERT_NE (p, nullptr) << id;
            const auto& range = p->getNormalisableRange();
            EXPECT_GE (plain, range.start) << e.preset.name << ": " << id;
            EXPECT_LE (plain, range.end) << e.preset.name << ": " << id;
            // on the parameter's own grid, so loading lands exactly on the value
            EXPECT_NEAR (p->convertFrom0to1 (p->convertTo0to1 (plain)), plain, 1e-4) << e.preset.name << ": " << id;
        }
}

TEST_F (FactoryPresets, presetsAreDistinct)
{
    // A preset counts as a repeat only if both its 29 values and its text match another. Floats
    // are compared exactly through the vector's ordering.
    std::set<std::pair<std::vector<float>, juce::String>> seen;
    for (const auto& e : entries())
    {
        std::vector<float> v;
        for (const auto& pair : e.preset.values)
            v.push_back (pair.second);
        EXPECT_TRUE (seen.insert ({ v, e.text }).second) << e.preset.name << " repeats another preset";
    }
}

} // namespace

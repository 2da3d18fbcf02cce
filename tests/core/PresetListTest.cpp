// The preset list: loading with host gestures, the skip rule, the current preset, the edited state and the menu.

#include "HostLog.h"
#include "ParamsTestProcessor.h"

#include "core/PresetList.h"
#include "core/PresetMenu.h"
#include "core/SwashelsPresets.h"

#include <gtest/gtest.h>

namespace
{

// The parameters the fixture tells the list to leave alone. Their values are expected to survive
// every load and never to count as an edit.
const char* const performanceIds[] = { "timing", "followTempo", "stopOnRelease", "hold", "readOn", "modWheel",
                                       "chord", "velocity", "output", "keyLock", "keyRoot", "keyMode",
                                       "autoVibrato", "mixLetters", "mixNumbers", "mixSymbols" };

// Moves only the Preset out of each factory entry, to feed PresetList.
std::vector<qel::Preset> factoryPresets()
{
    std::vector<qel::Preset> presets;
    for (auto& e : SwashelsPresets::make())
        presets.push_back (std::move (e.preset));
    return presets;
}

struct PresetListTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    ParamsTestProcessor processor;
    // Declared after processor, so processor.state exists when the list is built from it.
    qel::PresetList list { processor.state, factoryPresets() };
    HostLog host;

    PresetListTest()
    {
        for (auto* id : performanceIds)
            list.ignored.add (id);
        // The host log listens from construction, so every test can read the begin, change and end
        // events that loads produce. It is removed in the destructor body while the processor
        // still exists.
        processor.addListener (&host);
    }
    ~PresetListTest() override { processor.removeListener (&host); }

    float plain (const char* id) { return *processor.state.getRawParameterValue (id); }
    void setPlain (const char* id, float value)
    {
        auto& p = processor.param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }
    juce::var property (const char* name) { return processor.state.state.getProperty (name); }
    // Returns the index a load takes: one more than the vector position, since index 0 is the
    // Default entry. Returns -1 when no preset has the name.
    int indexOfPreset (const juce::String& name)
    {
        for (int i = 0; i < list.getNumPresets(); ++i)
            if (list.getPresets()[(size_t) i].name == name)
                return i + 1;
        return -1;
    }
};

TEST_F (PresetListTest, loadSetsEveryHandledParameterAndNamesThePreset)
{
    const int doris = indexOfPreset ("Doris On The Line");
    // This pins the factory order: Doris sits at 141.
    ASSERT_EQ (doris, 141);
    list.load (doris);

    const std::pair<const char*, float> expected[] = {
        { "order", 1 },  { "tempo", 100 }, { "step", 0 },       { "length", 7 },      { "robot", 1 },
        { "robotTiming", 1 }, { "padSound", 1 }, { "pad", 15 }, { "scale", 5 },       { "eqMud", 1.5f },
        { "eqAir", 1 },  { "robotLilt", 25 }, { "bits", 16 },   { "robotLevel", 80 }, { "range", 0 },
    };
    for (const auto& [id, value] : expected)
        EXPECT_NEAR (plain (id), value, 1e-4) << id;

    // A load records both its index and its name on the state tree, which getCurrent later reads.
    EXPECT_EQ (static_cast<int> (property ("preset")), 141);
    EXPECT_EQ (property ("presetName").toString(), "Doris On The Line");
    EXPECT_EQ (list.getCurrent(), 141);
    EXPECT_FALSE (list.isEdited());
}

TEST_F (PresetListTest, indicesOutsideTheListAreClamped)
{
    setPlain ("tempo", 77);
    setPlain ("robotLilt", 90);
    // -3 clamps to 0, the Default entry, which puts tempo and robotLilt back to their defaults
    // along with every other parameter.
    list.load (-3);
    EXPECT_EQ (static_cast<int> (property ("preset")), 0);
    EXPECT_EQ (property ("presetName").toString(), "Default");
    for (auto* p : processor.getParameters())
        EXPECT_FLOAT_EQ (p->getValue(), p->getDefaultValue()) << p->getName (50);

    // 1000 clamps to 161, the last of the 161 factory presets.
    list.load (1000);
    EXPECT_EQ (static_cast<int> (property ("preset")), 161);
    EXPECT_EQ (property ("presetName").toString(), "System Failure");
    EXPECT_EQ (list.getCurrent(), 161);
}

TEST_F (PresetListTest, eachChangedParameterGetsOneWholeGesture)
{
    list.load (0);
    host.events.clear();
    list.load (1); // Ship Computer: step, length, spread, scale, decay, width, echo differ from the defaults

    // Events are joined per parameter index in the order they arrived, so one whole gesture reads
    // "bce".
    std::map<int, std::string> perParameter;
    for (const auto& [index, kind] : host.events)
        perParameter[index] += kind;

    ASSERT_FALSE (perParameter.empty());
    for (const auto& [index, sequence] : perParameter)
        EXPECT_EQ (sequence, "bce") << processor.getParameters()[index]->getName (50);

    const auto changed = [&] (const char* id) {
        return perParameter.count (processor.param (id).getParameterIndex()) > 0;
    };
    for (auto* id : { "step", "length", "spread", "scale", "decay", "width", "echo" })
        EXPECT_TRUE (changed (id)) << id;
    // Parameters where Ship Computer matches the defaults must get no events at all.
    for (auto* id : { "tempo", "tone", "bits", "order", "robotLilt" })
        EXPECT_FALSE (changed (id)) << id;
}

TEST_F (PresetListTest, loadingTheSameValuesAgainTellsTheHostNothing)
{
    list.load (73);
    host.events.clear();
    // Reloading the preset that is already loaded sends no gestures.
    list.load (73);
    EXPECT_TRUE (host.events.empty());

    // A difference within 1e-6 (normalised) is left alone too.
    auto& tempo = processor.param ("tempo");
    tempo.setValueNotifyingHost (tempo.getValue() + 5.0e-7f);
    host.events.clear();
    list.load (73);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (PresetListTest, ignoredParametersAreNeverSetNorCounted)
{
    list.load (12);
    const std::pair<const char*, float> moves[] = {
        { "output", -6 }, { "hold", 1 }, { "mixLetters", -12 }, { "velocity", 20 }, { "keyRoot", 7 },
        { "chord", 3 },   { "timing", 2 }, { "followTempo", 0 }, { "readOn", 1 },  { "autoVibrato", 0 },
    };
    for (const auto& [id, value] : moves)
        setPlain (id, value);
    // Moving only ignored parameters leaves the preset unedited.
    EXPECT_FALSE (list.isEdited());

    host.events.clear();
    list.load (40);
    // After another preset loads, the moved ignored values are still in place, and no host event
    // names an ignored parameter.
    for (const auto& [id, value] : moves)
        EXPECT_NEAR (plain (id), value, 1e-4) << id;
    for (const auto& [index, kind] : host.events)
        EXPECT_FALSE (list.isIgnored (*dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index])));

    // mixSymbols is ignored because the fixture lists it, even though it was not moved here.
    EXPECT_TRUE (list.isIgnored (processor.param ("mixSymbols")));
    EXPECT_FALSE (list.isIgnored (processor.param ("robotLilt")));
}

TEST_F (PresetListTest, ignoreTestAddsToTheIgnoredList)
{
    // ignoreTest is asked about the ID in addition to the ignored list. eqLow is now ignored
    // through the test, while output is still ignored through the list.
    list.ignoreTest = [] (const juce::String& id) { return id.startsWith ("eq"); };
    EXPECT_TRUE (list.isIgnored (processor.param ("eqLow")));
    EXPECT_TRUE (list.isIgnored (processor.param ("output")));
    EXPECT_FALSE (list.isIgnored (processor.param ("tone")));

    list.load (3);
    setPlain ("eqAir", -5);
    // eqAir now behaves like a performance parameter: moving it is no edit, and a reload leaves it
    // at -5.
    EXPECT_FALSE (list.isEdited());
    list.load (3);
    EXPECT_NEAR (plain ("eqAir"), -5, 1e-4);
}

TEST_F (PresetListTest, editedWhenAHandledParameterMovesBeyondTolerance)
{
    list.load (107);
    auto& decay = processor.param ("decay");
    decay.setValueNotifyingHost (decay.getValue() + 0.0005f); // snaps back to the same whole value
    // Edited is judged on the stored value, so a write that snaps back leaves it false.
    EXPECT_FALSE (list.isEdited());

    // A move of whole steps counts as an edit, and reloading the same preset clears it.
    setPlain ("decay", 61);
    EXPECT_TRUE (list.isEdited());
    list.load (107);
    EXPECT_FALSE (list.isEdited());

    // A value no preset carries returns to its default on every load.
    for (int i : { 0, 1, 73, 161 })
    {
        list.load (i);
        setPlain ("robotLilt", 60);
        EXPECT_TRUE (list.isEdited()) << i;
        list.load (i);
        // The Default entry at index 0 resets robotLilt to 25 as well.
        EXPECT_NEAR (plain ("robotLilt"), 25, 1e-4);
        EXPECT_FALSE (list.isEdited()) << i;
    }
}

TEST_F (PresetListTest, currentPresetComesFromIndexAndName)
{
    const auto name7 = list.getPresets()[6].name;
    // The cases run on the same tree one after another. Each case sets or removes both properties
    // first, so none depends on the case before it.
    const struct { juce::var preset; juce::var name; int expected; } cases[] = {
        { 5, name7, 7 },
        { 5, "Default", 0 },
        { 5, "No Such Preset", 5 },
        { 5, "", 5 },
        { 5, juce::var(), 5 },
        { 999, "", 161 },
        { -4, "", 0 },
        { juce::var(), juce::var(), 0 },
        { 0, "Warm Lead", 73 },
    };
    for (const auto& c : cases)
    {
        auto tree = processor.state.state;
        if (c.preset.isVoid()) tree.removeProperty ("preset", nullptr);
        else tree.setProperty ("preset", c.preset, nullptr);
        if (c.name.isVoid()) tree.removeProperty ("presetName", nullptr);
        else tree.setProperty ("presetName", c.name, nullptr);
        // A name that matches a preset wins over the stored index: 5 with name7 gives 7, 0 with
        // "Warm Lead" gives 73, and "Default" gives 0. An unknown, empty or missing name falls
        // back to the index clamped to 0..161. With neither property present, the result is 0.
        EXPECT_EQ (list.getCurrent(), c.expected) << c.preset.toString() << " / " << c.name.toString();
    }
}

// ---- Menu

std::vector<qel::Preset> presetsIn (int count, int categories)
{
    std::vector<qel::Preset> presets;
    // The category i*categories/count spreads presets evenly in order. For example, 10 presets in
    // 2 categories put P1..P5 in C0 and P6..P10 in C1.
    for (int i = 0; i < count; ++i)
        presets.push_back ({ "P" + juce::String (i + 1), "Group: C" + juce::String (i * categories / count), {} });
    return presets;
}

// One menu item flattened, keeping only whether a submenu exists, so whole menus can be compared
// as vectors.
struct Line
{
    juce::String text;
    int id;
    bool ticked, header, separator, sub;
    bool operator== (const Line& o) const
    {
        return text == o.text && id == o.id && ticked == o.ticked && header == o.header && separator == o.separator && sub == o.sub;
    }
};

std::vector<Line> linesOf (const juce::PopupMenu& menu)
{
    std::vector<Line> lines;
    // Walks one level only; submenus are read by calling this again on item.subMenu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        lines.push_back ({ item.text, item.itemID, item.isTicked, item.isSectionHeader, item.isSeparator, item.subMenu != nullptr });
    }
    return lines;
}

struct PresetMenuTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI gui;
    ParamsTestProcessor processor;
};

TEST_F (PresetMenuTest, shortListIsFlatWithSectionHeaders)
{
    qel::PresetList list (processor.state, presetsIn (10, 2));
    // Ten presets plus two headers stay flat. Headers take id 0, and item ids run one above the
    // list index, so Default has id 1 and current 4 ticks P4 with id 5.
    const std::vector<Line> expected {
        { "Default", 1, false, false, false, false },
        { "Group: C0", 0, false, true, false, false },
        { "P1", 2, false, false, false, false },   { "P2", 3, false, false, false, false },
        { "P3", 4, false, false, false, false },   { "P4", 5, true, false, false, false },
        { "P5", 6, false, false, false, false },
        { "Group: C1", 0, false, true, false, false },
        { "P6", 7, false, false, false, false },   { "P7", 8, false, false, false, false },
        { "P8", 9, false, false, false, false },   { "P9", 10, false, false, false, false },
        { "P10", 11, false, false, false, false },
    };
    EXPECT_EQ (linesOf (qel::buildPresetMenu (list, 4)), expected);
}

TEST_F (PresetMenuTest, longListHasOneSubmenuPerCategory)
{
    qel::PresetList list (processor.state, presetsIn (20, 10)); // 20 + 10 + 1 > 30
    const auto menu = qel::buildPresetMenu (list, 0);

    juce::PopupMenu::MenuItemIterator top (menu);
    ASSERT_TRUE (top.next());
    EXPECT_EQ (top.getItem().text, "Default");
    EXPECT_TRUE (top.getItem().isTicked);
    ASSERT_TRUE (top.next());
    EXPECT_TRUE (top.getItem().isSeparator);

    int subs = 0;
    while (top.next())
    {
        const auto& item = top.getItem();
        ASSERT_NE (item.subMenu, nullptr);
        EXPECT_EQ (item.text, "Group: C" + juce::String (subs));
        const auto lines = linesOf (*item.subMenu);
        ASSERT_EQ (lines.size(), 2u);
        // The k-th submenu holds its category's two presets with ids 2k+2 and 2k+3. At current 0
        // only Default is ticked.
        EXPECT_EQ (lines[0].id, subs * 2 + 2);
        EXPECT_EQ (lines[1].id, subs * 2 + 3);
        EXPECT_FALSE (lines[0].ticked || lines[1].ticked);
        ++subs;
    }
    EXPECT_EQ (subs, 10);
}

TEST_F (PresetMenuTest, factoryMenuTicksTheCurrentPresetInsideItsCategory)
{
    qel::PresetList list (processor.state, factoryPresets());
    // Warm Lead, index 73, must be the only ticked item, with id 74, inside the "Music: Leads"
    // submenu. The factory list makes 15 submenus holding all 161 presets.
    const auto menu = qel::buildPresetMenu (list, 73);

    int subs = 0, ticked = 0, items = 0;
    juce::PopupMenu::MenuItemIterator top (menu);
    top.next(); // Default
    EXPECT_FALSE (top.getItem().isTicked);
    top.next(); // separator
    while (top.next())
    {
        ++subs;
        for (const auto& line : linesOf (*top.getItem().subMenu))
        {
            ++items;
            if (line.ticked)
            {
                ++ticked;
                EXPECT_EQ (line.text, "Warm Lead");
                EXPECT_EQ (line.id, 74);
                EXPECT_EQ (top.getItem().text, "Music: Leads");
            }
        }
    }
    EXPECT_EQ (subs, 15);
    EXPECT_EQ (items, 161);
    EXPECT_EQ (ticked, 1);
}

TEST_F (PresetMenuTest, minusOneTicksNothing)
{
    for (int count : { 5, 40 })
    {
        qel::PresetList list (processor.state, presetsIn (count, count / 5));
        // Held in a std::function so the lambda can call itself on nested submenus and count ticks
        // at any depth.
        std::function<int (const juce::PopupMenu&)> tickedIn = [&] (const juce::PopupMenu& m) {
            int n = 0;
            for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
                n += (it.getItem().isTicked ? 1 : 0) + (it.getItem().subMenu ? tickedIn (*it.getItem().subMenu) : 0);
            return n;
        };
        // -1 ticks nothing in both the flat layout (5 presets) and the submenu layout (40), while
        // 0 ticks exactly the Default entry.
        EXPECT_EQ (tickedIn (qel::buildPresetMenu (list, -1)), 0) << count;
        EXPECT_EQ (tickedIn (qel::buildPresetMenu (list, 0)), 1) << count;
    }
}

TEST_F (PresetMenuTest, emptyListGivesDefaultOnly)
{
    qel::PresetList list (processor.state, {});
    const std::vector<Line> expected { { "Default", 1, true, false, false, false } };
    // With no presets the menu is Default alone, ticked, and any load clamps to 0.
    EXPECT_EQ (linesOf (qel::buildPresetMenu (list, 0)), expected);
    list.load (5);
    EXPECT_EQ (list.getCurrent(), 0);
}

} // namespace

// Parameter rows: the choice list, the choice areas and the painted forms.

#include "WidgetHarness.h"

#include "core/Params.h"
#include "editor/type/Colours.h"
#include "editor/widgets/ParamRow.h"
#include "editor/widgets/WidgetLook.h"

using namespace widgettest;
using SwashelsUI::ParamRow;
namespace colours = SwashelsUI::colours;

namespace
{
// Holds just the parts of a popup item that the tests compare.
struct MenuItem
{
    int id;
    juce::String text;
    bool ticked, enabled;
};

// Walks the menu's items in order and copies each one's id, text, tick and enabled state.
std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isTicked, item.isEnabled });
    }
    return items;
}
} // namespace

TEST (ParamRowList, SpeedListsItsChoicesInDisplayOrderWithTheCurrentTicked)
{
    Host host;
    // Ids are choice index + 1, so a plain value of 6 ticks id 7. The names come from
    // stepNames()[id − 1], in the order that stepOrder gives.
    host.setPlain ("step", 6.0f);
    ParamRow row (host.processor.state, "step", "Speed", "How fast.");
    row.order = Params::stepOrder();

    const auto items = itemsOf (row.listMenu());
    const int expectedIds[] = { 9, 8, 7, 1, 2, 3, 4, 5, 6 };
    ASSERT_EQ (items.size(), 9u);
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (items[i].id, expectedIds[i]);
        EXPECT_EQ (items[i].text, Params::stepNames()[expectedIds[i] - 1]);
        EXPECT_TRUE (items[i].enabled);
        EXPECT_EQ (items[i].ticked, expectedIds[i] == 7);
    }
}

TEST (ParamRowList, ListsInIndexOrderWithoutAnOrderAndShowsAnIndexBeyondTheListEmpty)
{
    Host host;
    // With no order set, the ids run 1..3 in index order, and the default choice 1 ("Up") is
    // ticked.
    ParamRow row (host.processor.state, "range", "Octaves", "Jumps.");
    auto items = itemsOf (row.listMenu());
    ASSERT_EQ (items.size(), 3u);
    EXPECT_EQ (items[0].text, "None");
    EXPECT_EQ (items[2].id, 3);
    EXPECT_TRUE (items[1].ticked); // default "Up"

    // Index 7 has no name in the three-item list, so its item keeps id 8 and shows empty text.
    row.order = { 2, 7 };
    items = itemsOf (row.listMenu());
    ASSERT_EQ (items.size(), 2u);
    EXPECT_EQ (items[1].id, 8);
    EXPECT_EQ (items[1].text, "");
}

TEST (ParamRowList, APickIsOneGestureADismissalNothingAndALateResultIsIgnored)
{
    Host host;
    auto row = std::make_unique<ParamRow> (host.processor.state, "voice", "Voice", "The instrument.");
    // The handler is called here as the menu would call it: 0 is a dismissal that changes nothing,
    // and 6 picks index 5 inside one gesture.
    auto handler = row->listHandler();

    handler (0);
    EXPECT_EQ (host.plain ("voice"), 0.0f);
    EXPECT_EQ (host.gestures ("voice"), 0);

    handler (6);
    EXPECT_EQ (host.plain ("voice"), 5.0f);
    EXPECT_EQ (host.gestures ("voice"), 1);

    row.reset();
    // The handler outlives the row, and calling it after the row is gone leaves the value as it
    // was.
    handler (3); // the menu answers after the row was deleted
    EXPECT_EQ (host.plain ("voice"), 5.0f);
}

TEST (ParamRowList, RowsOfOtherKindsIgnoreStepsAndLists)
{
    Host host;
    // A continuous row and a switch row have no list, so step and listPicked must change no value
    // and log no event.
    ParamRow tempo (host.processor.state, "tempo", "Tempo", "Speed.");
    ParamRow hold (host.processor.state, "hold", "Hold", "Keeps playing.");
    tempo.step (1);
    hold.step (-1);
    tempo.listPicked (3);
    EXPECT_EQ (host.plain ("tempo"), 120.0f);
    EXPECT_EQ (host.plain ("hold"), 0.0f);
    EXPECT_EQ (tempo.listMenu().getNumItems(), 0);
    EXPECT_EQ (host.log.events.size(), 0u);
}

TEST (ParamRowInput, TheTwoPressesOfADoubleClickOnASwitchRowActAsTwoPresses)
{
    Host host;
    ParamRow row (host.processor.state, "hold", "Hold", "Keeps playing.");
    row.setSize (200, 30);
    // (190, 8) lies on the switch pill, which spans x 160..200.
    const juce::Point<float> at (190, 8);
    row.mouseDown (mouse (row, at, at, juce::ModifierKeys::leftButtonModifier));
    row.mouseUp (mouse (row, at, at));
    // The second press comes with a click count of 2. Together with the first press, it toggles
    // the switch 0 → 1 → 0 in two gestures, and mouseDoubleClick adds no third toggle.
    row.mouseDown (mouse (row, at, at, juce::ModifierKeys::leftButtonModifier, 2));
    row.mouseDoubleClick (mouse (row, at, at, {}, 2));
    row.mouseUp (mouse (row, at, at, {}, 2));
    EXPECT_EQ (host.plain ("hold"), 0.0f);
    EXPECT_EQ (host.gestures ("hold"), 2);
}

//==============================================================================
TEST (ParamRowAreas, PlainRowPlacesTheValueColumnLeftOfTheRightArrow)
{
    Host host;
    ParamRow row (host.processor.state, "range", "Octaves", "Jumps.");
    row.setSize (200, 30);
    // The assert below checks that the widest value plus 8 fits in 100, so the column stays
    // exactly 100 wide.
    row.valueWidth = 100;
    const auto need = row.widestValue (SwashelsUI::look::valueFont (11.5f)) + 8;
    ASSERT_LT (need, 100);

    const auto areas = row.choiceAreas();
    // Right to left: a 14 px arrow at the row's right edge, the 100 px value column, then the left
    // arrow. All three are 16 px high.
    EXPECT_EQ (areas[2], juce::Rectangle<int> (186, 0, 14, 16));
    EXPECT_EQ (areas[1], juce::Rectangle<int> (86, 0, 100, 16));
    EXPECT_EQ (areas[0], juce::Rectangle<int> (72, 0, 14, 16));
}

TEST (ParamRowAreas, BoxedRowKeepsNinetyPixelsForItsCaption)
{
    Host host;
    ParamRow row (host.processor.state, "chord", "Chord", "One key, a chord.");
    row.boxed = true;
    // The frame leaves 8 px on each side, so 234 px remain, and the right arrow at 224..242 is 18
    // px wide.
    row.setSize (250, 30);
    const auto areas = row.choiceAreas();
    // The value gets the widest choice plus 12, capped at 234 − 18 − 90 = 126 so that the caption
    // keeps 90 px.
    const int value = juce::jmin (row.widestValue (SwashelsUI::look::valueFont (13.0f)) + 12, 234 - 18 - 90);

    EXPECT_EQ (areas[2], juce::Rectangle<int> (224, 0, 18, 30));
    EXPECT_EQ (areas[1], juce::Rectangle<int> (224 - value, 0, value, 30));
    EXPECT_EQ (areas[0], juce::Rectangle<int> (224 - value - 18, 0, 18, 30));
}

// Widths from 0 upward, in both plain and boxed forms, must give areas that are never negative and
// that stay within 0..width whenever they are not empty.
TEST (ParamRowAreas, NarrowRowsNeverGetANegativeWidth)
{
    Host host;
    for (const bool boxed : { false, true })
        for (const int width : { 0, 5, 14, 20, 30, 60, 100 })
        {
            ParamRow row (host.processor.state, "voice", "Voice", "The instrument.");
            row.boxed = boxed;
            row.valueWidth = 80;
            row.setSize (width, 30);
            for (const auto& area : row.choiceAreas())
            {
                EXPECT_GE (area.getWidth(), 0) << "boxed " << boxed << " width " << width;
                if (! area.isEmpty())
                {
                    EXPECT_GE (area.getX(), 0) << "boxed " << boxed << " width " << width;
                    EXPECT_LE (area.getRight(), width) << "boxed " << boxed << " width " << width;
                }
            }
        }
}

TEST (ParamRowAreas, WidestValueCoversEveryChoiceName)
{
    Host host;
    ParamRow row (host.processor.state, "scale", "Scale", "Notes.");
    const auto font = SwashelsUI::look::valueFont (11.5f);
    for (const auto& name : Params::scaleNames())
        EXPECT_GE ((float) row.widestValue (font), font.getStringWidthFloat (name) - 0.01f) << name;
}

//==============================================================================
namespace
{
// Row images over black at (0, 0); rows are 200 × 30.
juce::Image rowImage (ParamRow& row, bool hover)
{
    return painted (row, [&] (juce::Graphics& g) { row.draw (g, hover); });
}
} // namespace

TEST (ParamRowPaint, ContinuousRowFillsAndThumbFollowTheValue)
{
    Host host;
    host.setPlain ("tempo", 90.0f); // a quarter of the range
    ParamRow row (host.processor.state, "tempo", "Tempo", "Speed.");
    row.setSize (200, 30);

    // Track (y 20.5..22.5: whole pixel 21), fill to x = 50, thumb circle at x 46..54, y 17.5..25.5.
    const auto idle = rowImage (row, false);
    keep (idle, "row-continuous-idle");
    // Left of the thumb, the idle fill is the accent at alpha 217 over the line colour. Hover
    // makes it the full accent, and dimming turns both the fill and the thumb to the dim colour.
    EXPECT_TRUE (near (pixel (idle, 20, 21), over (colours::accent.withAlpha ((juce::uint8) 217), colours::line)));
    EXPECT_EQ (pixel (idle, 120, 21), colours::line);
    EXPECT_EQ (pixel (idle, 50, 21), colours::lit);

    const auto hovered = rowImage (row, true);
    keep (hovered, "row-continuous-hover");
    EXPECT_EQ (pixel (hovered, 20, 21), colours::accent);

    row.dimmed = true;
    const auto dimmed = rowImage (row, true);
    keep (dimmed, "row-continuous-dimmed");
    EXPECT_EQ (pixel (dimmed, 20, 21), colours::dim);
    EXPECT_EQ (pixel (dimmed, 50, 21), colours::dim);
}

TEST (ParamRowPaint, SwitchRowPillIsTintedAndOutlinedWhenOn)
{
    Host host;
    ParamRow row (host.processor.state, "hold", "Hold", "Keeps playing.");
    row.setSize (200, 30);

    // Pill (160, 1, 40, 14); divider at y = 21.
    const auto off = rowImage (row, false);
    keep (off, "row-switch-off");
    // When off, the pill's left edge is drawn in the line colour and its inside stays black. When
    // on, the edge turns accent and the inside takes a 0x1f accent tint.
    EXPECT_EQ (pixel (off, 160, 8), colours::line);
    EXPECT_EQ (pixel (off, 163, 3), juce::Colours::black);
    // The divider across the row at y = 21 shares the line colour with the pill's edge.
    EXPECT_EQ (pixel (off, 100, 21), colours::line);

    host.setPlain ("hold", 1.0f);
    const auto on = rowImage (row, false);
    keep (on, "row-switch-on");
    EXPECT_EQ (pixel (on, 160, 8), colours::accent);
    EXPECT_TRUE (near (pixel (on, 163, 3), over (colours::accent.withAlpha ((juce::uint8) 0x1f), juce::Colours::black)));
}

TEST (ParamRowPaint, BoxedRowFrameBrightensOnHover)
{
    Host host;
    ParamRow row (host.processor.state, "chord", "Chord", "One key, a chord.");
    row.boxed = true;
    row.setSize (250, 30);

    const auto idle = rowImage (row, false);
    keep (idle, "row-boxed-idle");
    // The left and bottom edges of the idle frame share this grey, and the inside is filled with
    // the panel colour.
    EXPECT_EQ (pixel (idle, 0, 15), juce::Colour (0xff434346));
    EXPECT_EQ (pixel (idle, 125, 29), juce::Colour (0xff434346));
    EXPECT_EQ (pixel (idle, 4, 4), colours::panel);

    const auto hovered = rowImage (row, true);
    keep (hovered, "row-boxed-hover");
    EXPECT_EQ (pixel (hovered, 0, 15), colours::dim);
}

TEST (ParamRowPaint, ChoiceRowDrawsItsValueAndDivider)
{
    Host host;
    ParamRow row (host.processor.state, "voice", "Voice", "The instrument.");
    row.setSize (200, 30);
    row.valueWidth = 90;

    const auto image = rowImage (row, false);
    keep (image, "row-choice");
    // The divider at y = 21 runs under the caption as well.
    EXPECT_EQ (pixel (image, 10, 21), colours::line);

    // Some value text in lit inside the value area.
    const auto area = row.choiceAreas()[1];
    bool litText = false;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = 0; y < 16; ++y)
            litText |= pixel (image, x, y) == colours::lit;
    EXPECT_TRUE (litText);
}

//==============================================================================
namespace
{
// Catches the lists rows open instead of showing them.
struct ListCatcher
{
    // Replaces the rows' shared presentMenu for the catcher's lifetime. It records how often a
    // list was asked for, the items it held and its target, and it keeps the callback so the test
    // can answer later.
    ListCatcher()
    {
        SwashelsUI::ParamRow::presentMenu = [this] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                                     std::function<void (int)> done) {
            ++shown;
            items = itemsOf (menu);
            target = options.getTargetComponent();
            answer = std::move (done);
        };
    }

    // Puts back the presenter that was current before, so later tests show menus as before.
    ~ListCatcher() { SwashelsUI::ParamRow::presentMenu = saved; }

    // Member initialisers run before the constructor body, so this captures the previous presenter
    // before the body replaces it.
    SwashelsUI::ParamRow::MenuPresenter saved = SwashelsUI::ParamRow::presentMenu;
    int shown = 0;
    std::vector<MenuItem> items;
    juce::Component* target = nullptr;
    std::function<void (int)> answer;
};
} // namespace

TEST (ParamRowInput, ArrowsStepWithinTheirGrownAreasAndOtherPressesOpenTheList)
{
    // A 200 × 30 plain row with a 100 px value column: left arrow x 72..86,
    // value 86..186, right arrow 186..200, all 16 px high.
    const struct
    {
        float x, y;
        // The expected value is 3 + outcome: 4 after a right step, 2 after a left step, and an
        // unchanged 3 when the list opens.
        int outcome; // +1 / -1 a step, 0 the list
        const char* where;
    } cases[] = {
        { 193, 8, +1, "on the right arrow" },
        { 182, 8, +1, "4 px left of the right arrow" },
        { 193, -8, +1, "8 px above the right arrow" },
        { 193, 23, +1, "7 px below the right arrow" },
        { 193, 24, 0, "8 px below the right arrow" },
        { 79, 8, -1, "on the left arrow" },
        { 68, 8, -1, "4 px left of the left arrow" },
        { 89, 8, -1, "3 px into the value, beside the left arrow" },
        { 67, 8, 0, "5 px left of the left arrow" },
        { 20, 8, 0, "on the caption" },
        { 130, 8, 0, "on the value" },
    };

    for (const auto& c : cases)
    {
        Host host;
        ListCatcher lists;
        ParamRow row (host.processor.state, "length", "Loop", "How many characters.");
        row.setSize (200, 30);
        row.valueWidth = 100;
        // Confirms the geometry the case coordinates were measured against before any press.
        ASSERT_EQ (row.choiceAreas()[0], juce::Rectangle<int> (72, 0, 14, 16));

        press (row, { c.x, c.y });
        EXPECT_EQ (host.plain ("length"), 3.0f + (float) c.outcome) << c.where;
        EXPECT_EQ (lists.shown, c.outcome == 0 ? 1 : 0) << c.where;
    }
}

TEST (ParamRowInput, TheListOpensOnTheRowAndItsAnswerSetsTheChoice)
{
    Host host;
    ListCatcher lists;
    // A press on the caption of this choice row opens its list instead of stepping.
    ParamRow row (host.processor.state, "robot", "Robot", "Pick a robot.");
    row.setSize (200, 30);

    press (row, { 10, 8 });
    ASSERT_EQ (lists.shown, 1);
    EXPECT_EQ (lists.target, &row);
    ASSERT_EQ (lists.items.size(), 7u);
    // The robot list holds seven items, with "Reginald" fifth, and the default first choice is
    // ticked.
    EXPECT_EQ (lists.items[4].text, "Reginald");
    EXPECT_TRUE (lists.items[0].ticked);

    // Answering 5 picks index 4, one less than the id, inside one gesture.
    lists.answer (5);
    EXPECT_EQ (host.plain ("robot"), 4.0f);
    EXPECT_EQ (host.gestures ("robot"), 1);
}

// Every parameter-bound widget moved by real (constructed) mouse events: the
// plain value it leaves and how many host gestures it took.

#include "WidgetHarness.h"

#include "core/Params.h"
#include "editor/widgets/KeyBox.h"
#include "editor/widgets/Knob.h"
#include "editor/widgets/MixFader.h"
#include "editor/widgets/ParamRow.h"
#include "editor/widgets/SwitchButton.h"

#include <cmath>
#include <functional>
#include <memory>

using namespace widgettest;

namespace
{
// Selects the widget that make builds. speedRow is a ParamRow whose choices step in
// Params::stepOrder() order rather than by index.
enum class Widget
{
    row,
    speedRow,
    knob,
    switchButton,
    fader,
    keyBox
};

using Action = std::function<void (juce::Component&)>;

// One table row. expected is the plain parameter value after the action; gestures is how many
// gestures the host recorded for that parameter during the action.
struct Case
{
    const char* name;
    Widget widget;
    const char* id;
    float start; // plain value set before the action; NaN keeps the default
    Action action;
    float expected;
    int gestures;
};

// Binds the widget to id in the tree and gives it the size the table's coordinates assume. For
// example, the fader cases rely on 72 × 190. KeyBox takes only the tree, so its id is used only by
// the checks.
std::unique_ptr<juce::Component> make (Widget widget, juce::AudioProcessorValueTreeState& tree, const char* id)
{
    std::unique_ptr<juce::Component> c;
    switch (widget)
    {
        case Widget::row: c = std::make_unique<SwashelsUI::ParamRow> (tree, id, "Caption", "Help."); c->setSize (200, 30); break;
        case Widget::speedRow:
        {
            auto row = std::make_unique<SwashelsUI::ParamRow> (tree, id, "Speed", "Help.");
            // With this order the arrows follow the step order. From the table: +1 from 5 gives 8,
            // +1 from 8 gives 7, and -1 from 0 gives 6.
            row->order = Params::stepOrder();
            row->setSize (200, 30);
            c = std::move (row);
            break;
        }
        case Widget::knob: c = std::make_unique<SwashelsUI::Knob> (tree, id, "Caption", "Help.", juce::Colour (0xff72e0a4)); c->setSize (60, 80); break;
        case Widget::switchButton: c = std::make_unique<SwashelsUI::SwitchButton> (tree, id, "Hold", "Help."); c->setSize (60, 24); break;
        case Widget::fader: c = std::make_unique<SwashelsUI::MixFader> (tree, id, "Letters", "Help.", juce::Colour (0xff72e0a4)); c->setSize (72, 190); break;
        case Widget::keyBox: c = std::make_unique<SwashelsUI::KeyBox> (tree); c->setSize (250, 30); break;
    }
    return c;
}

// The centre of one of a choice row's areas (0 left arrow, 1 value, 2 right arrow), offset.
Action pressArea (int area, juce::Point<float> offset = {})
{
    // Reads choiceAreas() when the action runs, after make has sized the row, so the areas match
    // the 200 × 30 layout. The dynamic_cast throws std::bad_cast if the component is not a
    // ParamRow.
    return [area, offset] (juce::Component& c) {
        auto& row = dynamic_cast<SwashelsUI::ParamRow&> (c);
        press (row, row.choiceAreas()[(size_t) area].toFloat().getCentre() + offset);
    };
}

// Each action captures its arguments by value, since the table of std::function objects outlives
// the calls that built it.
Action pressAt (float x, float y) { return [=] (juce::Component& c) { press (c, { x, y }); }; }
Action dragFrom (juce::Point<float> from, juce::Point<float> to, bool shift = false)
{
    return [=] (juce::Component& c) { drag (c, from, to, shift); };
}
Action wheelBy (float dy) { return [=] (juce::Component& c) { wheel (c, dy); }; }
Action doubleClickAt (float x, float y) { return [=] (juce::Component& c) { doubleClick (c, { x, y }); }; }

// NaN never compares equal, even to itself, so the test checks for it with std::isnan. Worked
// tempo row (60..180 over 200 px): a press at x = 50 gives 60 + 50/200 × 120 = 90; a drag to x =
// 150 gives 150.
const float keep = std::nanf ("");

// robotLevel 0..100 on a 72 × 190 fader: track 140 px from y = 24, bottom 164;
// at 50 the handle sits at y = 94.
const Case cases[] = {
    // Continuous rows: absolute position, drags, wheel, default.
    { "row press jumps to the pointer", Widget::row, "tempo", keep, pressAt (50, 8), 90.0f, 1 },
    { "row drag is one gesture", Widget::row, "tempo", keep, dragFrom ({ 50, 8 }, { 150, 8 }), 150.0f, 1 },
    { "row drag past the end clamps", Widget::row, "tempo", keep, dragFrom ({ 50, 8 }, { 260, 8 }), 180.0f, 1 },
    { "row wheel up one step", Widget::row, "tempo", keep, wheelBy (0.2f), 121.0f, 1 },
    { "row wheel down one step", Widget::row, "tempo", keep, wheelBy (-0.5f), 119.0f, 1 },
    { "row double-click restores the default", Widget::row, "tempo", 77.0f, doubleClickAt (10, 8), 120.0f, 1 },
    { "row wheel on an 8-step integer", Widget::row, "rotate", 3.0f, wheelBy (0.1f), 4.0f, 1 },
    // Choice rows: arrows, their grown hit areas, wheel, wrapping.
    { "choice right arrow", Widget::row, "length", keep, pressArea (2), 4.0f, 1 },
    { "choice left arrow", Widget::row, "length", keep, pressArea (0), 2.0f, 1 },
    { "choice right arrow, 4 px left and 8 px below", Widget::row, "length", keep, pressArea (2, { -10.0f, 15.0f }), 4.0f, 1 },
    { "choice wheel up is the previous choice", Widget::row, "length", keep, wheelBy (0.2f), 2.0f, 1 },
    { "choice wheel down is the next choice", Widget::row, "length", keep, wheelBy (-0.2f), 4.0f, 1 },
    { "choice last +1 wraps to the first", Widget::row, "length", 7.0f, pressArea (2), 0.0f, 1 },
    { "choice first -1 wraps to the last", Widget::row, "length", 0.0f, pressArea (0), 7.0f, 1 },
    { "choice double-click changes nothing", Widget::row, "length", keep, doubleClickAt (196, 8), 3.0f, 0 },
    { "speed +1 from 1/64 wraps to 1 bar", Widget::speedRow, "step", 5.0f, pressArea (2), 8.0f, 1 },
    { "speed +1 from 1 bar is 1/2", Widget::speedRow, "step", 8.0f, pressArea (2), 7.0f, 1 },
    { "speed -1 from 1/8 is 1/4", Widget::speedRow, "step", 0.0f, pressArea (0), 6.0f, 1 },
    // Switch rows.
    { "switch row click turns on", Widget::row, "hold", keep, pressAt (180, 8), 1.0f, 1 },
    { "switch row click turns off", Widget::row, "followTempo", keep, pressAt (10, 8), 0.0f, 1 },
    { "switch row ignores the wheel", Widget::row, "hold", keep, wheelBy (0.2f), 0.0f, 0 },
    { "switch row ignores a double-click", Widget::row, "hold", keep, doubleClickAt (180, 8), 0.0f, 0 },
    // Knobs: vertical drags, Shift, wheel, default, ON/OFF.
    { "knob drag up 100 px is half the range", Widget::knob, "spread", keep, dragFrom ({ 30, 40 }, { 44, -60 }), 50.0f, 1 },
    { "knob drag with Shift is five times finer", Widget::knob, "spread", keep, dragFrom ({ 30, 40 }, { 30, -60 }, true), 10.0f, 1 },
    { "knob drag 200 px up covers the range", Widget::knob, "tempo", 60.0f, dragFrom ({ 30, 40 }, { 30, -160 }), 180.0f, 1 },
    { "knob drag down clamps at the start", Widget::knob, "tempo", keep, dragFrom ({ 30, 40 }, { 30, 400 }), 60.0f, 1 },
    { "knob wheel up on a float", Widget::knob, "tempo", keep, wheelBy (0.2f), 121.0f, 1 },
    { "knob wheel on 256 steps moves 0.01", Widget::knob, "xor", keep, wheelBy (0.2f), 3.0f, 1 },
    { "knob wheel on 15 steps moves one", Widget::knob, "bits", keep, wheelBy (-0.2f), 15.0f, 1 },
    { "knob double-click restores the default", Widget::knob, "decay", 10.0f, doubleClickAt (30, 40), 50.0f, 1 },
    { "on/off knob toggles", Widget::knob, "stopOnRelease", keep, pressAt (30, 40), 0.0f, 1 },
    { "on/off knob ignores the wheel", Widget::knob, "stopOnRelease", keep, wheelBy (0.2f), 1.0f, 0 },
    // Switch buttons.
    { "switch button turns on", Widget::switchButton, "readOn", keep, pressAt (30, 12), 1.0f, 1 },
    { "switch button turns off", Widget::switchButton, "hold", 1.0f, pressAt (30, 12), 0.0f, 1 },
    // Mixer faders.
    { "fader drag on the handle, 28 px up", Widget::fader, "robotLevel", 50.0f, dragFrom ({ 36, 94 }, { 36, 66 }), 70.0f, 1 },
    { "fader drag with Shift, 28 px up", Widget::fader, "robotLevel", 50.0f, dragFrom ({ 36, 94 }, { 36, 66 }, true), 54.0f, 1 },
    { "fader press 40 px above the handle jumps", Widget::fader, "robotLevel", 50.0f, pressAt (36, 54), 79.0f, 1 },
    { "fader press beside the column keeps the value", Widget::fader, "robotLevel", 50.0f, pressAt (2, 54), 50.0f, 1 },
    { "fader wheel up moves 0.01", Widget::fader, "robotLevel", 50.0f, wheelBy (0.2f), 51.0f, 1 },
    { "fader wheel on a dB range moves 0.01", Widget::fader, "mixLetters", keep, wheelBy (-0.2f), -0.4f, 1 },
    { "fader double-click restores the default", Widget::fader, "robotLevel", 50.0f, doubleClickAt (36, 94), 80.0f, 1 },
    // Key box lock.
    { "key box lock toggles", Widget::keyBox, "keyLock", keep, pressAt (220, 15), 1.0f, 1 },
    { "key box value does not toggle the lock", Widget::keyBox, "keyLock", keep, pressAt (100, 15), 0.0f, 0 },
};

// An empty fixture; TestWithParam supplies each Case through GetParam().
class WidgetGestures : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (WidgetGestures, LeavesThePlainValueInOneGesturePerAction)
{
    const auto& c = GetParam();
    // Each case gets a fresh Host, so values and gesture logs never carry over between cases.
    Host host;
    // The start value is set before the widget exists, so the widget is built already showing it.
    if (! std::isnan (c.start))
        host.setPlain (c.id, c.start);

    auto widget = make (c.widget, host.processor.state, c.id);
    // Only events caused by the action are counted; those from setPlain and construction are
    // dropped here.
    host.log.events.clear();

    c.action (*widget);

    // Fader example: the track is 140 px, so 28 px up is 0.2 of the range, taking 50 to 70. Shift
    // makes it five times finer: 50 + 4 = 54.
    EXPECT_NEAR (host.plain (c.id), c.expected, 1e-3f) << c.name;
    EXPECT_EQ (host.gestures (c.id), c.gestures) << c.name;
    // Fails if any value change reached the host outside a begin/end gesture pair.
    EXPECT_TRUE (host.changesInsideGestures()) << c.name;
}

// Test names may hold only letters, digits and underscores. Other characters are dropped and
// spaces become underscores, so "speed +1 from 1/64 wraps to 1 bar" becomes
// speed_1_from_164_wraps_to_1_bar. Two names that reduce to the same string would clash.
INSTANTIATE_TEST_SUITE_P (Widgets, WidgetGestures, ::testing::ValuesIn (cases),
                          [] (const ::testing::TestParamInfo<Case>& info) {
                              juce::String name (info.param.name);
                              return name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")
                                  .replaceCharacter (' ', '_')
                                  .toStdString();
                          });

TEST (WidgetGestures, ADragCutShortByTheWidgetGoingAwayStillEndsItsGesture)
{
    const struct
    {
        Widget widget;
        const char* id;
        juce::Point<float> from, to;
    } drags[] = {
        { Widget::row, "tempo", { 50, 8 }, { 120, 8 } },
        { Widget::knob, "spread", { 30, 40 }, { 30, 0 } },
        { Widget::fader, "robotLevel", { 36, 52 }, { 36, 30 } },
    };

    // Each drag starts a gesture and then destroys the widget before any mouse-up.
    for (const auto& d : drags)
    {
        Host host;
        auto widget = make (d.widget, host.processor.state, d.id);
        // The left button is held in both events, so the second event is a drag with the button
        // still down.
        const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        widget->mouseDown (mouse (*widget, d.from, d.from, held));
        widget->mouseDrag (mouse (*widget, d.to, d.from, held, 1, true));
        widget.reset(); // no mouse up ever arrives

        // Exactly one gesture, with every change inside it, means destroying the widget closed the
        // gesture that the drag had opened.
        EXPECT_EQ (host.gestures (d.id), 1) << d.id;
        EXPECT_TRUE (host.changesInsideGestures()) << d.id;
    }
}

// The key box and the key picker card: presses, the parameters they write and
// their painted states.

#include "WidgetHarness.h"

#include "editor/type/Colours.h"
#include "editor/widgets/KeyBox.h"
#include "editor/widgets/KeyPicker.h"

using namespace widgettest;
namespace colours = SwashelsUI::colours;

namespace
{
// The accent colour handed to every picker, which the painted checks compare pixels against.
const juce::Colour accent { 0xff72e0a4 };
} // namespace

// On a 250 × 30 box only a press inside the lock pill writes keyLock; every other point, even one
// just outside the pill, calls onOpen.
TEST (KeyBox, LockTogglesAndEverythingElseOpensThePicker)
{
    Host host;
    SwashelsUI::KeyBox box (host.processor.state);
    box.setSize (250, 30);
    EXPECT_EQ (box.valueBox(), juce::Rectangle<int> (34, 3, 156, 24));
    EXPECT_EQ (box.lockPill(), juce::Rectangle<int> (196, 3, 54, 24));

    // Checked before onOpen is set, so a press with no handler must do nothing.
    press (box, { 100, 15 }); // no onOpen: nothing
    int opens = 0;
    box.onOpen = [&] { ++opens; };

    // In order: the left margin before the value box, the value box itself, the gap from x 190 to
    // 196 between the value box and the pill, and a point at the pill's x but at y 1, above its
    // top edge at 3.
    const juce::Point<float> opening[] = { { 10, 15 }, { 100, 15 }, { 193, 15 }, { 220, 1 } };
    for (auto at : opening)
        press (box, at);
    EXPECT_EQ (opens, 4);
    EXPECT_EQ (host.plain ("keyLock"), 0.0f);

    // A press inside the pill gives one keyLock gesture and leaves the open count at 4.
    press (box, { 220, 15 });
    EXPECT_EQ (host.plain ("keyLock"), 1.0f);
    EXPECT_EQ (host.gestures ("keyLock"), 1);
    EXPECT_EQ (opens, 4);
}

TEST (KeyBox, PaintsTheLockAndTheValueBoxHover)
{
    Host host;
    SwashelsUI::KeyBox box (host.processor.state);
    box.setSize (250, 30);
    // Renders the box through draw with the given hover flag and passes the image to keep under
    // the given name.
    auto image = [&] (bool hover, const char* name) {
        auto result = painted (box, [&] (juce::Graphics& g) { box.draw (g, hover); });
        keep (result, name);
        return result;
    };

    const auto off = image (false, "keybox-off");
    // x 196 and x 34 are the left edges of the pill and the value box, drawn in line colour while
    // unlocked; (198, 5) lies inside the pill and stays black.
    EXPECT_EQ (pixel (off, 196, 15), colours::line);
    EXPECT_EQ (pixel (off, 198, 5), juce::Colours::black);
    EXPECT_EQ (pixel (off, 34, 15), colours::line);
    EXPECT_EQ (pixel (image (true, "keybox-hover"), 34, 15), colours::line.brighter (0.3f));

    // Locking, with a root and a mode set, turns the inside of the pill lit.
    host.setPlain ("keyLock", 1.0f);
    host.setPlain ("keyRoot", 9.0f);
    host.setPlain ("keyMode", 1.0f);
    const auto on = image (false, "keybox-locked");
    EXPECT_EQ (pixel (on, 198, 5), colours::lit);
}

//==============================================================================
namespace
{
// A 1280 × 816 content with the key box at (515, 40, 250, 30): the card is at
// (396, 78), note cells from x = 412 at y = 118, scale rows from y = 174.
struct PickerFixture : ::testing::Test
{
    // Anchored at the key box's rectangle by default. The picker fills the whole 1280 × 816
    // content and counts its closes. The host's event log is cleared so that only events after
    // opening are counted.
    std::unique_ptr<SwashelsUI::KeyPicker> open (juce::Rectangle<float> anchor = { 515, 40, 250, 30 })
    {
        auto picker = std::make_unique<SwashelsUI::KeyPicker> (host.processor.state, anchor, accent);
        picker->onClose = [this] { ++closes; };
        picker->setBounds (0, 0, 1280, 816);
        host.log.events.clear();
        return picker;
    }

    // The centre of note cell i, with cells 38 px apart: note (7) is (697, 135).
    static juce::Point<float> note (int i) { return { 412.0f + 38.0f * (float) i + 19.0f, 135.0f }; }
    // The centre of scale row m. Modes 0 to 4 fill the left column at x 500 and modes 5 to 8 the
    // right column at x 728, in 26 px rows: scale (6) is (728, 213).
    static juce::Point<float> scale (int m)
    {
        return { m < 5 ? 500.0f : 728.0f, 174.0f + 26.0f * (float) (m < 5 ? m : m - 5) + 13.0f };
    }

    Host host;
    int closes = 0;
};
} // namespace

// The card is centred under the anchor: 515 + 125 − 488 / 2 = 396, and y is 40 + 30 + 8 = 78. Near
// either side it is pushed back to an 8 px margin: 8 on the left, 1280 − 488 − 8 = 784 on the
// right.
TEST_F (PickerFixture, StartsAtTheCurrentKeyAndPlacesItsCardUnderTheBox)
{
    host.setPlain ("keyRoot", 4.0f);
    auto picker = open();
    EXPECT_EQ (picker->root, 4);
    EXPECT_TRUE (picker->getWantsKeyboardFocus());
    EXPECT_EQ (picker->card, juce::Rectangle<float> (396, 78, 488, 280));

    EXPECT_EQ (open ({ 0, 40, 100, 30 })->card.getX(), 8.0f);
    EXPECT_EQ (open ({ 1200, 40, 80, 30 })->card.getX(), 1280.0f - 488.0f - 8.0f);
}

// A note press writes keyRoot at once, with one gesture. Only an unmodified Escape is handled and
// closes the picker, and it keeps both the new root and the old mode.
TEST_F (PickerFixture, ANoteSoundsAtOnceAndEscapeKeepsItWithTheOldScale)
{
    host.setPlain ("keyMode", 3.0f);
    auto picker = open();
    press (*picker, note (7));
    EXPECT_EQ (picker->root, 7);
    EXPECT_EQ (host.plain ("keyRoot"), 7.0f);
    EXPECT_EQ (host.gestures ("keyRoot"), 1);
    EXPECT_EQ (closes, 0);

    EXPECT_FALSE (picker->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (closes, 0);
    EXPECT_TRUE (picker->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (host.plain ("keyRoot"), 7.0f);
    EXPECT_EQ (host.plain ("keyMode"), 3.0f);
}

// Pressing a scale writes the picker's root as well as the mode, one gesture each, then closes.
// The loop covers the first and last rows of both columns.
TEST_F (PickerFixture, AScaleSetsRootAndModeAndCloses)
{
    auto picker = open();
    picker->root = 2; // shown as chosen, not yet written
    press (*picker, scale (6));
    EXPECT_EQ (host.plain ("keyRoot"), 2.0f);
    EXPECT_EQ (host.plain ("keyMode"), 6.0f);
    EXPECT_EQ (host.gestures ("keyRoot"), 1);
    EXPECT_EQ (host.gestures ("keyMode"), 1);
    EXPECT_EQ (closes, 1);

    for (int m : { 0, 4, 5, 8 })
    {
        press (*picker, scale (m));
        EXPECT_EQ (host.plain ("keyMode"), (float) m);
    }
}

// The lock row at y 329 toggles from either x. Presses inside the card leave it open, while a
// press outside closes it.
TEST_F (PickerFixture, TheLockTogglesAndKeepsTheCardOpenWhileOutsideCloses)
{
    auto picker = open();
    press (*picker, { 600, 329 });
    EXPECT_EQ (host.plain ("keyLock"), 1.0f);
    press (*picker, { 440, 329 });
    EXPECT_EQ (host.plain ("keyLock"), 0.0f);
    EXPECT_EQ (host.gestures ("keyLock"), 2);
    EXPECT_EQ (closes, 0);

    press (*picker, { 500, 100 }); // the header, inside the card
    EXPECT_EQ (closes, 0);
    press (*picker, { 100, 600 });
    EXPECT_EQ (closes, 1);
}

TEST_F (PickerFixture, PaintsTheChosenNoteScaleHoverAndLock)
{
    host.setPlain ("keyRoot", 4.0f);
    host.setPlain ("keyMode", 0.0f);
    auto picker = open();
    auto image = [&] (juce::Point<float> mouse, const char* name) {
        auto result = painted (*picker, [&] (juce::Graphics& g) { picker->draw (g, mouse); });
        keep (result, name);
        return result;
    };

    // Note cells drawn at (414 + 38 i, 120, 34, 30).
    const auto noteHover = image (note (9), "keypicker-note-hover");
    // The header area at (500, 90) shows plain panel.
    EXPECT_EQ (pixel (noteHover, 500, 90), colours::panel);
    // x 566 is the left edge of note cell 4, the chosen root. Its inside is a faint accent fill
    // and its edge is full accent.
    EXPECT_TRUE (near (pixel (noteHover, 569, 123), over (accent.withAlpha ((juce::uint8) 0x29), colours::panel)));
    EXPECT_EQ (pixel (noteHover, 566, 135), accent);
    // Cell 9, the hovered one, has a line-coloured fill and a dim edge. Cell 0, neither chosen nor
    // hovered, has a void_ fill and a line edge.
    EXPECT_EQ (pixel (noteHover, 417 + 38 * 9, 123), colours::line);
    EXPECT_EQ (pixel (noteHover, 414 + 38 * 9, 135), colours::dim);
    EXPECT_EQ (pixel (noteHover, 417, 123), colours::void_);
    EXPECT_EQ (pixel (noteHover, 414, 135), colours::line);
    EXPECT_EQ (pixel (noteHover, 396, 200), colours::dim); // the card's outline

    // Scale cells: Major chosen, Major pentatonic hovered; the lock row off.
    const auto scaleHover = image (scale (7), "keypicker-scale-hover");
    // (620, 180) lies in mode 0's row, the chosen one. (860, 232) lies in row 2 of the right
    // column, which holds mode 7, the hovered one. (620, 232) lies in row 2 of the left column,
    // which is neither.
    EXPECT_TRUE (near (pixel (scaleHover, 620, 180), over (accent.withAlpha ((juce::uint8) 0x1f), colours::panel)));
    EXPECT_EQ (pixel (scaleHover, 860, 232), colours::line);
    EXPECT_EQ (pixel (scaleHover, 620, 232), colours::panel);
    EXPECT_EQ (pixel (scaleHover, 412, 329), colours::line);

    // Hovering the lock row raises its fill from line to dim.
    EXPECT_EQ (pixel (image ({ 700, 329 }, "keypicker-lock-hover"), 412, 329), colours::dim);

    host.setPlain ("keyLock", 1.0f);
    EXPECT_EQ (pixel (image ({ 0, 0 }, "keypicker-locked"), 420, 322), colours::lit);
}

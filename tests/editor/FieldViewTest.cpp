// The field view's logic: its initial state and streaks, the scramble view,
// noteFromX with its exact ties, and playing notes with the mouse.

#include "ViewTestSupport.h"

#include "core/PluginProcessor.h"
#include "editor/widgets/FieldView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using SwashelsUI::FieldView;

namespace
{
class FieldViewTest : public ::testing::Test
{
protected:
    FieldViewTest()
    {
        view = std::make_unique<FieldView> (processor);
        view->setBounds (0, 0, 1248, 240);
    }

    // Sets a cell's character and code directly, as a changed event does.
    void setCell (int cell, char32_t character, int code)
    {
        view->field.text->cellChar[(size_t) cell] = character;
        view->field.text->cellCode[(size_t) cell] = code;
    }

    SwashelsProcessor processor;
    std::unique_ptr<FieldView> view;
};

// Records what reaches the processor's keyboard state.
struct KeyLog : juce::MidiKeyboardState::Listener
{
    struct Note { bool on; int channel, note; float velocity; };

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        notes.push_back ({ true, channel, note, velocity });
    }

    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float) override
    {
        notes.push_back ({ false, channel, note, 0.0f });
    }

    std::vector<Note> notes;
};
} // namespace

TEST_F (FieldViewTest, startsWithTheGridItsBuffersAndTheSeededStreaks)
{
    EXPECT_EQ (view->field.cols, 175);
    EXPECT_EQ (view->field.rows, 16);
    EXPECT_EQ (view->glow.size(), 2800u);
    EXPECT_EQ (view->tau.size(), 2800u);
    EXPECT_FLOAT_EQ (view->tau[1234], 0.2f);
    EXPECT_EQ (view->holdUntil.size(), 2800u);
    EXPECT_EQ (view->levels.size(), 2800u);
    EXPECT_EQ (view->drain.size(), 2048u);
    EXPECT_EQ (view->lastInput, -100.0);
    EXPECT_EQ (view->mouseNote, -1);
    EXPECT_TRUE (view->dirty);
    EXPECT_TRUE (view->isOpaque());
    EXPECT_EQ (view->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::CrosshairCursor));

    ASSERT_EQ (view->streaks.size(), 175u);
    EXPECT_FLOAT_EQ (view->streaks[0].speed, 2.0144227f);
    EXPECT_FLOAT_EQ (view->streaks[0].offset, 39.035732f);
    EXPECT_FLOAT_EQ (view->streaks[0].length, 5.4210987f);
    EXPECT_FLOAT_EQ (view->streaks[1].speed, 7.260271f);
    EXPECT_FLOAT_EQ (view->streaks[1].offset, 11.892554f);
    EXPECT_FLOAT_EQ (view->streaks[1].length, 7.6607985f);
}

TEST_F (FieldViewTest, ringDistancesMatchTheDirectFormulaExactly)
{
    const auto& f = view->field;

    for (int ringCol : { 0, 17, 174 })
        for (int col : { 0, 16, 17, 18, 100, 174 })
            for (int row : { 0, 7, 15 })
                EXPECT_EQ (view->ringDistance (col, row, ringCol),
                           std::hypot ((col - ringCol) * f.cellW, (row + 0.5) * f.cellH - f.height));
}

TEST_F (FieldViewTest, scrambleViewFollowsTheCellHash)
{
    // Cell 1 scrambles once the amount passes 0.40034 (its hash's low half),
    // with the value 50 before rotation.
    setCell (1, U'a', 0x61);
    setCell (5, U' ', 0x20);

    view->garble = 0.0;
    EXPECT_EQ (view->shownCell (1), U'a');
    view->garble = 0.4;
    EXPECT_EQ (view->shownCell (1), U'a');
    view->garble = 0.41;
    EXPECT_EQ (view->shownCell (1), U'S');     // 50 ^ 0x61 = 83
    view->shift = 3;
    EXPECT_EQ (view->shownCell (1), U'\'');    // 50 rotated right by 3 is 70; 70 ^ 0x61 = 39
    view->garble = 1.0;
    EXPECT_EQ (view->shownCell (5), U' ');     // spaces never change
    EXPECT_EQ (view->shownCell (-1), U' ');
    EXPECT_EQ (view->shownCell (2800), U' ');
}

TEST_F (FieldViewTest, scrambledCodesMapToVisibleCharacters)
{
    view->garble = 1.0;
    view->shift = 0;

    struct Case { int e; char32_t shown; };
    const Case cases[] = {
        { 0, U'\u2248' }, { 1, U'~' }, { 31, U'~' }, { 30, U'\u2248' },
        { 32, U'_' },     { 33, U'!' }, { 126, U'~' },
        { 127, U'\u2583' }, { 130, U'\u2586' }, { 159, U'\u2582' },
        { 160, U'\u00B0' }, { 173, U'-' }, { 172, U'\u00AC' }, { 200, U'\u00C8' }, { 255, U'\u00FF' },
    };

    for (const auto& c : cases)
    {
        setCell (1, U'x', 50 ^ c.e); // cell 1 xors its code with 50
        EXPECT_EQ ((uint32_t) view->shownCell (1), (uint32_t) c.shown) << "e = " << c.e;
    }
}

TEST_F (FieldViewTest, fullScrambleChangesEveryNonSpaceCellAndNeverShowsASpace)
{
    viewtest::setText (*view, "ab cd");
    view->garble = 1.0;
    int changed = 0, spaces = 0;

    for (int cell = 0; cell < view->field.cells; ++cell)
    {
        const auto original = view->field.text->cellChar[(size_t) cell];
        const auto shown = view->shownCell (cell);

        if (original == U' ')
        {
            EXPECT_EQ (shown, U' ');
            ++spaces;
            continue;
        }

        EXPECT_NE (shown, U' ') << cell;
        changed += shown != original ? 1 : 0;
    }

    EXPECT_GT (spaces, 0);
    EXPECT_EQ (changed, view->field.cells - spaces);
}

TEST_F (FieldViewTest, noteFromXRunsFromA0ToC8WithTiesGoingDown)
{
    // Width 1248: a white key is 24 units wide, positions in half white keys are 12 units.
    struct Case { float x; int note; };
    const Case cases[] = {
        { 0.0f, 21 }, { -5.0f, 21 }, { 1248.0f, 108 }, { 4000.0f, 108 },
        { 18.0f, 21 },            // midpoint of A0 (12) and A#0 (24): the lower note
        { 18.001f, 22 },
        { 48.0f, 23 },            // midpoint of B0 (36) and C1 (60)
        { 48.001f, 24 },
        { 552.0f, 59 },           // midpoint of B3 (540) and C4 (564)
        { 564.0f, 60 },
        { 1224.0f, 107 },         // midpoint of B7 (1212) and C8 (1236)
        { 1224.001f, 108 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (view->noteFromX (c.x), c.note) << c.x;
}

TEST_F (FieldViewTest, noteFromXDecidesEveryMidpointExactly)
{
    // In units of half a white key a white key sits at 2w + 1 and a black key
    // at 2w, w being the white keys below it. At these widths every midpoint
    // is an exact float, so each must go to the lower note, and the next float
    // up to the upper one.
    for (int width : { 104, 1040, 1248 })
    {
        view->setSize (width, 240);
        int doubled[88] {};
        int whites = 0;

        for (int n = 21; n <= 108; ++n)
        {
            const int pc = n % 12;
            const bool black = pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
            doubled[n - 21] = black ? 2 * whites : 2 * whites + 1;
            whites += black ? 0 : 1;
        }

        for (int k = 0; k + 1 < 88; ++k)
        {
            const float mid = (float) ((doubled[k] + doubled[k + 1]) * width) / 208.0f;
            ASSERT_EQ ((double) mid * 208.0, (double) ((doubled[k] + doubled[k + 1]) * width));
            EXPECT_EQ (view->noteFromX (mid), 21 + k) << width << " " << mid;
            EXPECT_EQ (view->noteFromX (std::nextafter (mid, 1e9f)), 22 + k) << width << " " << mid;
        }
    }
}

TEST_F (FieldViewTest, mousePlaysNotesOnChannelOneLouderLowerDown)
{
    KeyLog log;
    processor.keyboardState.addListener (&log);

    view->mouseDown (viewtest::mouseAt (*view, 564.0f, 120.0f));  // C4, halfway down
    EXPECT_EQ (view->mouseNote, 60);
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 60));

    view->mouseDrag (viewtest::mouseAt (*view, 565.0f, 200.0f, true)); // same key: nothing
    view->mouseDrag (viewtest::mouseAt (*view, 612.0f, 240.0f, true)); // E4 at the bottom
    EXPECT_EQ (view->mouseNote, 64);
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 60));

    view->mouseDown (viewtest::mouseAt (*view, 12.0f, -30.0f));  // a second down without an up
    view->mouseUp (viewtest::mouseAt (*view, 12.0f, -30.0f));
    EXPECT_EQ (view->mouseNote, -1);

    processor.keyboardState.removeListener (&log);

    ASSERT_EQ (log.notes.size(), 6u);
    const KeyLog::Note expected[] = {
        { true, 1, 60, 0.675f }, { false, 1, 60, 0.0f }, { true, 1, 64, 1.0f },
        { false, 1, 64, 0.0f }, { true, 1, 21, 0.35f }, { false, 1, 21, 0.0f },
    };

    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (log.notes[i].on, expected[i].on) << i;
        EXPECT_EQ (log.notes[i].channel, 1) << i;
        EXPECT_EQ (log.notes[i].note, expected[i].note) << i;

        if (expected[i].on)
            EXPECT_NEAR (log.notes[i].velocity, expected[i].velocity, 1e-6f) << i;
    }

    for (int n = 0; n < 128; ++n)
        EXPECT_FALSE (processor.keyboardState.isNoteOnForChannels (0xFFFF, n)) << n;
}

TEST_F (FieldViewTest, aNoteHeldWithTheMouseIsReleasedWhenTheViewGoes)
{
    view->mouseDown (viewtest::mouseAt (*view, 700.0f, 100.0f));
    const int held = view->mouseNote;
    ASSERT_GE (held, 21);
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, held));

    view.reset();
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, held));
}

// The field view and the printout in a real window: frames driven by the
// frame loop's playback are painted by the window's own peer, and a real
// press on the field holds a note on channel 1 until the button comes up.

#include "X11Support.h"
#include "core/PluginProcessor.h"
#include "editor/ContentPlayback.h"
#include "editor/widgets/FieldView.h"
#include "editor/widgets/PrintoutView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using x11test::pumpUntil;
using x11test::xdotool;

namespace
{
struct FieldWindow : ::testing::Test
{
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server";

        field.onRead = [this] (const Swashels::ReadEvent& e) { printout.add (e); };
        window.addAndMakeVisible (printout);
        window.addAndMakeVisible (field);
        printout.setBounds (16, 10, 1248, 80);
        field.setBounds (16, 100, 1248, 237);
        window.setSize (1280, 347);
        window.setTopLeftPosition (40, 40);
        window.addToDesktop (0);
        window.setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return window.isShowing() && window.getPeer() != nullptr; }));
    }

    void TearDown() override
    {
        window.removeFromDesktop();
    }

    // One frame: events, animation, and the peer painting what was repainted.
    void frame()
    {
        processor.outputLevel = 0.3f;
        playback.animate (1.0 / 60.0);
        printout.advance (1.0 / 60.0);
        field.repaint();
        printout.repaint();
        window.getPeer()->performAnyPendingRepaintsNow();
    }

    SwashelsProcessor processor;
    SwashelsUI::FieldView field { processor };
    ContentPlayback playback { processor, field };
    SwashelsUI::PrintoutView printout;
    juce::Component window;
};
} // namespace

TEST_F (FieldWindow, framesArePaintedByTheWindowAndLightTheReadCells)
{
    field.lastText = processor.getText();
    field.field.text = field.field.makeText (Swashels::Field::decode (field.lastText.toStdString()));
    field.dirty = true;

    const auto& order = field.field.text->orders[60];
    ASSERT_FALSE (order.cells.empty());

    for (int step = 0; step < 30; ++step)
    {
        Swashels::ReadEvent e;
        e.reader = 1;
        e.column = 60;
        e.cell = order.cells[(size_t) step % order.cells.size()];
        e.character = field.field.text->cellChar[(size_t) e.cell];
        e.code = field.field.text->cellCode[(size_t) e.cell];
        e.kind = e.code >> 5;
        e.note = e.readerNote = 60;
        e.distance = order.dist[(size_t) step % order.cells.size()];
        e.duration = 0.2;
        e.level = 1.0;
        playback.play (e, ContentPlayback::Timing::due);
        frame();
    }

    EXPECT_GE (field.counters.baseRebuilds, 1);
    // The peer may hold a paint back until the X server has taken the last
    // one; then every level on screen is the computed one, spaces dark.
    const auto shownAsComputed = [this] {
        for (int cell = 0; cell < field.field.cells; ++cell)
            if (field.drawn[(size_t) cell] != (field.shownCell (cell) == U' ' ? 0 : field.levels[(size_t) cell]))
                return false;
        return true;
    };
    EXPECT_TRUE (pumpUntil (shownAsComputed));

    EXPECT_GT (std::count_if (field.drawn.begin(), field.drawn.end(), [] (uint8_t l) { return l >= 10; }), 5);
    EXPECT_GE (printout.framesDrawn, 1);
    ASSERT_EQ (printout.lines.size(), 1u);
    EXPECT_EQ (printout.lines[0].glyphs.size(), 30u);
}

TEST_F (FieldWindow, aRealPressOnTheFieldHoldsANoteUntilRelease)
{
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs xdotool";

    const auto at = field.localPointToGlobal (juce::Point<int> (564, 120)); // C4 at this width
    xdotool ({ "mousemove", juce::String (at.x), juce::String (at.y) });
    ASSERT_TRUE (pumpUntil ([this] { return field.isMouseOver(); }));

    xdotool ({ "mousedown", "1" });
    ASSERT_TRUE (pumpUntil ([this] { return field.mouseNote >= 0; }));
    EXPECT_EQ (field.mouseNote, 60);
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 60));

    xdotool ({ "mouseup", "1" });
    ASSERT_TRUE (pumpUntil ([this] { return field.mouseNote < 0; }));
    EXPECT_FALSE (processor.keyboardState.isNoteOn (1, 60));
}

// The printout's line state machine on explicit time: which reader prints on
// which line, who waits and for how long, separators, shared lines, the idle
// close, clear, and the note names.

#include "ViewTestSupport.h"

#include "editor/widgets/PrintoutView.h"

#include <gtest/gtest.h>

using SwashelsUI::PrintoutView;
using viewtest::ended;
using viewtest::read;

namespace
{
// Joins the characters of a line's glyphs in order, separator glyphs included, so a whole line can
// be compared as one string.
std::u32string printed (const PrintoutView::Line& line)
{
    std::u32string s;
    for (const auto& g : line.glyphs)
        s += g.character;
    return s;
}
} // namespace

// The octave is the floored quotient by 12 minus 2, and the pitch class stays in 0..11 for
// negative notes: 60 gives 5 - 2 = 3 (C3), -1 gives octave -3 with class 11 (B-3), and 127 gives
// 10 - 2 = 8 with class 7 (G8).
TEST (PrintoutNoteName, namesPitchClassAndOctaveFromMiddleCAsC3)
{
    struct Case { int note; const char* name; };
    const Case cases[] = {
        { 60, "C3" }, { 0, "C-2" }, { 21, "A-1" }, { 108, "C7" }, { 61, "C#3" },
        { 71, "B3" }, { 127, "G8" }, { -1, "B-3" }, { -12, "C-3" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PrintoutView::noteName (c.note), juce::String (c.name)) << c.note;
}

TEST (Printout, firstReaderOpensALineAndPrintsWithDetail)
{
    PrintoutView p;
    p.add (read (7, 12, U'a', 2, 0x61, 72, 55));

    ASSERT_EQ (p.lines.size(), 1u);
    EXPECT_EQ (p.lineOf.at (7), 0);
    const auto& line = p.lines[0];
    EXPECT_EQ (printed (line), U"a");
    EXPECT_EQ (line.glyphs[0].kind, 2);
    EXPECT_EQ (line.note, 55);
    // The detail holds the quoted character, its hex code, the kind's name and a note name; C4
    // here matches 72, while line.note holds 55.
    EXPECT_EQ (line.detail, juce::String ("'a' 0x61  BLIP  C4"));
    // A new line starts with its newest glyph fully offset (scroll 1) and at almost no height
    // (weight 0.001), ready to ease in.
    EXPECT_EQ (line.scroll, 1.0f);
    EXPECT_EQ (line.weight, 0.001f);
    // The clock has not advanced, so the first activity is recorded at 0.
    EXPECT_EQ (p.lastActivity, 0.0);
}

TEST (Printout, startedAndChangedEventsAreIgnored)
{
    PrintoutView p;
    auto started = read (1, 3, U'x');
    started.started = true;
    auto changed = read (1, 3, U'x');
    changed.changed = true;
    p.add (started);
    p.add (changed);

    EXPECT_TRUE (p.lines.empty());
    EXPECT_TRUE (p.waiting.empty());
}

TEST (Printout, aRestPrintsADotAndKeepsTheDetail)
{
    PrintoutView p;
    p.add (read (1, 4, U'q', 3, 0x71, 60));
    // A negative position is a rest: it adds a glyph of kind -1 but leaves the detail naming the
    // last character.
    p.add (read (1, -1, U' ', 3, 0, 60));

    const auto& line = p.lines[0];
    ASSERT_EQ (line.glyphs.size(), 2u);
    EXPECT_EQ (line.glyphs[1].kind, -1);
    EXPECT_EQ (line.detail, juce::String ("'q' 0x71  BEEP  C3"));
}

TEST (Printout, secondReaderContinuesTheFirstsLineWhenItEndsWithinAQuarterSecond)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (read (2, 1, U'b'));
    EXPECT_EQ (p.waiting.count (2), 1u);
    EXPECT_EQ (p.lines.size(), 1u);

    p.advance (0.2);
    p.add (read (2, 2, U'c'));
    p.add (ended (1));

    EXPECT_TRUE (p.waiting.empty());
    ASSERT_EQ (p.lines.size(), 1u);
    EXPECT_EQ (printed (p.lines[0]), U"a|bc");
    EXPECT_EQ (p.lines[0].glyphs[1].kind, -2);
    EXPECT_EQ (p.lineOf.at (2), 0);
    EXPECT_EQ (p.lineOf.count (1), 0u);
    EXPECT_EQ (p.lines[0].voices, std::set<int> { 2 });
}

TEST (Printout, secondReaderGetsItsOwnLineAfterAQuarterSecondWithItsQueuedCharacters)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (read (2, 1, U'b'));
    p.add (read (2, 2, U'c'));

    p.advance (0.25); // not yet: the wait must exceed a quarter second
    EXPECT_EQ (p.waiting.count (2), 1u);

    p.advance (0.01);
    EXPECT_TRUE (p.waiting.empty());
    ASSERT_EQ (p.lines.size(), 2u);
    EXPECT_EQ (printed (p.lines[1]), U"bc");
    EXPECT_EQ (p.lineOf.at (2), 1);
}

TEST (Printout, aSeventhReaderSharesTheSixthLine)
{
    PrintoutView p;

    for (int r = 1; r <= 7; ++r)
        p.add (read (r, r, (char32_t) (U'a' + r)));

    p.advance (0.3);

    ASSERT_EQ (p.lines.size(), 6u);
    EXPECT_EQ (p.lines[5].voices, (std::set<int> { 6, 7 }));
    EXPECT_EQ (p.lineOf.at (7), 5);
    EXPECT_EQ (printed (p.lines[5]), U"gh"); // the sixth reader's glyph, then the seventh's

    p.add (read (1, 9, U'z'));
    EXPECT_EQ (printed (p.lines[0]), U"bz");
}

TEST (Printout, anEndedReaderWaitingForALineFreesItAtOnceAfterPrinting)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (read (2, 1, U'b'));
    p.add (ended (2));

    EXPECT_TRUE (p.waiting.empty());
    ASSERT_EQ (p.lines.size(), 2u);
    EXPECT_EQ (printed (p.lines[1]), U"b");
    EXPECT_TRUE (p.lines[1].voices.empty());
    // Ending while queued prints the queued characters on a fresh line and frees it at once, with
    // freedAt taken from the clock, here 0.
    EXPECT_EQ (p.lines[1].freedAt, 0.0);
}

TEST (Printout, anUnknownEndedReaderOnlyLetsWaitingReadersIn)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (ended (1));
    p.add (ended (99));

    // An end for a reader that holds no line changes no line.
    ASSERT_EQ (p.lines.size(), 1u);
    EXPECT_TRUE (p.lines[0].voices.empty());
    EXPECT_TRUE (p.lineOf.empty());
}

TEST (Printout, aFreedLineIsReusedByTheNextReaderAfterASeparator)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.advance (0.5);
    p.add (ended (1));
    EXPECT_EQ (p.lines[0].freedAt, 0.5);

    p.add (read (2, 1, U'b'));
    // The next reader takes the freed line, and a separator divides the two readers' text.
    EXPECT_EQ (printed (p.lines[0]), U"a|b");
}

TEST (Printout, theBestFreeLineIsTheOneFreedLast)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (read (2, 1, U'b'));
    p.advance (0.3);
    ASSERT_EQ (p.lines.size(), 2u);

    p.add (ended (2));
    p.advance (0.1);
    p.add (ended (1)); // line 0 freed last
    p.add (read (3, 2, U'c'));

    EXPECT_EQ (p.lineOf.at (3), 0);
}

TEST (Printout, linesKeepAtMost240Glyphs)
{
    PrintoutView p;

    for (int i = 0; i < 300; ++i)
        p.add (read (1, i % 2800, (char32_t) (U'a' + i % 26)));

    ASSERT_EQ (p.lines[0].glyphs.size(), 240u);
    // Of 300 glyphs only the newest 240 stay, so the front is glyph 60: 'a' + 60 % 26, which is
    // 'i'.
    EXPECT_EQ (p.lines[0].glyphs.front().character, (char32_t) (U'a' + 60 % 26));
}

TEST (Printout, idleLinesCloseExceptTheOneFreedLast)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (read (2, 1, U'b'));
    p.advance (0.3);
    p.add (read (2, 2, U'c')); // last activity at 0.3
    p.add (ended (2));
    p.advance (0.1);
    p.add (ended (1)); // line 0 freed last
    ASSERT_EQ (p.lines.size(), 2u);

    // At 1.4 s on the clock, 1.1 s after the last activity, no line has begun to close.
    for (int i = 0; i < 10; ++i)
        p.advance (0.1);
    EXPECT_FALSE (p.lines[0].closing);
    EXPECT_FALSE (p.lines[1].closing);

    for (int i = 0; i < 40; ++i)
        p.advance (0.1);

    ASSERT_EQ (p.lines.size(), 1u);
    EXPECT_EQ (printed (p.lines[0]), U"a");
    EXPECT_FALSE (p.lines[0].closing);
    EXPECT_NEAR (p.lines[0].weight, 1.0f, 1e-3f);
}

TEST (Printout, aSingleLineNeverClosesAndReadersStillFindIt)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (ended (1));

    for (int i = 0; i < 100; ++i)
        p.advance (0.1);

    // With one line only, it stays open however long the view idles.
    ASSERT_EQ (p.lines.size(), 1u);
    EXPECT_FALSE (p.lines[0].closing);
}

TEST (Printout, removingAClosedLineShiftsTheLinesOfReadersAfterIt)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (read (2, 1, U'b'));
    p.add (read (3, 2, U'c'));
    p.advance (0.3);
    ASSERT_EQ (p.lines.size(), 3u);
    p.add (ended (1));

    // Sets the flag by hand so the removal is tested without waiting for the idle rule.
    p.lines[0].closing = true; // as the idle rule would
    for (int i = 0; i < 30; ++i)
        p.advance (0.05);

    ASSERT_EQ (p.lines.size(), 2u);
    EXPECT_EQ (p.lineOf.at (2), 0);
    EXPECT_EQ (p.lineOf.at (3), 1);
    p.add (read (3, 3, U'd'));
    EXPECT_EQ (printed (p.lines[1]), U"cd");
}

TEST (Printout, linesEaseInAndTheNewestGlyphSlidesIn)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.advance (0.03);

    // After 0.03 s the scroll has halved and the weight has covered 0.03 / 0.18 of the way from
    // 0.001 to 1, about 0.1675.
    EXPECT_NEAR (p.lines[0].scroll, 0.5f, 1e-6f);
    EXPECT_NEAR (p.lines[0].weight, 0.001f + 0.999f * (0.03f / 0.18f), 1e-6f);
}

TEST (Printout, clearDropsLinesAndWaitersButKeepsTheClock)
{
    PrintoutView p;
    p.add (read (1, 0, U'a'));
    p.add (read (2, 1, U'b'));
    p.advance (0.1);
    p.clear();

    EXPECT_TRUE (p.lines.empty());
    EXPECT_TRUE (p.lineOf.empty());
    EXPECT_TRUE (p.waiting.empty());
    // The clock keeps its 0.1, while lastActivity stays 0 because both reads came at clock 0.
    EXPECT_DOUBLE_EQ (p.clock, 0.1);
    EXPECT_DOUBLE_EQ (p.lastActivity, 0.0);
}

// The content's rectangles at the design size, and the rules that keep them
// sane at other sizes.

#include "editor/ContentLayout.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;

// Each case carries a label, so a failing rectangle names itself in the message.
struct Expected
{
    const char* name;
    R actual;
    R expected;
};

// EXPECT_EQ does not stop the test, so every mismatch is reported with both rectangles, not just
// the first one.
void expectAll (std::initializer_list<Expected> cases)
{
    for (auto& c : cases)
        EXPECT_EQ (c.actual, c.expected) << c.name << ": " << c.actual.toString() << " expected " << c.expected.toString();
}
} // namespace

TEST (ContentLayout, StripsAtDesignSize)
{
    // At 1280 x 816 the strips stack with a 16 px side margin (1280 - 32 = 1248): header 0-58,
    // sections 68-345, printout 355-435, text row 445-485, field 495-732, keys 732-776, footer
    // 782-810.
    const auto l = layoutContent (1280, 816);
    // The columns are 256, 320, 256 and 332 wide with 28 px gaps (272 + 28 = 300, 620 + 28 = 648,
    // 904 + 28 = 932, ending at 1264). Each 1 px divider sits 13 px into its gap (272 + 13 = 285)
    // and runs from 6 px below the section top down to 345.
    expectAll ({
        { "header", l.header, { 16, 0, 1248, 58 } },
        { "footer", l.footer, { 16, 782, 1248, 28 } },
        { "keys", l.keys, { 16, 732, 1248, 44 } },
        { "field", l.field, { 16, 495, 1248, 237 } },
        { "textRow", l.textRow, { 16, 445, 1248, 40 } },
        { "printout", l.printout, { 16, 355, 1248, 80 } },
        { "sections", l.sections, { 16, 68, 1248, 277 } },
        { "column 1", l.columns[0], { 16, 68, 256, 277 } },
        { "column 2", l.columns[1], { 300, 68, 320, 277 } },
        { "column 3", l.columns[2], { 648, 68, 256, 277 } },
        { "column 4", l.columns[3], { 932, 68, 332, 277 } },
        { "divider 1", l.dividers[0], { 285, 74, 1, 271 } },
        { "divider 2", l.dividers[1], { 633, 74, 1, 271 } },
        { "divider 3", l.dividers[2], { 917, 74, 1, 271 } },
        { "header band 1", l.sectionHeaders[0], { 16, 68, 256, 24 } },
        { "header band 4", l.sectionHeaders[3], { 932, 68, 332, 24 } },
    });
}

TEST (ContentLayout, SectionControlsAtDesignSize)
{
    // Header bands take 68-92 and rows start at 94, 26 px apart. Knobs are 64 x 84 from y 204, so
    // four knobs fill a 256 px column and five fill 320.
    const auto l = layoutContent (1280, 816);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (l.readRows[(size_t) i], R (16, 94 + 26 * i, 256, 26)) << i;
        EXPECT_EQ (l.readKnobs[(size_t) i], R (16 + 64 * i, 204, 64, 84)) << i;
        EXPECT_EQ (l.soundRows[(size_t) i], R (300, 94 + 26 * i, 320, 26)) << i;
        EXPECT_EQ (l.textKnobs[(size_t) i], R (648 + 64 * i, 204, 64, 84)) << i;
    }
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (l.soundKnobs[(size_t) i], R (300 + 64 * i, 204, 64, 84)) << i;
        EXPECT_EQ (l.effectsTopLine[(size_t) i], R (932 + 64 * i, 94, 64, 84)) << i;
        EXPECT_EQ (l.effectsBottomLine[(size_t) i], R (932 + 64 * i, 204, 64, 84)) << i;
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (l.robotRows[(size_t) i], R (648, 94 + 26 * i, 256, 26)) << i;

    // Restart is right-aligned in column 3 (904 - 64 = 840). The single row follows the three
    // robot rows (94 + 3 x 26 = 172). The legend runs from 290 to the section bottom at 345. Mix
    // is right-aligned in column 4 (1264 - 48 = 1216).
    expectAll ({
        { "restart", l.restartButton, { 840, 173, 64, 16 } },
        { "single row", l.robotSingleRow, { 648, 172, 178, 26 } },
        { "legend", l.legend, { 648, 290, 256, 55 } },
        { "mix", l.mixButton, { 1216, 69, 48, 18 } },
    });
}

TEST (ContentLayout, TextRowAtDesignSize)
{
    // The box spans 16-582. The switches follow it with 8 or 12 px gaps (590, 694, 766, 858, 1042)
    // and 4 px before the mod wheel, which ends at 1264; each switch sits 1 px inside the 40 px
    // row.
    const auto l = layoutContent (1280, 816);
    expectAll ({
        { "text box", l.textBox, { 16, 445, 566, 40 } },
        { "keep text", l.keepTextSwitch, { 590, 446, 92, 38 } },
        { "font", l.fontButton, { 548, 452, 28, 26 } },
        { "fit", l.fitButton, { 486, 452, 54, 26 } },
        { "hold", l.holdSwitch, { 694, 446, 64, 38 } },
        { "read on", l.readOnSwitch, { 766, 446, 84, 38 } },
        { "chord", l.chordRow, { 858, 446, 176, 38 } },
        { "wheel", l.wheelBar, { 1042, 446, 18, 38 } },
        { "mod wheel", l.modWheelRow, { 1064, 446, 200, 38 } },
    });

    // The fit and font buttons sit inside the text box's 96 px right border.
    EXPECT_GE (l.fitButton.getX(), l.textBox.getRight() - 96);
    // The fit button's left edge is exactly 582 - 96 = 486, so the first bound holds with nothing
    // to spare.
    EXPECT_LE (l.fontButton.getRight(), l.textBox.getRight());
}

TEST (ContentLayout, KeyBoxCentredBetweenPillAndAbout)
{
    // The header's pill is 400 wide, centred; the About button is at its right end.
    const R header (16, 0, 1248, 58);
    // The box is 30 tall in a 58 px header, so it is centred at y = (58 - 30) / 2 = 14.
    EXPECT_EQ (keyBoxBounds (header, 424 + 400, 1248 - 30), R (916, 14, 250, 30));

    // No free span: the box still gets its size, centred on the crossing point.
    const auto cramped = keyBoxBounds (header, 600, 610);
    // The span here is only 10 px wide, so only the size is pinned, not the position.
    EXPECT_EQ (cramped.getWidth(), 250);
    EXPECT_EQ (cramped.getHeight(), 30);
}

TEST (ContentLayout, TinyAndOddSizesNeverGoNegative)
{
    // Sizes run from zero, through one pixel past the design size, to twice it, so any margin that
    // outruns the space would show as a negative width or height.
    for (auto size : { std::pair { 0, 0 }, { 10, 10 }, { 100, 60 }, { 400, 300 }, { 1281, 817 }, { 2560, 1632 } })
    {
        const auto l = layoutContent (size.first, size.second);
        for (auto r : { l.header, l.footer, l.keys, l.field, l.textRow, l.printout, l.sections, l.textBox,
                        l.fitButton, l.fontButton, l.legend, l.mixButton, l.robotSingleRow, l.modWheelRow })
        {
            EXPECT_GE (r.getWidth(), 0) << size.first << "x" << size.second;
            EXPECT_GE (r.getHeight(), 0) << size.first << "x" << size.second;
        }
        for (auto d : l.dividers)
            EXPECT_GE (d.getHeight(), 0);
    }
}

TEST (ContentLayout, FieldKeepsTheGridProportions)
{
    // Twice the design width: the field's height follows its width.
    const auto l = layoutContent (2560, 1632);
    // The width is 2560 - 32 = 2528, and the height keeps the design field's 237 / 1248 ratio.
    EXPECT_EQ (l.field.getWidth(), 2528);
    EXPECT_EQ (l.field.getHeight(), 480); // 2528 x 0.18989 = 480.05
}

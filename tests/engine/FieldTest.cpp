// Field geometry, ripple orders, decoding and text models.

#include <gtest/gtest.h>

#include "engine/Field.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

using Swashels::Field;
using Swashels::Order;

namespace
{
// The ripple order written out directly from its definition, for comparison
// with the field's cached evaluation.
Order referenceRippleOrder (const Field& f, int c)
{
    // Distances are stored as floats before sorting, so the comparison sees the rounded values the
    // field keeps.
    std::vector<float> d ((size_t) f.cells);
    // The source sits at the centre of column c, on the grid's bottom edge, where y equals height.
    const double sx = (c + 0.5) * f.cellW;
    for (int i = 0; i < f.cells; ++i)
    {
        const double dx = (i % f.cols + 0.5) * f.cellW - sx;
        // With height equal to rows × cellH, the bottom cell is half a cell above the source. Its
        // distance is therefore cellH / 2.
        const double dy = (i / f.cols + 0.5) * f.cellH - f.height;
        // Adding 0.01 to cells left of the source puts each right-hand mirror ahead of its left
        // twin. stable_sort keeps cell index order for any remaining ties.
        d[(size_t) i] = (float) (std::hypot (dx, dy) + (dx < 0 ? 0.01 : 0.0));
    }
    Order o;
    o.cells.resize ((size_t) f.cells);
    std::iota (o.cells.begin(), o.cells.end(), 0);
    std::stable_sort (o.cells.begin(), o.cells.end(), [&] (int a, int b) { return d[(size_t) a] < d[(size_t) b]; });
    for (int cell : o.cells)
        o.dist.push_back (d[(size_t) cell]);
    return o;
}

// The text order written out directly from its definition.
Order referenceTextOrder (const Field& f, const std::u32string& chars, int c)
{
    // Cell m holds character m % len, so each character index looks for its nearest copy among
    // those cells.
    const int len = (int) chars.size();
    std::vector<float> best ((size_t) len, 1e9f);
    std::vector<int> bestCell ((size_t) len, -1);
    for (int m = 0; m < f.cells; ++m)
    {
        const int k = m % len;
        const double d = std::hypot ((m % f.cols + 0.5) * f.cellW - (c + 0.5) * f.cellW,
                                     (m / f.cols + 0.5) * f.cellH - f.height);
        // The strict comparison keeps the earlier copy unless the later one is nearer as a float.
        // Unlike the ripple order, there is no left bias here.
        if (d < (double) best[(size_t) k])
        {
            best[(size_t) k] = (float) d;
            bestCell[(size_t) k] = m;
        }
    }
    Order o;
    for (int k = 0; k < len; ++k)
    {
        // Only when the text is longer than the grid do some indices have no cell, and these are
        // left out.
        if (bestCell[(size_t) k] < 0)
            continue;
        o.cells.push_back (bestCell[(size_t) k]);
        o.dist.push_back (best[(size_t) k]);
        o.spacing.push_back (1.0f);
    }
    return o;
}

// Cycles through a to z, so length 30 gives the alphabet followed by "abcd".
std::u32string repeatedText (int length)
{
    std::u32string s;
    for (int i = 0; i < length; ++i)
        s.push_back ((char32_t) (U'a' + i % 26));
    return s;
}
} // namespace

// 175 columns × 16 rows gives 2800 cells. The height is 16 × 225/13 = 3600/13, and an empty field
// starts with the text ".".
TEST (Field, newFieldHasTheStandardGridAndTheFullStopText)
{
    Field f;
    EXPECT_EQ (f.cols, 175);
    EXPECT_EQ (f.rows, 16);
    EXPECT_EQ (f.cells, 2800);
    EXPECT_DOUBLE_EQ (f.cellW, 25.0 / 3.0);
    EXPECT_DOUBLE_EQ (f.cellH, 225.0 / 13.0);
    EXPECT_DOUBLE_EQ (f.height, 3600.0 / 13.0);
    ASSERT_EQ (f.orders.size(), 175u);
    ASSERT_NE (f.text, nullptr);
    EXPECT_EQ (f.text->chars, U".");
}

TEST (Field, setGridKeepsTheCurrentTextAndRemakesItForTheNewGrid)
{
    Field f;
    f.text = f.makeText (U"hello");
    // A 10 × 4 grid has 40 cells and one order per column. Its height is 4 rows × 3.0 = 12.
    f.setGrid (10, 4, 2.0, 3.0);
    ASSERT_NE (f.text, nullptr);
    EXPECT_EQ (f.text->chars, U"hello");
    EXPECT_EQ (f.text->cellChar.size(), 40u);
    EXPECT_EQ (f.text->orders.size(), 10u);
    EXPECT_EQ (f.orders.size(), 10u);
    EXPECT_DOUBLE_EQ (f.height, 12.0);
}

TEST (Field, decodeIsLenient)
{
    struct Case { std::string bytes; std::u32string expected; };
    // For a truncated sequence, only the lead byte's payload bits are kept: 0xC3 gives 0x03, and
    // 0xE2 gives 0x02. Following bytes are not checked, so C3 41 gives (0x03 << 6) | 0x01 = 0xC1.
    const Case cases[] = {
        { "", U"" },
        { "abc", U"abc" },
        { "\xC3\xA9", U"\u00E9" },
        { "\xC3", std::u32string (1, 0x03) },                     // truncated: the masked lead byte
        { "a\xC3", std::u32string (U"a") + char32_t (0x03) },
        { "\xE2\x82", std::u32string { 0x02, 0x82 } },            // truncated three-byte sequence
        { "\x80", std::u32string (1, 0x80) },                     // stray continuation byte
        { "\xFF", std::u32string (1, 0xFF) },
        { "\xF8\x41", std::u32string { 0xF8, 0x41 } },
        { "\xF0\x9F\x98\x80", U"\U0001F600" },
        { "\xC3\x41", std::u32string (1, 0xC1) },                 // following bytes count whatever their form
        { "\xC0\x80", std::u32string (1, 0x00) },                 // overlong forms pass through
        { "\xED\xA0\x80", std::u32string (1, 0xD800) },           // and so do surrogates
        { "\xE2\x82\xAC!", U"\u20AC!" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (Field::decode (c.bytes), c.expected) << "input bytes: " << c.bytes.size();
}

TEST (Field, makeTextNormalisesSpaces)
{
    struct Case { std::u32string input; std::u32string expected; };
    // Whitespace becomes plain spaces. A CR LF pair or a run of newlines collapses to one space,
    // but "\n \n" keeps three spaces. Each of U+2028 and U+2029 still gives its own space. A text
    // of only whitespace becomes ".".
    const Case cases[] = {
        { U"", U"." },
        { U"   ", U"." },
        { U" \t\r\n \v\f", U"." },
        { U"\u00A0\u3000\uFEFF", U"." },
        { U"a\r\nb", U"a b" },
        { U"a\n\n\nb", U"a b" },
        { U"a\n \nb", U"a   b" },
        { U"a\tb", U"a b" },
        { U"a\u00A0b", U"a b" },
        { U"a\u3000b", U"a b" },
        { U"a\u1680\u2000\u200A\u2028\u2029\u202F\u205F\uFEFFb", U"a        b" },
        { U"a\u200Bb", U"a\u200Bb" }, // a zero-width space is not a space here
        { U"  a  b  ", U"  a  b  " }, // nothing trimmed, runs of spaces kept
        { U"\n.", U" ." },
    };
    Field f;
    for (const auto& c : cases)
        EXPECT_EQ (f.makeText (c.input)->chars, c.expected);
}

TEST (Field, glyphsListDistinctCharactersThenTheMutateSet)
{
    struct Case { std::u32string input; std::u32string expected; };
    // Glyphs are the distinct non-space characters in order of first use, followed by the whole
    // mutate set ".:+*#%01". That set is appended even where it repeats, as with 0 and 1 in
    // "b0b1". Empty text starts from ".".
    const Case cases[] = {
        { U"", U"..:+*#%01" },
        { U" \n\t ", U"..:+*#%01" },
        { U"abca b", U"abc.:+*#%01" },
        { U"b0b1", U"b01.:+*#%01" },
        { U"\u00E9\u00E9 x", U"\u00E9x.:+*#%01" },
    };
    Field f;
    for (const auto& c : cases)
        EXPECT_EQ (f.makeText (c.input)->glyphs, c.expected);
}

TEST (Field, cellsRepeatTheTextRowAfterRow)
{
    Field f;
    const auto t = f.makeText (U"abc d");
    ASSERT_EQ (t->cellChar.size(), 2800u);
    ASSERT_EQ (t->cellCode.size(), 2800u);
    for (int m = 0; m < 2800; ++m)
    {
        // Cells are filled row after row by repeating the text, spaces included. wordOf and
        // wordStart have one entry per text character, not per cell.
        ASSERT_EQ (t->cellChar[(size_t) m], U"abc d"[m % 5]) << m;
        ASSERT_EQ (t->cellCode[(size_t) m], (int) U"abc d"[m % 5]) << m;
    }
    EXPECT_EQ (t->wordOf.size(), 5u);
    EXPECT_EQ (t->wordStart.size(), 5u);
}

TEST (Field, charactersOutsideWordsBelongToNone)
{
    Field f;
    const auto t = f.makeText (U"+-= .!");
    // Symbols and punctuation form no words, so every character maps to −1 and the word lists stay
    // empty.
    EXPECT_EQ (t->wordOf, std::vector<int> (6, -1));
    EXPECT_EQ (t->wordStart, std::vector<unsigned char> (6, 0));
    EXPECT_TRUE (t->words.empty());
    EXPECT_TRUE (t->wordLength.empty());
    EXPECT_TRUE (t->syllables.empty());
}

TEST (Field, cellCodeIsTheLowByteOfTheCharacter)
{
    struct Case { char32_t c; int code; };
    const Case cases[] = {
        { U'A', 0x41 }, { 0xE9, 0xE9 }, { 0x141, 0x41 }, { 0x3B1, 0xB1 }, { 0x1F600, 0x00 }, { 0x1FFFFF, 0xFF },
    };
    Field f;
    for (const auto& c : cases)
    {
        const auto t = f.makeText (std::u32string (1, c.c));
        EXPECT_EQ (t->cellCode[0], c.code) << std::hex << (unsigned) c.c;
        EXPECT_EQ (t->cellChar[0], c.c);
    }
}

TEST (Field, rippleOrderStartsAtTheColumnsBottomCell)
{
    Field f;
    for (int c = 0; c < f.cols; ++c)
    {
        const auto& o = f.orders[(size_t) c];
        ASSERT_EQ (o.cells.size(), 2800u);
        ASSERT_EQ (o.dist.size(), 2800u);
        ASSERT_EQ (o.spacing.size(), 2800u);
        // Row 15 is the bottom row. Its cell in the column is nearest the source, at half a cell
        // height, and the first spacing is 0.
        EXPECT_EQ (o.cells[0], 15 * 175 + c);
        EXPECT_EQ (o.dist[0], (float) (f.cellH / 2));
        EXPECT_EQ (o.spacing[0], 0.0f);
    }
}

TEST (Field, rippleOrderListsTheRightMirrorFirst)
{
    Field f;
    const auto& o = f.orders[87];
    auto position = [&] (int cell) { return std::find (o.cells.begin(), o.cells.end(), cell) - o.cells.begin(); };

    for (int j = 1; j <= 5; ++j)
    {
        // For column 87, the right neighbour j cells away must come before the left one, 0.01
        // farther.
        const int right = 15 * 175 + 87 + j;
        const int left = 15 * 175 + 87 - j;
        const auto pr = position (right);
        const auto pl = position (left);
        EXPECT_LT (pr, pl) << j;
        EXPECT_NEAR (o.dist[(size_t) pl] - o.dist[(size_t) pr], 0.01f, 1e-4f) << j;
    }
}

TEST (Field, rippleOrdersMatchTheirDefinition)
{
    Field f;
    for (int c = 0; c < f.cols; ++c)
    {
        const auto expected = referenceRippleOrder (f, c);
        ASSERT_EQ (f.orders[(size_t) c].cells, expected.cells) << "column " << c;
        ASSERT_EQ (f.orders[(size_t) c].dist, expected.dist) << "column " << c;
    }
}

// A 3 x 2 grid of unit cells, worked by hand: the source of column 1 sits at
// (1.5, 2); the left neighbours carry the 0.01 bias.
TEST (Field, rippleOrderAndSpacingOnASmallGrid)
{
    Field f;
    f.setGrid (3, 2, 1.0, 1.0);
    const auto& o = f.orders[1];

    // The source is at (1.5, 2). Cell 4 is at 0.5 and cell 5 at √1.25; cell 3 is at the same
    // distance plus 0.01; then come cell 1 at 1.5, cell 2 at √3.25, and cell 0 at √3.25 + 0.01.
    EXPECT_EQ (o.cells, (std::vector<int> { 4, 5, 3, 1, 2, 0 }));
    const double r1 = std::hypot (1.0, 0.5);
    const double r2 = std::hypot (1.0, 1.5);
    const std::vector<float> dist { 0.5f, (float) r1, (float) (r1 + 0.01), 1.5f, (float) r2, (float) (r2 + 0.01) };
    EXPECT_EQ (o.dist, dist);

    // Every window spans gaps 1..5, whose sum is the whole rise of the order.
    const double mean = ((double) dist[5] - (double) dist[0]) / 5.0;
    EXPECT_EQ (o.spacing[0], 0.0f);
    for (size_t i = 1; i < 6; ++i)
        EXPECT_NEAR (o.spacing[i], (dist[i] - dist[i - 1]) / mean, 1e-5) << i;
}

TEST (Field, spacingIsOneWhereTheNeighbourhoodDoesNotMove)
{
    // A single row of one column: one cell, no gaps at all.
    Field f;
    f.setGrid (1, 1, 1.0, 1.0);
    ASSERT_EQ (f.orders[0].spacing.size(), 1u);
    // With a single cell there are no gaps, so its spacing is 1 rather than the 0 that starts
    // larger orders.
    EXPECT_EQ (f.orders[0].spacing[0], 1.0f);
}

TEST (Field, textOrderOfOneCharacterIsTheColumnsBottomCell)
{
    Field f;
    const auto t = f.makeText (U"x");
    ASSERT_EQ (t->orders.size(), 175u);
    for (int c = 0; c < 175; ++c)
    {
        const auto& o = t->orders[(size_t) c];
        ASSERT_EQ (o.cells.size(), 1u);
        EXPECT_EQ (o.cells[0], 15 * 175 + c);
        // A one-character text has one copy per cell. Each column's nearest copy is therefore its
        // own bottom cell, at cellH / 2.
        EXPECT_EQ (o.dist[0], (float) (f.cellH / 2));
        EXPECT_EQ (o.spacing, std::vector<float> { 1.0f });
    }
    for (char32_t c : t->cellChar)
        ASSERT_EQ (c, U'x');
}

TEST (Field, textOrderListsEachCharacterAtItsNearestCopy)
{
    Field f;
    f.setGrid (3, 2, 1.0, 1.0);
    // Column 0: "a" sits at cells 0, 2, 4 and "b" at 1, 3, 5; cell 3 is the
    // column's own bottom cell.
    const auto t = f.makeText (U"ab");
    const auto& o = t->orders[0];
    // Entries follow character index, not distance: 'a' first, at 1.118, then 'b', at 0.5.
    EXPECT_EQ (o.cells, (std::vector<int> { 4, 3 }));
    EXPECT_EQ (o.dist, (std::vector<float> { (float) std::hypot (1.0, 0.5), 0.5f }));
    EXPECT_EQ (o.spacing, (std::vector<float> { 1.0f, 1.0f }));
}

// The kept distance is compared as the float it was stored as, so of two
// copies exactly equally near, the later one wins when the float rounded up.
// On a 3 x 1 grid of unit-wide cells "a" sits at cells 0 and 2, mirrored
// about column 1's source: sqrt (2) rounds down as a float, sqrt (5) up.
TEST (Field, textOrderTiesFollowTheStoredFloat)
{
    struct Case { double cellH; int expectedCell; };
    const Case cases[] = {
        { 2.0, 0 }, // distance sqrt (2): the earlier copy stays
        { 4.0, 2 }, // distance sqrt (5): the later copy wins
    };
    for (const auto& c : cases)
    {
        Field f;
        f.setGrid (3, 1, 1.0, c.cellH);
        const auto t = f.makeText (U"ab");
        EXPECT_EQ (t->orders[1].cells, (std::vector<int> { c.expectedCell, 1 })) << "cell height " << c.cellH;
    }
}

TEST (Field, textOrdersMatchTheirDefinition)
{
    Field f;
    // The lengths sit around one row (175) and the whole grid (2800), where the nearest copies
    // change pattern.
    for (const int length : { 1, 2, 3, 7, 174, 175, 176, 350, 1399, 2799, 2800 })
    {
        const auto t = f.makeText (repeatedText (length));
        for (int c = 0; c < f.cols; ++c)
        {
            const auto expected = referenceTextOrder (f, t->chars, c);
            ASSERT_EQ (t->orders[(size_t) c].cells, expected.cells) << "length " << length << " column " << c;
            ASSERT_EQ (t->orders[(size_t) c].dist, expected.dist) << "length " << length << " column " << c;
            ASSERT_EQ (t->orders[(size_t) c].spacing, expected.spacing);
        }
    }
}

TEST (Field, charactersBeyondTheLastCellHaveNoCell)
{
    Field f;
    const auto chars = repeatedText (3000);
    const auto t = f.makeText (chars);
    // Characters 2800 to 2999 stay in the text and its word tables but get no cell. Each of the
    // first 2800 characters has exactly one cell, so every column lists cells 0 to 2799 in
    // character order.
    EXPECT_EQ (t->chars.size(), 3000u);
    EXPECT_EQ (t->wordOf.size(), 3000u);
    for (int m = 0; m < 2800; ++m)
        ASSERT_EQ (t->cellChar[(size_t) m], chars[(size_t) m]);

    std::vector<int> everyCell (2800);
    std::iota (everyCell.begin(), everyCell.end(), 0);
    for (const auto& o : t->orders)
    {
        ASSERT_EQ (o.cells, everyCell);
        ASSERT_EQ (o.dist.size(), 2800u);
    }
}

TEST (Field, makeTextLeavesTheFieldAlone)
{
    Field f;
    // makeText builds and returns a new text, while the field keeps ".".
    const auto t = f.makeText (U"new text");
    EXPECT_EQ (f.text->chars, U".");
    EXPECT_EQ (t->chars, U"new text");
}

// Slices the content into its rectangles. Every cut takes what is left when
// less remains, so a small size never yields a negative rectangle.

#include "editor/ContentLayout.h"

#include <cmath>

namespace
{
using Rect = ContentLayout::Rect;

constexpr int margin = 16;
constexpr int columnGap = 28;
constexpr int headerBand = 24;
constexpr int rowHeight = 26;
constexpr int rowsAreaHeight = 104;
constexpr int knobHeight = 84;

// Field rows over field columns, in the field's own units: 16 rows of 225/13
// over 175 columns of 25/3, so the view keeps the grid's proportions.
constexpr double fieldAspect = (3600.0 / 13.0) / (4375.0 / 3.0);

template <size_t n>
void cutKnobs (Rect line, int unit, std::array<Rect, n>& knobs)
{
    for (auto& knob : knobs)
        knob = line.removeFromLeft (unit).withHeight (knobHeight);
}

template <size_t n>
void cutRows (Rect& area, std::array<Rect, n>& rows)
{
    for (auto& row : rows)
        row = area.removeFromTop (rowHeight);
}
} // namespace

ContentLayout layoutContent (int width, int height)
{
    ContentLayout l;
    const auto innerWidth = juce::jmax (0, width - 2 * margin);
    Rect area (margin, 0, innerWidth, juce::jmax (0, height));

    l.header = area.removeFromTop (58);
    area.removeFromTop (6);
    area.removeFromBottom (6);
    l.footer = area.removeFromBottom (28);
    area.removeFromBottom (6);
    l.keys = area.removeFromBottom (44);
    l.field = area.removeFromBottom ((int) std::lround (innerWidth * fieldAspect));
    area.removeFromBottom (10);
    l.textRow = area.removeFromBottom (40);
    area.removeFromBottom (10);
    l.printout = area.removeFromBottom (80);
    area.removeFromTop (4);
    area.removeFromBottom (10);
    l.sections = area;

    // Columns of 4, 5 and 4 units with 28 px gaps; Effects takes the rest.
    const auto unit = juce::jmax (0, (innerWidth - 84) / 18);
    auto columnsArea = l.sections;
    const int spans[3] = { 4 * unit, 5 * unit, 4 * unit };
    for (int i = 0; i < 3; ++i)
    {
        l.columns[(size_t) i] = columnsArea.removeFromLeft (spans[i]);
        const auto gap = columnsArea.removeFromLeft (columnGap);
        l.dividers[(size_t) i] = { gap.getX() + (gap.getWidth() - 1) / 2, l.sections.getY() + 6,
                                   1, juce::jmax (l.sections.getHeight(), 6) - 6 };
    }
    l.columns[3] = columnsArea;

    std::array<Rect, 4> rowsAreas, knobLines;
    for (size_t i = 0; i < 4; ++i)
    {
        auto column = l.columns[i];
        l.sectionHeaders[i] = column.removeFromTop (juce::jmin (headerBand, column.getHeight()));
        column.removeFromTop (2);
        rowsAreas[i] = column.removeFromTop (rowsAreaHeight);
        column.removeFromTop (6);
        knobLines[i] = column;
    }

    // 1 Reading.
    cutRows (rowsAreas[0], l.readRows);
    cutKnobs (knobLines[0], unit, l.readKnobs);

    // 2 Sound.
    cutRows (rowsAreas[1], l.soundRows);
    cutKnobs (knobLines[1], unit, l.soundKnobs);

    // 3 Your text: three rows, then the fourth row's line shared by the
    // Restart button (right) and one single row (left).
    {
        auto rows = rowsAreas[2];
        cutRows (rows, l.robotRows);
        const auto& column = l.columns[2];
        const auto fourthTop = rows.getY();
        l.restartButton = { column.getRight() - juce::jmin (64, column.getWidth()), fourthTop + 1, 64, 16 };
        l.robotSingleRow = { column.getX(), fourthTop, juce::jmax (column.getWidth(), 78) - 78, rows.getHeight() };
        cutKnobs (knobLines[2], unit, l.textKnobs);
        const auto line = knobLines[2];
        l.legend = { column.getX(), line.getY() + knobHeight + 2, column.getWidth(),
                     juce::jmax (0, line.getHeight() - knobHeight - 2) };
    }

    // 4 Effects: two lines of five slots, at the rows' top and at the knob line.
    cutKnobs (rowsAreas[3], unit, l.effectsTopLine);
    cutKnobs (knobLines[3], unit, l.effectsBottomLine);
    {
        auto band = l.sectionHeaders[3];
        band.removeFromBottom (5);
        l.mixButton = band.removeFromBottom (juce::jmin (18, band.getHeight()))
                          .removeFromRight (juce::jmin (48, band.getWidth()));
    }

    // Text row: the text box with keep-text on the left, the strip on the right.
    {
        auto left = l.textRow;
        auto right = left.removeFromRight (juce::jmin (innerWidth, 570));
        const auto trim = [&l] (Rect r) { return r.withY (l.textRow.getY() + 1).withHeight (juce::jmax (0, l.textRow.getHeight() - 2)); };

        left.removeFromRight (12);
        l.keepTextSwitch = trim (left.removeFromRight (92));
        left.removeFromRight (8);
        l.textBox = left;

        auto inBox = l.textBox;
        l.fontButton = inBox.removeFromRight (40).reduced (6, 7);
        auto fitSlot = inBox.removeFromRight (56);
        fitSlot.removeFromRight (2);
        l.fitButton = fitSlot.reduced (0, 7);

        l.holdSwitch = trim (right.removeFromLeft (64));
        right.removeFromLeft (8);
        l.readOnSwitch = trim (right.removeFromLeft (84));
        right.removeFromLeft (8);
        l.chordRow = trim (right.removeFromLeft (176));
        right.removeFromLeft (8);
        l.wheelBar = trim (right.removeFromLeft (18));
        right.removeFromLeft (4);
        l.modWheelRow = trim (right);
    }

    return l;
}

juce::Rectangle<int> keyBoxBounds (juce::Rectangle<int> header, int pillRight, int aboutLeft)
{
    const auto start = pillRight + 24;
    const auto end = aboutLeft - 16;
    const auto free = juce::jmax (0, end - start);
    const auto x0 = juce::jmin (start, end);
    return { header.getX() + x0 + (free - 250) / 2, header.getY() + (header.getHeight() - 30) / 2, 250, 30 };
}

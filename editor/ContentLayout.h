#pragma once

// Where every child of the editor's content sits, cut from the content's
// current size: header, the four parameter sections, printout, text row,
// field, keys and footer. Kept apart from the component so the rectangles can
// be computed (and checked) without building any widget.

#include <juce_graphics/juce_graphics.h>

#include <array>

struct ContentLayout
{
    static constexpr int readRowCount = 4, readKnobCount = 4;
    static constexpr int soundRowCount = 4, soundKnobCount = 5;
    static constexpr int robotRowCount = 3, textKnobCount = 4;
    static constexpr int effectsColumns = 5;

    using Rect = juce::Rectangle<int>;

    Rect header, footer, keys, field, textRow, printout, sections;

    // Reading, Sound, Your text, Effects.
    std::array<Rect, 4> columns;
    std::array<Rect, 4> sectionHeaders;
    std::array<Rect, 3> dividers;

    std::array<Rect, readRowCount> readRows;
    std::array<Rect, readKnobCount> readKnobs;
    std::array<Rect, soundRowCount> soundRows;
    std::array<Rect, soundKnobCount> soundKnobs;
    std::array<Rect, robotRowCount> robotRows;
    Rect restartButton;
    Rect robotSingleRow; // shared by the Auto vibrato and Intonation rows
    std::array<Rect, textKnobCount> textKnobs;
    Rect legend;

    // The Effects column's two lines of five knob slots.
    std::array<Rect, effectsColumns> effectsTopLine, effectsBottomLine;
    Rect mixButton;

    Rect textBox, fitButton, fontButton, keepTextSwitch;
    Rect holdSwitch, readOnSwitch, chordRow, wheelBar, modWheelRow;
};

// The layout for a content of the given size (1280 by 816 at design size).
ContentLayout layoutContent (int width, int height);

// The key box, centred in the header's free span between the preset pill and
// the About button (both given in header coordinates).
juce::Rectangle<int> keyBoxBounds (juce::Rectangle<int> header, int pillRight, int aboutLeft);

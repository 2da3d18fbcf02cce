#pragma once

// The field: a fixed grid of cells over which the typed text is laid, repeated,
// with one ripple order per column, and the immutable model of one text.

#include "engine/speech/Token.h"

#include <memory>
#include <string>
#include <vector>

namespace Swashels
{
// The reading order of one column: three parallel vectors of equal length.
struct Order
{
    std::vector<int> cells;     // cell indices in reading order
    std::vector<float> dist;    // distance of each cell from the column's ripple source
    std::vector<float> spacing; // distance step over the mean step of its neighbourhood
};

class Field
{
public:
    // The model of one typed text, built once by makeText.
    struct Text
    {
        struct Syllable
        {
            std::vector<speech::Token> tokens;
            int begin = 0; // index in chars of the syllable's first character
            int end = 0;   // index one past its last character
        };

        std::u32string chars;                          // normalised: never empty, never only spaces
        std::u32string glyphs;                         // distinct non-space characters, then ".:+*#%01"
        std::vector<char32_t> cellChar;                // one per cell
        std::vector<int> cellCode;                     // one per cell, 0..255
        std::vector<Order> orders;                     // one text order per column
        std::vector<int> wordOf;                       // one per character, -1 for none
        std::vector<unsigned char> wordStart;          // one per character
        std::vector<std::vector<speech::Token>> words; // per word, its pronunciation
        std::vector<int> wordLength;                   // per word, its number of characters
        std::vector<Syllable> syllables;               // all syllables in text order
        // The robot's units when it says Letters and Babble, so the audio
        // thread never scans the text for them: character indices, in text
        // order, of every character with a spoken spelling or a digit, and of
        // every non-space character.
        std::vector<int> letterUnits;
        std::vector<int> babbleUnits;
    };

    Field();

    int cols = 0;
    int rows = 0;
    int cells = 0;
    double cellW = 0.0;
    double cellH = 0.0;
    double height = 0.0;
    std::vector<Order> orders;  // one ripple order per column
    std::unique_ptr<Text> text; // never null once constructed

    void setGrid (int cols, int rows, double cellW, double cellH);
    Order makeRippleOrder (int column) const;

    static std::u32string decode (const std::string& utf8);
    std::unique_ptr<Text> makeText (const std::u32string& text) const;

    // The word stage of makeText: words, pronunciations and syllables.
    void addWords (Text& text) const;
    static void addSyllables (Text& text, const std::vector<speech::Token>& word, int first, int end);

private:
    // Cached distances from a column's ripple source, built by setGrid: the
    // distance of the cell (col, row) from the source of column c is
    // distances[distanceIndex[c * cols + col] * rows + row], exactly
    // hypot ((col + 0.5) * cellW - (c + 0.5) * cellW, (row + 0.5) * cellH - height).
    std::vector<int> distanceIndex;
    std::vector<double> distances;

    void cacheDistances();
    double distanceOf (int column, int cell) const;
};
} // namespace Swashels

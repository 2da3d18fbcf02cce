#pragma once

// The field: the typed text laid over the 175 × 16 grid, each cell drawn at
// one of 16 brightness levels. Cells light where a reader has just read, where
// the readers' ripple rings pass, where the wave behind the grid rises and
// along faint falling streaks; a scramble view replaces characters while the
// mod wheel drives Scramble. Clicking or dragging plays notes by horizontal
// position. The content's frame loop advances the state held here once per
// frame; painting then redraws only the cells whose level changed, from
// images cached at the display's physical resolution.

#include "editor/widgets/WaveField.h"
#include "engine/Field.h"
#include "engine/ReadEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class SwashelsProcessor;

namespace SwashelsUI
{
class FieldView : public juce::Component
{
public:
    static constexpr int numLevels = 16;
    static constexpr int drainSize = 2048;
    // Above this many distinct characters the glyph and cell caches start
    // again, so a pasted text of thousands of distinct characters cannot grow
    // memory without limit.
    static constexpr size_t maxCachedCharacters = 512;

    // One ripple ring per reader, in field units.
    struct Ring
    {
        int col = 0;          // the reader's source column
        double radius = 0.0;
        double target = 0.0;  // distance of the last read cell from the source
        double amp = 1.0;     // brightness, 1 at each read
        double vel = 0.0;     // level of the last read
    };

    struct Streak
    {
        float speed = 0.0f;   // rows per second
        float offset = 0.0f;  // rows
        float length = 0.0f;  // rows
    };

    // The word the robot is singing.
    struct SungWord
    {
        int word = -1;            // first character index, -1 for none
        std::vector<int> cells;   // its lit cells
        std::vector<int> voices;  // reader ids singing it
    };

    // Machine-independent painting figures, for the benchmark and the tests.
    struct PaintCounters
    {
        int cellsRedrawn = 0;       // lit or darkened by the last paint
        int baseCellsPatched = 0;   // characters redrawn in the base by the last paint
        int64_t baseRebuilds = 0;   // whole base redraws since construction
        int64_t imagesBuilt = 0;    // glyph, cell and dot images, since construction
    };

    explicit FieldView (SwashelsProcessor& processor);
    ~FieldView() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The character a cell shows, with the scramble view applied.
    char32_t shownCell (int cell) const;
    // The cached transparent image of a character at a level, for a cell of
    // this many physical pixels. The reference is valid until the next call.
    juce::Image& glyph (char32_t c, int level, float cellW, float cellH);
    // The terminal face at the size that fits one cell.
    juce::Font glyphFont (float cellW, float cellH) const;
    // The MIDI note (21..108) for an x position in the view.
    int noteFromX (float x) const;

    // The distance, in field units, of the cell (col, row) from the bottom
    // edge below column ringCol: what the ripple ring term measures, from a
    // table built once instead of a hypot per cell and ring.
    double ringDistance (int col, int row, int ringCol) const noexcept
    {
        return ringDistances[(size_t) (std::abs (col - ringCol) * field.rows + row)];
    }

    std::function<void (const Swashels::ReadEvent&)> onRead;
    SwashelsProcessor& processor;
    Swashels::Field field;
    juce::String lastText;
    std::vector<float> glow;
    std::vector<float> tau;
    std::vector<double> holdUntil;
    SungWord sung;
    std::vector<uint8_t> levels;
    std::vector<uint8_t> drawn;
    std::vector<Streak> streaks;
    std::map<int, Ring> rings;
    WaveField wave;
    std::vector<Swashels::ReadEvent> drain;
    std::vector<Swashels::ReadEvent> pending;
    double clock = 0.0;
    double lastInput = -100.0;
    double garble = 0.0;
    int shift = 0;
    int mouseNote = -1;
    juce::Image composite, base, overlay, dot;
    bool dirty = true;
    int cacheGeneration = -1;
    std::map<char32_t, std::array<juce::Image, numLevels>> glyphCache;
    std::map<char32_t, std::array<juce::Image, numLevels>> cellCache;

    PaintCounters counters;

private:
    void rebuildImages (int width, int height);
    // Brings `base` (and `composite` with it) up to the shown characters: every
    // cell when full, else only the cells whose character changed.
    void refreshBase (float cw, float ch, bool full);
    void patchCells (float cw, float ch);
    const juce::Image& cellImage (char32_t c, int level, float cw, float ch);
    // Builds every lit level of a character's cell images at once, when it is
    // first shown, so lighting its cells later builds nothing.
    void prepareCharacter (char32_t c, float cw, float ch);
    const juce::Image& dotImage (float cw, float ch);
    bool idle() const;
    void playMouseNote (int note, float y);
    void releaseMouseNote();

    std::vector<double> ringDistances;
    std::vector<char32_t> shown; // shownCell of every cell, as `base` was drawn

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FieldView)
};
} // namespace SwashelsUI

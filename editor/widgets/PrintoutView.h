#pragma once

// The printout: one line per sounding reader, printing the characters it
// reads at the moment they are heard, newest at the right, with the reader's
// note name at the left and a description of the last character at the
// right. At most six lines; the sixth is shared when more readers sound, and a
// reader that finds no free line waits up to a quarter of a second for one.
// Fed with played read and ended events, advanced once per frame.

#include "engine/ReadEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace SwashelsUI
{
class PrintoutView : public juce::Component
{
public:
    static constexpr int maxLines = 6;
    static constexpr int maxGlyphs = 240;
    static constexpr double waitLimit = 0.25;
    static constexpr double idleCloseAfter = 3.0;

    struct Glyph
    {
        char32_t character = U' ';
        int kind = -1; // sound kind 0..17, -1 for a rest, -2 for the separator
    };

    struct Line
    {
        std::deque<Glyph> glyphs;  // oldest first, at most maxGlyphs
        std::set<int> voices;      // readers printing on this line
        int note = 60;             // key of the reader that printed last
        juce::String detail;       // the last character read with a cell
        float scroll = 0.0f;       // slide-in of the newest glyph, in advances
        float weight = 0.001f;     // share of the view's height
        double freedAt = -1.0;     // printout time the last reader ended
        bool closing = false;      // fading out, then removed
    };

    struct Waiting
    {
        double since = 0.0;
        std::vector<Swashels::ReadEvent> events;
    };

    PrintoutView();
    ~PrintoutView() override;

    void paint (juce::Graphics& g) override;

    // Takes one played read or ended event.
    void add (const Swashels::ReadEvent& event);
    // Gives a waiting reader a line and replays its queued events.
    void place (int reader);
    // Binds a reader to a line; -1 asks for a new line (or the shared sixth).
    void assign (int reader, int line);
    static juce::String noteName (int note);
    // Drops every line and waiting reader; the clock keeps running.
    void clear();
    void advance (double dt);

    juce::Image overlay;
    std::vector<Line> lines;
    std::map<int, int> lineOf;
    std::map<int, Waiting> waiting;
    double clock = 0.0;
    double lastActivity = -100.0;

    // Glyph images built, and pictures drawn, since the view was made: steady
    // printing builds no glyphs, and a settled printout draws nothing new.
    int64_t glyphImagesBuilt = 0;
    int64_t framesDrawn = 0;

private:
    // The free line freed last (the first on a tie), or -1 when every line has readers.
    int bestFreeLine() const;
    void paintContent (juce::Graphics& g);
    void paintLine (juce::Graphics& g, const Line& line, float y, float lineH, float w, bool last, float scale);
    void paintDetail (juce::Graphics& g, const juce::String& detail, const juce::Font& font, juce::Colour colour, juce::Rectangle<float> area);
    void paintOverlay (juce::Graphics& g, float scale);
    // A glyph in full colour at a physical font size, drawn once and reused.
    // A glyph drawn once, centred in a box: only its inked pixels, with their
    // offset from the image's corner and the box's centre, which is placed on
    // the glyph's position.
    struct GlyphImage
    {
        juce::Image image;          // null for a glyph without ink
        juce::Point<int> offset;
        juce::Point<int> centre;
    };

    const GlyphImage& glyphImage (char32_t c, juce::Colour colour, float physicalSize, float physicalAdvance);
    static GlyphImage trimmed (const juce::Image& image, juce::Point<int> centre);
    void findOverlayPieces();

    struct OverlayPiece
    {
        juce::Image image;
        juce::Point<int> at;
    };

    std::unordered_map<uint64_t, GlyphImage> glyphImages;
    std::vector<OverlayPiece> overlayPieces;
    juce::Image frame;        // the picture at physical resolution
    bool frameStale = true;
    int glyphGeneration = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrintoutView)
};
} // namespace SwashelsUI

// The legend's rows: which characters of the text play as which sound kind
// under Flip, Shift and Voice, and their characters drawn in any script.

#include "editor/SwashelsContent.h"
#include "editor/type/Type.h"
#include "engine/Scales.h"

#include <gtest/gtest.h>

namespace
{
using Legend = SwashelsContent::Legend;

juce::String samplesOf (const std::vector<Legend::Row>& rows, int kind)
{
    for (auto& r : rows)
        if (r.kind == kind)
            return r.samples;
    return "<no row>";
}

std::vector<int> kindsOf (const std::vector<Legend::Row>& rows)
{
    std::vector<int> kinds;
    for (auto& r : rows)
        kinds.push_back (r.kind);
    return kinds;
}
} // namespace

TEST (LegendRows, CharactersGoToTheirKindsOnceInTextOrder)
{
    const auto rows = Legend::rowsFor ("Hello, World 42!", 0, 0, 0);
    EXPECT_EQ (kindsOf (rows), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (samplesOf (rows, 2), "HW");    // capitals
    EXPECT_EQ (samplesOf (rows, 3), "elord"); // small letters, each once
    EXPECT_EQ (samplesOf (rows, 1), ",42!");  // digits and punctuation
    EXPECT_EQ (samplesOf (rows, 0), "");      // spaces are skipped
    EXPECT_EQ (rows[3].name, juce::String (Swashels::kindName (3)).toUpperCase());
}

TEST (LegendRows, AtMostEightSamplesPerKind)
{
    EXPECT_EQ (samplesOf (Legend::rowsFor ("abcdefghijkl", 0, 0, 0), 3), "abcdefgh");
}

TEST (LegendRows, FlipAndShiftMoveCharactersToOtherKinds)
{
    // Flipping bit 5 swaps capitals and small letters.
    const auto flipped = Legend::rowsFor ("He", 32, 0, 0);
    EXPECT_EQ (samplesOf (flipped, 3), "H");
    EXPECT_EQ (samplesOf (flipped, 2), "e");

    // "A" (0b01000001) rolled left by one is 0b10000010: kind 4.
    EXPECT_EQ (samplesOf (Legend::rowsFor ("A", 0, 1, 0), 4), "A");
}

TEST (LegendRows, AVoiceTakesTheLettersIntoItsOwnKind)
{
    const auto rows = Legend::rowsFor ("Ab1", 0, 0, 2);
    EXPECT_EQ (kindsOf (rows), (std::vector<int> { 9, 1, 6, 4, 5, 7 }));
    EXPECT_EQ (samplesOf (rows, 9), "Ab");
    EXPECT_EQ (samplesOf (rows, 1), "1");
    EXPECT_EQ (rows[0].name, juce::String (Swashels::kindName (9)).toUpperCase());
}

TEST (LegendRows, SampleCharactersOfEveryScriptAreDrawn)
{
    // Terminal, whose face draws nothing at all for a letter it lacks.
    const auto chosen = SwashelsUI::type::detail::chosen();
    SwashelsUI::type::detail::choose (0);

    const auto samples = juce::String::fromUTF8 ("\xce\xb1\xd0\xb6\xce\xbb\xd0\xaf"); // α ж λ Я
    Legend legend;
    legend.setBounds (0, 0, 300, 64);
    legend.rows = { { 0, "LETTERS", samples } };
    const auto shot = legend.createComponentSnapshot (legend.getLocalBounds(), true, 1.0f);

    // The samples start after the 54 px name column of the row's 16 px line.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (SwashelsUI::typedFont (11.5f), samples, 54.0f, 0.0f);
    ASSERT_EQ (glyphs.getNumGlyphs(), samples.length());

    for (int i = 0; i < samples.length(); ++i)
    {
        const auto& glyph = glyphs.getGlyph (i);
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (auto x = (int) glyph.getLeft(); x < (int) std::ceil (glyph.getRight()); ++x)
                ink += shot.getPixelAt (x, y).getBrightness() > 0.4f ? 1 : 0;
        EXPECT_GT (ink, 4) << juce::String::charToString (samples[i]);
    }

    SwashelsUI::type::detail::choose (chosen);
}

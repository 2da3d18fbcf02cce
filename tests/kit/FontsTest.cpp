// The kit's embedded faces: each loads with its own family and style, lays out
// text with real glyphs, and bad font data never reaches JUCE's loader.

#include "kit/FontData.h"
#include "kit/Fonts.h"
#include "kit/JuceCompat.h"

#include <QelFonts.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Pairs a font made by the kit's factory functions with the family and style its typeface must
// report. It also holds the embedded resource bytes it should come from, so the typeface checks
// and the raw-data checks run over the same list.
struct Face
{
    const char* what;
    juce::Font font;
    const char* family;
    const char* style;
    const char* data;
    int size;
};

// Builds a new list on each call, each face at height 20; the first test checks that height.
std::vector<Face> kitFaces()
{
    using namespace qel::fonts;
    return {
        { "sans regular", sans (20.0f, regular), "Inter", "Regular", QelFonts::InterRegular_ttf, QelFonts::InterRegular_ttfSize },
        { "sans medium", sans (20.0f, medium), "Inter", "Medium", QelFonts::InterMedium_ttf, QelFonts::InterMedium_ttfSize },
        { "sans semibold", sans (20.0f, semiBold), "Inter", "Semi Bold", QelFonts::InterSemiBold_ttf, QelFonts::InterSemiBold_ttfSize },
        { "sans bold", sans (20.0f, bold), "Inter", "Bold", QelFonts::InterBold_ttf, QelFonts::InterBold_ttfSize },
        { "mono regular", mono (20.0f, false), "JetBrains Mono", "Regular", QelFonts::JetBrainsMonoRegular_ttf, QelFonts::JetBrainsMonoRegular_ttfSize },
        { "mono bold", mono (20.0f, true), "JetBrains Mono", "Bold", QelFonts::JetBrainsMonoBold_ttf, QelFonts::JetBrainsMonoBold_ttfSize },
        { "brand", brand (20.0f), "Michroma", "Regular", QelFonts::MichromaRegular_ttf, QelFonts::MichromaRegular_ttfSize },
    };
}
} // namespace

TEST (KitFonts, EveryFaceLoadsWithItsFamilyAndStyle)
{
    for (const auto& face : kitFaces())
    {
        SCOPED_TRACE (face.what);
        // An ASSERT, so a missing typeface ends this iteration before the dereferences below.
        ASSERT_NE (face.font.getTypefacePtr(), nullptr);
        EXPECT_EQ (face.font.getTypefacePtr()->getName(), juce::String (face.family));
        EXPECT_EQ (face.font.getTypefacePtr()->getStyle(), juce::String (face.style));
        EXPECT_FLOAT_EQ (face.font.getHeight(), 20.0f);
    }
}

TEST (KitFonts, EveryFaceLaysOutRealGlyphs)
{
    // Four characters: H, g, zero and the em dash U+2014 written as its three UTF-8 bytes. The
    // glyph count below is 4 only if the bytes are decoded as one character.
    const juce::String sample = juce::CharPointer_UTF8 ("Hg0\xe2\x80\x94");

    for (const auto& face : kitFaces())
    {
        SCOPED_TRACE (face.what);

        // Asks the raw font data whether each character is mapped, independently of JUCE's own
        // layout.
        for (auto c : { (juce::juce_wchar) 'H', (juce::juce_wchar) 'g', (juce::juce_wchar) '0', (juce::juce_wchar) 0x2014 })
            EXPECT_TRUE (qel::fonts::hasCharacter (face.data, (size_t) face.size, c)) << (int) c;

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (face.font, sample, 0.0f, 0.0f);
        ASSERT_EQ (glyphs.getNumGlyphs(), 4);

        for (int i = 0; i < 4; ++i)
        {
            juce::Path ink;
            glyphs.getGlyph (i).createPath (ink);
            // Every glyph must have an outline with a non-empty bounding box, so a character laid
            // out without ink fails here.
            EXPECT_FALSE (ink.getBounds().isEmpty()) << i;
        }

        // Ink, not line boxes: a cap H is shorter than the font's line height
        // and sits on the baseline.
        const auto h = qel::compat::inkBounds (face.font, "H");
        EXPECT_GT (h.getHeight(), 0.25f * face.font.getHeight());
        EXPECT_LT (h.getHeight(), face.font.getHeight());
        // A bottom within half a unit of 0 means the H's ink rests on the baseline, rather than
        // being measured as a line box from the top.
        EXPECT_NEAR (h.getBottom(), 0.0f, 0.5f);
    }
}

TEST (KitFonts, WeightOutsideTheFourGivesRegular)
{
    using namespace qel::fonts;
    // Weight values outside the enum (7 and -1) fall back to the regular typeface object.
    EXPECT_EQ (sans (12.0f, static_cast<Weight> (7)).getTypefacePtr(), sansTypeface (regular));
    EXPECT_EQ (sans (12.0f, static_cast<Weight> (-1)).getTypefacePtr(), sansTypeface (regular));
    // Without this, the equalities above would pass trivially if every weight shared one typeface.
    EXPECT_NE (sansTypeface (bold), sansTypeface (regular));
}

TEST (KitFonts, FacesAreMadeOnceAndKept)
{
    using namespace qel::fonts;
    // The same typeface pointer at different heights shows that each face is made once and only
    // the Font's size varies.
    EXPECT_EQ (sans (10.0f, medium).getTypefacePtr(), sans (30.0f, medium).getTypefacePtr());
    EXPECT_EQ (mono (10.0f, true).getTypefacePtr(), mono (11.0f, true).getTypefacePtr());
    EXPECT_EQ (brand (10.0f).getTypefacePtr(), brand (50.0f).getTypefacePtr());
}

TEST (KitFonts, LicencesComeInOrderEachFollowedByABlankLine)
{
    const auto texts = qel::fonts::licences();
    const auto inter = texts.indexOf ("Inter Project Authors");
    const auto jetbrains = texts.indexOf ("JetBrains Mono Project Authors");
    const auto michroma = texts.indexOf ("Michroma Project Authors");
    const auto chakra = texts.indexOf ("Chakra Petch Project Authors");
    ASSERT_GE (inter, 0);
    EXPECT_LT (inter, jetbrains);
    EXPECT_LT (jetbrains, michroma);
    EXPECT_LT (michroma, chakra);
    // Exactly three trailing whitespace characters: the last licence's own newline and then a
    // blank line.
    EXPECT_EQ (texts.length() - texts.trimEnd().length(), 3); // the text's own newline, then "\n\n"
}

// Typeface::createSystemTypefaceFor crashes on data that is not a whole font;
// such data must be turned away before it gets there.
TEST (KitFontData, BadDataIsNoFont)
{
    // The intact font must pass, so every rejection below comes from the damage done to the data.
    juce::MemoryBlock font (QelFonts::MichromaRegular_ttf, (size_t) QelFonts::MichromaRegular_ttfSize);
    ASSERT_TRUE (qel::fonts::isFontData (font.getData(), font.getSize()));

    // A fixed seed of 7 makes the noise the same on every run.
    juce::Random random (7);
    juce::MemoryBlock noise (4096);
    random.fillBitsRandomly (noise.getData(), noise.getSize());

    juce::MemoryBlock bigTable (font);
    // In an OpenType file, table records start after the 12-byte offset table, and bytes 12 to 15
    // of each record hold its big-endian length. Setting the top byte to 0x7f makes the first
    // table's length at least 0x7f000000.
    bigTable[12 + 12] = (char) 0x7f; // the first table's length far beyond the data

    juce::MemoryBlock noTables (font);
    // Bytes 4 and 5 of the offset table are the big-endian table count, so zeroing them leaves a
    // directory of no tables.
    noTables[4] = 0;
    noTables[5] = 0;

    // The final case begins with the four-byte OTTO tag, so it has a valid-looking signature but
    // is only 18 bytes of text.
    const struct
    {
        const char* what;
        const void* data;
        size_t size;
    } cases[] {
        { "null", nullptr, 100 },
        { "empty", font.getData(), 0 },
        { "header only", font.getData(), 12 },
        { "truncated", font.getData(), font.getSize() / 2 },
        { "one byte short", font.getData(), font.getSize() - 1 },
        { "noise", noise.getData(), noise.getSize() },
        { "table past the end", bigTable.getData(), bigTable.getSize() },
        { "no tables", noTables.getData(), noTables.getSize() },
        { "text", "OTTO is not a font", 18 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // All three entry points must reject every case: the check, the typeface factory, which
        // returns null, and the character lookup.
        EXPECT_FALSE (qel::fonts::isFontData (c.data, c.size));
        EXPECT_EQ (qel::fonts::typefaceFrom (c.data, c.size), nullptr);
        EXPECT_FALSE (qel::fonts::hasCharacter (c.data, c.size, 'A'));
    }

    // A null typeface still gives a font of the requested height.
    EXPECT_EQ (qel::compat::fontOf (nullptr, 13.0f).getHeight(), 13.0f);
}

TEST (KitFontData, CharacterMapAnswersPerCharacter)
{
    const auto* data = QelFonts::JetBrainsMonoRegular_ttf;
    const auto size = (size_t) QelFonts::JetBrainsMonoRegular_ttfSize;
    EXPECT_TRUE (qel::fonts::hasCharacter (data, size, 'A'));
    // Characters are looked up one by one in the character map: a block element is present, while
    // a CJK ideograph and a plane-16 private-use code point are not.
    EXPECT_TRUE (qel::fonts::hasCharacter (data, size, 0x2588)); // full block
    EXPECT_FALSE (qel::fonts::hasCharacter (data, size, 0x4e00)); // a CJK ideograph
    EXPECT_FALSE (qel::fonts::hasCharacter (data, size, 0x10fffd)); // private use, plane 16
}

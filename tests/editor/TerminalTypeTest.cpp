// The editor's type: the two terminal faces, their size factors measured from
// glyph ink, the chosen face and its setting, and the characters the faces
// lack (block elements drawn as rectangles, the rest in DejaVu Sans Mono).
// The cases pass alone and after any other case of the executable.

#include "editor/type/Type.h"
#include "kit/Fonts.h"
#include "kit/JuceCompat.h"
#include "kit/Settings.h"

#include "../kit/KitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Terminal chosen and no Window.settings, whatever ran before in the process.
void startFromTerminalWithoutSettings()
{
    SwashelsUI::type::detail::choose (0);
    qel::settings::windowFile().clear();
    qel::settings::windowFile().saveIfNeeded();
    qel::settings::fileFor ("Window").deleteFile();
}

float cap (const juce::Font& f) { return qel::compat::inkBounds (f, "H").getHeight(); }
float advance (const juce::Font& f) { return f.getStringWidthFloat ("0000000000") / 10.0f; }

juce::Image drawn (juce::juce_wchar c, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 20, 40, true);
    juce::Graphics g (image);
    SwashelsUI::type::drawCharacter (g, c, font, { 0.0f, 0.0f, 20.0f, 40.0f }, juce::Colours::white);
    return image;
}

// The character drawn straight in the font, as JUCE would without help.
juce::Image plain (juce::juce_wchar c, const juce::Font& font)
{
    juce::Image image (juce::Image::ARGB, 20, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (juce::String::charToString (c), image.getBounds(), juce::Justification::centred, false);
    return image;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

int inkPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}
} // namespace

TEST (TerminalType, BothFacesLoadAndLayOutText)
{
    using SwashelsUI::type::detail::raw;
    const struct
    {
        int face;
        const char* family;
    } faces[] { { 0, "VT323" }, { 1, "Share Tech Mono" }, { 7, "Share Tech Mono" } };

    for (const auto& f : faces)
    {
        const auto font = raw (f.face, 30.0f, true);
        ASSERT_NE (font.getTypefacePtr(), nullptr) << f.face;
        EXPECT_EQ (font.getTypefacePtr()->getName(), juce::String (f.family));
        EXPECT_FLOAT_EQ (font.getHeight(), 30.0f);
        EXPECT_GT (cap (font), 5.0f);

        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, juce::CharPointer_UTF8 ("Hg0\xe2\x80\x94"), 0.0f, 0.0f);
        ASSERT_EQ (glyphs.getNumGlyphs(), 4);

        for (auto c : { (juce::juce_wchar) 'H', (juce::juce_wchar) 'g', (juce::juce_wchar) '0', (juce::juce_wchar) 0x2014 })
            EXPECT_TRUE (SwashelsUI::type::hasGlyph (f.face, c)) << (int) c;
    }

    EXPECT_EQ (SwashelsUI::type::fallback (0, 20.0f).getTypefacePtr()->getName(), "DejaVu Sans Mono");

    EXPECT_STREQ (SwashelsUI::type::faceName (0), "Terminal");
    EXPECT_STREQ (SwashelsUI::type::faceName (1), "Digital");
}

// Each face's caps stand 1.12 times the kit mono font's, unless its digits
// would then be wider than the mono's; measured from ink, not line boxes.
TEST (TerminalType, SizeFactorsBringEachFaceToTheMonoFontsSize)
{
    using namespace SwashelsUI::type::detail;
    const auto mono = qel::fonts::mono (100.0f, false);

    for (int face : { 0, 1 })
    {
        SCOPED_TRACE (face);
        const auto factor = scaleFor (face);
        EXPECT_GT (factor, 0.5f);
        EXPECT_LT (factor, 2.0f);
        EXPECT_EQ (scaleFor (face), factor); // cached

        const auto scaled = raw (face, 100.0f * factor);
        EXPECT_LE (cap (scaled), 1.12f * cap (mono) + 0.5f);
        EXPECT_LE (advance (scaled), advance (mono) + 0.05f);
        const bool capDecides = std::abs (cap (scaled) - 1.12f * cap (mono)) < 0.5f;
        const bool advanceDecides = std::abs (advance (scaled) - advance (mono)) < 0.05f;
        EXPECT_TRUE (capDecides || advanceDecides);
    }

    // Measured from ink, VT323's caps decide; from line boxes it would be 1.12.
    EXPECT_NEAR (scaleFor (0), 1.1061f, 0.001f);
}

TEST (TerminalType, LabelFontIsOneUnitLargerThanTheValueFont)
{
    using namespace SwashelsUI;
    const auto factor = type::detail::scaleFor (type::detail::chosen());

    for (float size : { 9.0f, 12.5f, 15.0f })
    {
        EXPECT_FLOAT_EQ (valueFont (size).getHeight(), factor * size);
        EXPECT_FLOAT_EQ (labelFont (size).getHeight(), valueFont (size + 1.0f).getHeight());
        EXPECT_FLOAT_EQ (labelFont (size).getExtraKerningFactor(), 0.12f);
        EXPECT_FLOAT_EQ (valueFont (size).getExtraKerningFactor(), 0.0f);
        EXPECT_EQ (labelFont (size).getTypefacePtr(), valueFont (size).getTypefacePtr());
    }
}

// The face setting is read once per process, so the cases about that first
// read run in fresh processes of their own (the DISABLED_ cases below).
TEST (TerminalType, FirstReadOfTheSetting)
{
    for (const char* name : { "TerminalType.DISABLED_StartsInTerminalAndWritesNothing",
                              "TerminalType.DISABLED_StoredDigitalIsReadOnce",
                              "TerminalType.DISABLED_AnyOtherStoredValueReadsAsTerminal" })
    {
        juce::String output;
        EXPECT_EQ (kittest::runInFreshProcess (name, output), 0u) << name << "\n" << output;
    }
}

TEST (TerminalType, DISABLED_StartsInTerminalAndWritesNothing)
{
    EXPECT_EQ (SwashelsUI::type::detail::chosen(), 0);
    EXPECT_EQ (SwashelsUI::valueFont (12.0f).getTypefacePtr()->getName(), "VT323");
    EXPECT_FALSE (qel::settings::fileFor ("Window").exists());
}

TEST (TerminalType, DISABLED_StoredDigitalIsReadOnce)
{
    qel::settings::setFlag ("CLATTERMERE", "font", "Digital");
    EXPECT_EQ (SwashelsUI::type::detail::chosen(), 1);

    qel::settings::setFlag ("CLATTERMERE", "font", "Terminal"); // another product's write: read only once
    EXPECT_EQ (SwashelsUI::type::detail::chosen(), 1);
}

TEST (TerminalType, DISABLED_AnyOtherStoredValueReadsAsTerminal)
{
    qel::settings::setFlag ("CLATTERMERE", "font", "digital");
    EXPECT_EQ (SwashelsUI::type::detail::chosen(), 0);
}

TEST (TerminalType, ChoosingAFaceRaisesTheGenerationAndStoresIt)
{
    using namespace SwashelsUI::type::detail;
    startFromTerminalWithoutSettings();
    const auto start = generation();

    EXPECT_FALSE (choose (0)); // the face already chosen: nothing
    EXPECT_EQ (generation(), start);
    EXPECT_FALSE (qel::settings::fileFor ("Window").exists());

    EXPECT_TRUE (choose (1));
    EXPECT_EQ (chosen(), 1);
    EXPECT_EQ (generation(), start + 1);
    EXPECT_EQ (qel::settings::flag ("CLATTERMERE", "font"), "Digital");
    EXPECT_EQ (SwashelsUI::valueFont (12.0f).getTypefacePtr()->getName(), "Share Tech Mono");

    EXPECT_TRUE (choose (0));
    EXPECT_EQ (generation(), start + 2);
    EXPECT_EQ (qel::settings::flag ("CLATTERMERE", "font"), "Terminal");
}

TEST (TerminalType, FacesLackBlocksGreekAndCyrillic)
{
    using SwashelsUI::type::hasGlyph;

    for (int face : { 0, 1 })
    {
        SCOPED_TRACE (face);
        EXPECT_TRUE (hasGlyph (face, 'A'));
        EXPECT_TRUE (hasGlyph (face, '0'));
        EXPECT_FALSE (hasGlyph (face, 0x2588)); // full block
        EXPECT_FALSE (hasGlyph (face, 0x03b1)); // Greek small alpha
        EXPECT_FALSE (hasGlyph (face, 0x0416)); // Cyrillic capital zhe
    }

    EXPECT_TRUE (SwashelsUI::type::isBlock (0x2581));
    EXPECT_TRUE (SwashelsUI::type::isBlock (0x2593));
    EXPECT_FALSE (SwashelsUI::type::isBlock (0x2580));
    EXPECT_FALSE (SwashelsUI::type::isBlock (0x2594));
}

TEST (TerminalType, BlockElementsFillTheirShareOfTheCell)
{
    const auto font = SwashelsUI::type::detail::raw (0, 30.0f);

    const struct
    {
        juce::juce_wchar c;
        juce::Rectangle<int> filled;
        juce::uint8 alpha;
    } cases[] {
        { 0x2588, { 0, 0, 20, 40 }, 255 },  // full block
        { 0x2584, { 0, 20, 20, 20 }, 255 }, // lower half
        { 0x2581, { 0, 35, 20, 5 }, 255 },  // lower one eighth
        { 0x258c, { 0, 0, 10, 40 }, 255 },  // left half
        { 0x258f, { 0, 0, 2, 40 }, 255 },   // left one eighth (2.5 px: the last column partly)
        { 0x2590, { 10, 0, 10, 40 }, 255 }, // right half
        { 0x2592, { 0, 0, 20, 40 }, 127 },  // medium shade
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.c);
        const auto image = drawn (c.c, font);
        const auto inside = image.getPixelAt (c.filled.getCentreX(), c.filled.getCentreY());
        EXPECT_NEAR (inside.getAlpha(), c.alpha, 1);
        EXPECT_NEAR (inside.getRed(), 255, 2);

        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x)
                if (! c.filled.expanded (1).contains (x, y))
                    ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
    }
}

TEST (TerminalType, MissingLettersAreDrawnInTheFallbackFace)
{
    for (int face : { 0, 1 })
    {
        SCOPED_TRACE (face);
        const auto font = SwashelsUI::type::detail::raw (face, 30.0f);
        const auto fallback = SwashelsUI::type::fallback (face, 30.0f);
        EXPECT_EQ (fallback.getTypefacePtr()->getName(), "DejaVu Sans Mono");
        EXPECT_NEAR (cap (fallback), cap (font), 0.5f); // the same cap height as the face

        // Alpha drawn through the fallback differs from the face's own
        // missing-glyph box, and from another missing letter.
        const auto alphaRaw = plain (0x03b1, font);
        const auto alpha = drawn (0x03b1, font), zhe = drawn (0x0416, font);
        EXPECT_GT (inkPixels (alpha), 10);
        EXPECT_FALSE (sameImage (alpha, alphaRaw));
        EXPECT_FALSE (sameImage (alpha, zhe));

        // Letters the face has are drawn in the face itself.
        EXPECT_TRUE (sameImage (drawn ('A', font), plain ('A', font)));
    }
}

namespace
{
// A line of text drawn from the baseline at (4, 40), and the x at which each
// of its characters starts (with one more for the end of the last).
struct DrawnLine
{
    juce::Image image { juce::Image::ARGB, 900, 60, true };
    juce::Array<float> starts;
};

DrawnLine drawLine (const juce::String& text, const juce::Font& font)
{
    DrawnLine line;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 4.0f, 40.0f);
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        line.starts.add (glyphs.getGlyph (i).getLeft());
    line.starts.add (glyphs.getBoundingBox (0, -1, true).getRight());

    juce::Graphics g (line.image);
    g.setColour (juce::Colours::white);
    glyphs.draw (g);
    return line;
}

int inkBetween (const juce::Image& image, float left, float right)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (auto x = (int) std::floor (left); x < (int) std::ceil (right); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 64 ? 1 : 0;
    return count;
}
} // namespace

TEST (TerminalType, TypedTextShowsEveryScriptAndKeepsTheFaceForItsOwnCharacters)
{
    const auto mixed = juce::String::fromUTF8 ("Καλημέρα κόσμε Привет мир ñandú ▂▄█");

    for (int face : { 0, 1 })
    {
        SCOPED_TRACE (face);
        const auto font = SwashelsUI::type::withFallback (face, 30.0f);
        const auto own = SwashelsUI::type::detail::raw (face, 30.0f);

        // Same line height as the face; its own characters drawn exactly as it draws them.
        EXPECT_FLOAT_EQ (font.getHeight(), own.getHeight());
        EXPECT_FLOAT_EQ (font.getAscent(), own.getAscent());
        const juce::String latin ("The river 0123456789 {~!?}");
        EXPECT_TRUE (sameImage (drawLine (latin, font).image, drawLine (latin, own).image));
        EXPECT_FLOAT_EQ (font.getStringWidthFloat (latin), own.getStringWidthFloat (latin));

        // Every character that is not a space has ink inside its own advance,
        // and letters the face lacks stand as tall as its capitals.
        const auto line = drawLine (mixed, font);
        ASSERT_EQ (line.starts.size(), mixed.length() + 1);
        for (int i = 0; i < mixed.length(); ++i)
        {
            EXPECT_GT (line.starts[i + 1], line.starts[i]) << i;
            if (mixed[i] != ' ')
                EXPECT_GT (inkBetween (line.image, line.starts[i], line.starts[i + 1]), 8)
                    << juce::String::charToString (mixed[i]);
        }
        EXPECT_NEAR (cap (font.withHeight (100.0f)), qel::compat::inkBounds (font.withHeight (100.0f), juce::String::fromUTF8 ("Ж")).getHeight(), 2.0f);

        // Each letter the face lacks is drawn exactly as the fallback face draws it.
        int lacking = 0;
        for (auto c : { 0x039a, 0x03bb, 0x03ad, 0x041f, 0x0436, 0x0438, 0x2582, 0x2588 })
        {
            if (SwashelsUI::type::hasGlyph (face, c))
                continue;
            ++lacking;
            const auto letter = juce::String::charToString ((juce::juce_wchar) c);
            EXPECT_TRUE (sameImage (drawLine (letter, font).image,
                                    drawLine (letter, SwashelsUI::type::fallback (face, 30.0f)).image))
                << letter;
        }
        EXPECT_EQ (lacking, 8);
    }
}

/*
 * Keeps process-wide font state: the chosen face, read lazily from the settings and written back
 * on change; per-face size and fallback factors, each computed on first use and cached behind a
 * zero check; and a generation counter that views compare to notice a change. Typefaces load once
 * from embedded font data into function-local statics. labelFont, valueFont and typedFont read
 * chosen() and scaleFor() first, so all editor text follows the current face at a size matched to
 * the kit's mono font. drawCharacter and TypefaceWithFallback cover missing glyphs two ways: per
 * character, or inside one font.
 */
#include "editor/type/Type.h"

#include "editor/type/TypefaceWithFallback.h"

#include "kit/FontData.h"
#include "kit/Fonts.h"
#include "kit/JuceCompat.h"
#include "kit/Settings.h"

#include <ClattermereFonts.h>

#include <algorithm>

namespace SwashelsUI
{
namespace type
{
    namespace
    {
        const char* const faceNames[] { "Terminal", "Digital" };
        const char* const product = "CLATTERMERE";
        const char* const key = "font";

        struct FaceData
        {
            const char* data;
            size_t size;
        };

        // Any face other than 0 gets the second font's data.
        FaceData dataOf (int face)
        {
            if (face == 0)
                return { ClattermereFonts::VT323Regular_ttf, size_t (ClattermereFonts::VT323Regular_ttfSize) };

            return { ClattermereFonts::ShareTechMonoRegular_ttf, size_t (ClattermereFonts::ShareTechMonoRegular_ttfSize) };
        }

        // Both faces load on the first call and live for the process, so the returned references
        // stay valid.
        const juce::Typeface::Ptr& typefaceOf (int face)
        {
            static const auto terminal = qel::fonts::typefaceFrom (dataOf (0).data, dataOf (0).size);
            static const auto digital = qel::fonts::typefaceFrom (dataOf (1).data, dataOf (1).size);
            return face == 0 ? terminal : digital;
        }

        const juce::Typeface::Ptr& fallbackTypeface()
        {
            static const auto face = qel::fonts::typefaceFrom (ClattermereFonts::DejaVuSansMono_ttf,
                                                               size_t (ClattermereFonts::DejaVuSansMono_ttfSize));
            return face;
        }

        // Measures the ink of a capital H rather than nominal metrics, so faces with different
        // ascents compare by visible size.
        float capHeight (const juce::Font& font)
        {
            return qel::compat::inkBounds (font, "H").getHeight();
        }

        float digitAdvance (const juce::Font& font)
        {
            return font.getStringWidthFloat ("0000000000") / 10.0f;
        }

        struct State
        {
            int chosen = -1; // not read yet
            // Zero means not computed yet; scaleFor and fallbackFactor fill them on first use.
            float scales[2] {};
            float fallbackScales[2] {};
            int generation = 0;
        };

        State& state()
        {
            static State s;
            return s;
        }

        // Folds every index to 0 or 1, so an out-of-range face selects the second face and never
        // indexes past the two-entry arrays.
        int faceIndex (int face) { return face == 0 ? 0 : 1; }
    } // namespace

    const char* faceName (int face)
    {
        return faceNames[faceIndex (face)];
    }

    bool hasGlyph (int face, juce::juce_wchar c)
    {
        const auto data = dataOf (faceIndex (face));
        return qel::fonts::hasCharacter (data.data, data.size, c);
    }

    bool isBlock (juce::juce_wchar c)
    {
        // Covers the lower eighth blocks, the left blocks, the right half and the three shades;
        // U+2580 and U+2594 onward go to the font.
        return c >= 0x2581 && c <= 0x2593;
    }

    namespace
    {
        // The fallback face's height against the face's at the same font
        // height, so that their capitals stand equally tall.
        float fallbackFactor (int face)
        {
            auto& factor = state().fallbackScales[faceIndex (face)];

            // Computed once per face at a 100 px height: a face cap of 60 against a DejaVu cap of
            // 72 gives 0.83, which shrinks the fallback. The max with 1 avoids a division by zero
            // on empty ink.
            if (factor == 0.0f)
            {
                const auto faceCap = capHeight (detail::raw (face, 100.0f));
                const auto dejaVuCap = capHeight (qel::compat::fontOf (fallbackTypeface(), 100.0f));
                factor = faceCap / std::max (dejaVuCap, 1.0f);
            }

            return factor;
        }

        juce::Typeface::Ptr withFallbackOf (int face)
        {
            face = faceIndex (face);

            // When the face failed to load, no combined typeface is built, and withFallback holds
            // a null pointer for it.
            if (typefaceOf (face) == nullptr)
                return nullptr;

            // The predicate captures the folded index, so the combined face asks that same face's
            // data which glyphs it has.
            return new TypefaceWithFallback (juce::String (faceNames[face]) + " with DejaVu Sans Mono", typefaceOf (face),
                                             fallbackTypeface(), fallbackFactor (face),
                                             [face] (juce::juce_wchar c) { return hasGlyph (face, c); });
        }
    } // namespace

    juce::Font fallback (int face, float height)
    {
        // At height 20 with a factor of 0.8, DejaVu is requested at 16, so its capitals match the
        // face's.
        return qel::compat::fontOf (fallbackTypeface(), height * fallbackFactor (face));
    }

    juce::Font withFallback (int face, float height)
    {
        // Built once and reused, so each combined typeface keeps its table of looked-up
        // characters.
        static const juce::Typeface::Ptr faces[] { withFallbackOf (0), withFallbackOf (1) };
        return qel::compat::fontOf (faces[faceIndex (face)], height);
    }

    void drawCharacter (juce::Graphics& g, juce::juce_wchar c, const juce::Font& font, juce::Rectangle<float> cell,
                        juce::Colour colour)
    {
        g.setColour (colour);

        if (isBlock (c))
        {
            const auto x = cell.getX(), y = cell.getY(), w = cell.getWidth(), h = cell.getHeight();

            // Lower blocks fill c − 0x2580 eighths from the bottom: U+2584 fills the lower half
            // and U+2588 the whole cell.
            if (c <= 0x2588) // lower one eighth … full block
            {
                const auto share = h * float (c - 0x2580) / 8.0f;
                g.fillRect (juce::Rectangle<float> (x, y + h - share, w, share));
            }
            else if (c <= 0x258f) // left seven eighths … left one eighth
            {
                // Left blocks narrow as the code rises: U+2589 is 7/8 of the width and U+258F is
                // 1/8.
                g.fillRect (juce::Rectangle<float> (x, y, w * float (0x2590 - c) / 8.0f, h));
            }
            else if (c == 0x2590) // right half
            {
                g.fillRect (juce::Rectangle<float> (x + w / 2.0f, y, w / 2.0f, h));
            }
            else // light, medium and dark shade
            {
                // Shades U+2591 to U+2593 give alpha factors of 0.25, 0.5 and 0.75 over the whole
                // cell.
                g.setColour (colour.withMultipliedAlpha (float (c - 0x2590) * 0.25f));
                g.fillRect (cell);
            }

            return;
        }

        auto drawn = font;
        const auto typeface = font.getTypefacePtr();

        // Only a font whose typeface is one of the two loaded faces is redirected; any other font,
        // including typedFont's combined face, is drawn as given.
        for (int face = 0; face < 2; ++face)
            if (typeface != nullptr && typeface == typefaceOf (face) && ! hasGlyph (face, c))
                drawn = fallback (face, font.getHeight());

        g.setFont (drawn);
        g.drawText (juce::String::charToString (c), cell, juce::Justification::centred, false);
    }

    namespace detail
    {
        int chosen()
        {
            auto& s = state();

            // Any stored value other than the second face's name, including none, picks face 0.
            if (s.chosen < 0)
                s.chosen = qel::settings::flag (product, key) == faceNames[1] ? 1 : 0;

            return s.chosen;
        }

        bool choose (int face)
        {
            face = faceIndex (face);

            // Picking the current face leaves the generation and the settings unchanged, so views
            // do not rebuild.
            if (face == chosen())
                return false;

            state().chosen = face;
            ++state().generation;
            qel::settings::setFlag (product, key, faceNames[face]);
            return true;
        }

        juce::Font raw (int face, float height, bool)
        {
            return qel::compat::fontOf (typefaceOf (faceIndex (face)), height);
        }

        float scaleFor (int face)
        {
            auto& factor = state().scales[faceIndex (face)];

            // 0 means not computed yet; every later call returns the cached value.
            if (factor != 0.0f)
                return factor;

            const auto mono = qel::fonts::mono (100.0f, false);
            const auto font = raw (face, 100.0f);
            // Takes the smaller of two ratios. For a face whose H is 50 against a mono H of 70,
            // the cap ratio is 1.12·70/50 = 1.568, but if its digits are 55 wide against the
            // mono's 60, the digit ratio of about 1.09 wins, so digits never grow wider than the
            // mono font's.
            factor = std::min (1.12f * capHeight (mono) / std::max (capHeight (font), 1.0f),
                               digitAdvance (mono) / std::max (digitAdvance (font), 1.0f));
            return factor;
        }

        int& generation()
        {
            return state().generation;
        }
    } // namespace detail
} // namespace type

juce::Font labelFont (float size)
{
    const auto face = type::detail::chosen();
    // At size 11 with a factor of 1.5, this asks for the face at 18.
    return type::detail::raw (face, type::detail::scaleFor (face) * (size + 1.0f)).withExtraKerningFactor (0.12f);
}

juce::Font valueFont (float size)
{
    const auto face = type::detail::chosen();
    return type::detail::raw (face, type::detail::scaleFor (face) * size);
}

juce::Font typedFont (float size)
{
    const auto face = type::detail::chosen();
    return type::withFallback (face, type::detail::scaleFor (face) * size);
}
} // namespace SwashelsUI

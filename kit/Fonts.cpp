/*
 * Builds the kit's fonts from the embedded QelFonts data. Each face is loaded once into a
 * function-local static on first call and is returned at the asked height through compat::fontOf.
 * Loading goes through typefaceFrom, so data that fails the font check gives a null typeface and
 * never reaches JUCE's loader.
 */
#include "kit/Fonts.h"

#include "kit/FontData.h"
#include "kit/JuceCompat.h"

#include <QelFonts.h>

namespace qel::fonts
{
namespace
{
    juce::Typeface::Ptr load (const char* data, int size)
    {
        // A negative size becomes 0, which typefaceFrom rejects, giving a null typeface.
        return typefaceFrom (data, size > 0 ? size_t (size) : 0);
    }
} // namespace

juce::Typeface::Ptr sansTypeface (Weight weight)
{
    // Calling licences once keeps the licence texts referenced, so they are linked in; the result
    // is not otherwise used.
    static const bool licencesKept = licences().isNotEmpty();
    juce::ignoreUnused (licencesKept);

    // All four weights load on the first call, whichever weight is asked for.
    static const auto regular = load (QelFonts::InterRegular_ttf, QelFonts::InterRegular_ttfSize);
    static const auto medium = load (QelFonts::InterMedium_ttf, QelFonts::InterMedium_ttfSize);
    static const auto semiBold = load (QelFonts::InterSemiBold_ttf, QelFonts::InterSemiBold_ttfSize);
    static const auto bold = load (QelFonts::InterBold_ttf, QelFonts::InterBold_ttfSize);

    switch (weight)
    {
        case Weight::medium:   return medium;
        case Weight::semiBold: return semiBold;
        case Weight::bold:     return bold;
        case Weight::regular:
        // Weight is a plain enum over int, so values outside 0 to 3 reach default and get Regular.
        default:               return regular;
    }
}

juce::Font sans (float height, Weight weight)
{
    return compat::fontOf (sansTypeface (weight), height);
}

juce::Font mono (float height, bool bold)
{
    static const auto regular = load (QelFonts::JetBrainsMonoRegular_ttf, QelFonts::JetBrainsMonoRegular_ttfSize);
    static const auto boldFace = load (QelFonts::JetBrainsMonoBold_ttf, QelFonts::JetBrainsMonoBold_ttfSize);
    return compat::fontOf (bold ? boldFace : regular, height);
}

juce::Font brand (float height)
{
    static const auto face = load (QelFonts::MichromaRegular_ttf, QelFonts::MichromaRegular_ttfSize);
    return compat::fontOf (face, height);
}

juce::String licences()
{
    juce::String texts;

    // Each text is decoded as UTF-8 with its stored length, so it needs no terminating null.
    for (auto [data, size] : { std::pair { QelFonts::InterOFL_txt, QelFonts::InterOFL_txtSize },
                               std::pair { QelFonts::JetBrainsMonoOFL_txt, QelFonts::JetBrainsMonoOFL_txtSize },
                               std::pair { QelFonts::MichromaOFL_txt, QelFonts::MichromaOFL_txtSize },
                               std::pair { QelFonts::ChakraPetchOFL_txt, QelFonts::ChakraPetchOFL_txtSize } })
        texts << juce::String::fromUTF8 (data, size) << "\n\n";

    return texts;
}
} // namespace qel::fonts

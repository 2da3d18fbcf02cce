// The kit's embedded faces (Inter, JetBrains Mono, Michroma), turned into
// typefaces on first use and kept for the life of the process. A face whose
// data fails to load falls back to JUCE's default sans. Message thread only.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qel::fonts
{
/** Inter's four weights; any other value selects Regular. */
enum Weight : int
{
    regular = 0,
    medium = 1,
    semiBold = 2,
    bold = 3
};

/** The cached Inter typeface of a weight (null only if its data failed to load). */
juce::Typeface::Ptr sansTypeface (Weight weight);

/** Inter at the given height and weight. */
juce::Font sans (float height, Weight weight = regular);

/** JetBrains Mono Regular or Bold at the given height. */
juce::Font mono (float height, bool bold = false);

/** Michroma, the brand face, at the given height. */
juce::Font brand (float height);

/** The four embedded licence texts (Inter, JetBrains Mono, Michroma, Chakra
    Petch), each followed by a blank line. Kept linked; nothing shows them. */
juce::String licences();
} // namespace qel::fonts

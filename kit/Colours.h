// The kit's fixed default colours. In a product they serve only until the
// product's own palette (qel::family::Palette) replaces them.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace qel::colours
{
inline const juce::Colour background { 0xff1b1c20 };
inline const juce::Colour panel { 0xff222328 };
inline const juce::Colour divider { 0xff2f3137 };
inline const juce::Colour track { 0xff35373e };
inline const juce::Colour outline { 0xff3e4048 };
inline const juce::Colour textPrimary { 0xffe8e8ec };
inline const juce::Colour textMuted { 0xff85878f };
inline const juce::Colour accent { 0xff9b7fe8 };
inline const juce::Colour warning { 0xffef5b5b };
inline const juce::Colour left { 0xff8c8ef6 };
inline const juce::Colour right { 0xffda89e8 };
} // namespace qel::colours

// The editor's fixed palette and the colours of the eight sound kinds, shared
// by every editor widget and view.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace SwashelsUI
{
namespace colours
{
inline const juce::Colour void_ { 0xff060607 };  // darkest ground: wells, text on lit surfaces, black-key outlines
inline const juce::Colour panel { 0xff0d0d0f };  // panel and box fills
inline const juce::Colour line { 0xff1e1e22 };   // borders, dividers, tracks, idle outlines
inline const juce::Colour dim { 0xff8e8e96 };    // secondary text, hover outlines, dimmed controls
inline const juce::Colour mid { 0xffc2c2ca };    // normal text
inline const juce::Colour lit { 0xfff3f3ef };    // highlighted text, lit keys, thumbs and pointers
inline const juce::Colour quiet { 0xff3a3a40 };  // text of a dimmed button
inline const juce::Colour accent { 0xff72e0a4 }; // the green accent: value arcs, switch and selection tints
} // namespace colours

/** The colours of sound kinds 0 to 7, in kind order. */
inline const std::array<juce::Colour, 8> kindColours {
    juce::Colour { 0xff72c8e0 }, juce::Colour { 0xff72e0a4 }, juce::Colour { 0xffe8e8ee }, juce::Colour { 0xffb9c2cc },
    juce::Colour { 0xffe0c872 }, juce::Colour { 0xffc79cf0 }, juce::Colour { 0xffe08a72 }, juce::Colour { 0xffa0a8ff },
};
} // namespace SwashelsUI

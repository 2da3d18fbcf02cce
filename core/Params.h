// The instrument's 46 host parameters: layout, choice lists and Speed tables.

#pragma once

#include "core/SnappedBool.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace Params
{

// The flat parameter layout, in host order.
juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

// Choice lists; an entry's index is the stored value, so their order is fixed.
const juce::StringArray& stepNames();
const juce::StringArray& lengthNames();
const juce::StringArray& modWheelNames();
const juce::StringArray& chordNames();
const juce::StringArray& voiceNames();
const juce::StringArray& scaleNames();
const juce::StringArray& keyNames();
const juce::StringArray& keyModeNames();
const juce::StringArray& robotNames();
const juce::StringArray& robotSaysNames();
const juce::StringArray& robotTimingNames();

// Length of one step in beats for each "Speed" index ("1/8" is half a beat).
inline constexpr double stepBeats[9] = { 0.5, 1.0 / 3.0, 0.25, 1.0 / 6.0, 0.125, 0.0625, 1.0, 2.0, 4.0 };

// The "Speed" indices as the editor lists them, longest step first.
const std::vector<int>& stepOrder();

} // namespace Params

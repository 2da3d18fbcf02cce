// A named, categorised set of plain parameter values.

#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

namespace qel
{

struct Preset
{
    juce::String name;
    juce::String category;
    // (parameter ID, plain value in the parameter's own units); the first pair for an ID counts.
    std::vector<std::pair<juce::String, float>> values;
};

} // namespace qel

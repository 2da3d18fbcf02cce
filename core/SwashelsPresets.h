// Builds the factory presets (parameter values and texts) from the preset table.

#pragma once

#include "core/Controls.h"
#include "core/Preset.h"

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

struct SwashelsPresets
{
    struct Entry
    {
        qel::Preset preset;
        juce::String text;
    };

    // One entry per table row, in table order.
    static std::vector<Entry> make();

    // The 29 (parameter ID, plain value) pairs of one parsed settings text, in stored order.
    static std::vector<std::pair<juce::String, float>> values (const Swashels::Controls& controls);
};

// The factory presets bound to a parameter tree: loading, current preset and edited state.

#pragma once

#include "core/Preset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <vector>

namespace qel
{

class PresetList
{
public:
    PresetList (juce::AudioProcessorValueTreeState& state, std::vector<Preset> presets);

    // Applies preset index (0 = "Default", 1..N = preset index), clamped to 0..N.
    void load (int index);
    // The current preset index, 0..N, from the tree's "preset" and "presetName".
    int getCurrent() const;
    // Whether a handled parameter is more than 0.001 (normalised) away from the current preset.
    bool isEdited() const;
    bool isIgnored (const juce::RangedAudioParameter& parameter) const;

    // Moves a parameter to a normalised target in one host gesture; one already
    // within 1e-6 of it is left alone, so an unchanged value sends the host nothing.
    static void setWithGesture (juce::RangedAudioParameter& parameter, float target);

    // The name of preset index; "Default" for 0 and any index outside 1..N.
    juce::String nameOf (int index) const;

    const std::vector<Preset>& getPresets() const noexcept { return presets; }
    int getNumPresets() const noexcept { return static_cast<int> (presets.size()); }

    // Parameter IDs the list never sets nor compares; set once by the owner.
    juce::StringArray ignored;
    std::function<bool (const juce::String&)> ignoreTest;

private:
    float targetFor (const juce::RangedAudioParameter& parameter, int index) const;

    juce::AudioProcessorValueTreeState& state;
    std::vector<Preset> presets;

    JUCE_DECLARE_NON_COPYABLE (PresetList)
};

} // namespace qel

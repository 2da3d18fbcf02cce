// The factory presets bound to a parameter tree: loading, current preset and edited state.

#include "core/PresetList.h"

#include <cmath>

namespace qel
{

namespace
{
// The tree keeps both the loaded index and that preset's name, so getCurrent can still find the
// preset by name if the stored index no longer matches it.
const juce::Identifier presetProperty { "preset" };
const juce::Identifier presetNameProperty { "presetName" };

// A parameter already this close to its target is not set again. The looser edit tolerance below
// keeps small rounding differences from counting as an edit.
constexpr float loadTolerance = 1.0e-6f;
constexpr float editTolerance = 0.001f;
} // namespace

PresetList::PresetList (juce::AudioProcessorValueTreeState& stateToUse, std::vector<Preset> presetsToUse)
    : state (stateToUse), presets (std::move (presetsToUse))
{
}

bool PresetList::isIgnored (const juce::RangedAudioParameter& parameter) const
{
    const auto id = parameter.getParameterID();
    if (ignored.contains (id))
        return true;
    // The explicit ID list is checked first, then the optional predicate; with no predicate set,
    // an ID that is not listed is handled.
    return ignoreTest ? ignoreTest (id) : false;
}

void PresetList::setWithGesture (juce::RangedAudioParameter& parameter, float target)
{
    if (std::abs (parameter.getValue() - target) > loadTolerance)
    {
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (target);
        parameter.endChangeGesture();
    }
}

float PresetList::targetFor (const juce::RangedAudioParameter& parameter, int index) const
{
    // The Default entry (0), an index out of range, and any parameter the preset does not list all
    // fall back to the parameter's own default. Only the first pair matching the ID is used, and
    // its plain value is converted to 0..1 through the parameter's range.
    if (index >= 1 && index <= getNumPresets())
    {
        const auto id = parameter.getParameterID();
        for (const auto& [pairId, plain] : presets[static_cast<size_t> (index - 1)].values)
            if (pairId == id)
                return parameter.convertTo0to1 (plain);
    }
    return parameter.getDefaultValue();
}

juce::String PresetList::nameOf (int index) const
{
    if (index >= 1 && index <= getNumPresets())
        return presets[static_cast<size_t> (index - 1)].name;
    return "Default";
}

void PresetList::load (int index)
{
    // With 5 presets, an index of 9 loads preset 5 and -2 loads Default.
    index = juce::jlimit (0, getNumPresets(), index);

    for (auto* p : state.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr || isIgnored (*parameter))
            continue;

        setWithGesture (*parameter, targetFor (*parameter, index));
    }

    // Written after every parameter is set, so the tree's record matches the values just applied.
    state.state.setProperty (presetProperty, index, nullptr);
    state.state.setProperty (presetNameProperty, nameOf (index), nullptr);
}

int PresetList::getCurrent() const
{
    const int n = getNumPresets();
    const int idx = juce::jlimit (0, n, static_cast<int> (state.state.getProperty (presetProperty, 0)));
    const auto name = state.state.getProperty (presetNameProperty).toString();

    // When no name is stored, the clamped index alone decides.
    if (name.isEmpty() || name == nameOf (idx))
        return idx;
    if (name == "Default")
        return 0;

    // When the stored name belongs to a different preset, the first preset with that name wins.
    // For example, index 3 with preset 5's name returns 5. An unknown name falls back to the
    // clamped index.
    for (int i = 0; i < n; ++i)
        if (presets[static_cast<size_t> (i)].name == name)
            return i + 1;
    return idx;
}

bool PresetList::isEdited() const
{
    const int current = getCurrent();

    for (auto* p : state.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr || isIgnored (*parameter))
            continue;
        // Parameters missing from the current preset are compared with their defaults, just as
        // load sets them.
        if (std::abs (parameter->getValue() - targetFor (*parameter, current)) > editTolerance)
            return true;
    }
    return false;
}

} // namespace qel

/*
 * Decides the edited mark. It compares the live parameters and text with a user preset's saved
 * tree, which the caller caches by name. With no user preset loaded, it uses the processor's
 * edited flag and the factory preset's text.
 */
#include "editor/PresetEdited.h"

#include "core/PluginProcessor.h"
#include "core/StateFormat.h"
#include "core/UserPresets.h"

namespace
{
// Whether a parameter is more than this (normalised) away from its preset.
constexpr float editedDistance = 0.001f;

bool userPresetIsEdited (SwashelsProcessor& processor, const juce::ValueTree& preset)
{
    if (! preset.isValid())
        return false;

    for (auto* p : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);

        if (parameter == nullptr || parameter->getParameterID() == "output")
            continue;

        // Normalised values within 0.001 of the preset's target count as unchanged; one parameter
        // beyond that is enough to mark the preset edited.
        if (std::abs (parameter->getValue() - UserPresets::targetIn (preset, *parameter)) > editedDistance)
            return true;
    }

    if (processor.keepsText())
        return false;

    return processor.getText() != preset.getProperty (StateFormat::textId, juce::String()).toString();
}

bool factoryPresetIsEdited (SwashelsProcessor& processor)
{
    const auto current = processor.getCurrentProgram();
    // Program 0, or an index past presetTexts, compares with the default text; program 1 compares
    // with presetTexts[0].
    const auto textIndex = (size_t) (current - 1);
    const auto expected = current >= 1 && textIndex < processor.presetTexts.size()
                              ? processor.presetTexts[textIndex]
                              : juce::String (SwashelsProcessor::defaultText);

    if (processor.isPresetEdited())
        return true;

    return ! processor.keepsText() && processor.getText() != expected;
}
} // namespace

bool presetIsEdited (SwashelsProcessor& processor, juce::String& cachedName, juce::ValueTree& cachedState)
{
    const auto name = UserPresets::loaded (processor);

    if (name.isEmpty())
        return factoryPresetIsEdited (processor);

    // The preset file is read again only when the loaded name changes, not on every check.
    if (name != cachedName)
    {
        cachedName = name;
        cachedState = UserPresets::read (UserPresets::fileFor (name));
    }

    return userPresetIsEdited (processor, cachedState);
}

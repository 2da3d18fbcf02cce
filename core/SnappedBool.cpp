// A switch parameter whose value is always exactly 0 or 1.

#include "core/SnappedBool.h"

namespace qel
{

// The text conversion functions come from the attributes and may be empty, in which case getText
// and getValueForText use their own fallbacks.
SnappedBool::SnappedBool (const juce::ParameterID& id, const juce::String& name, bool defaultValueToUse,
                          const juce::AudioParameterBoolAttributes& attributes)
    : juce::RangedAudioParameter (id, name, attributes.getAudioProcessorParameterWithIDAttributes()),
      value (defaultValueToUse),
      defaultValue (defaultValueToUse),
      stringFromBool (attributes.getStringFromValueFunction()),
      boolFromString (attributes.getValueFromStringFunction())
{
}

SnappedBool::~SnappedBool() = default;

float SnappedBool::getValue() const { return value.load() ? 1.0f : 0.0f; }

// Anything at or above 0.5 is stored as true (0.49 is off), and getValue returns exactly 0 or 1
// from the stored bool.
void SnappedBool::setValue (float newValue) { value.store (newValue >= 0.5f); }

float SnappedBool::getDefaultValue() const { return defaultValue ? 1.0f : 0.0f; }

// Two steps: off and on.
int SnappedBool::getNumSteps() const { return 2; }

bool SnappedBool::isDiscrete() const { return true; }

bool SnappedBool::isBoolean() const { return true; }

juce::String SnappedBool::getText (float normalisedValue, int maximumLength) const
{
    // Text uses the same 0.5 threshold as setValue, so the display always agrees with the stored
    // state.
    const bool b = normalisedValue >= 0.5f;
    if (stringFromBool)
        return stringFromBool (b, maximumLength);
    return b ? "On" : "Off";
}

float SnappedBool::getValueForText (const juce::String& text) const
{
    if (boolFromString)
        return boolFromString (text) ? 1.0f : 0.0f;

    // With no custom parser, text that begins with a nonzero integer such as "1" or "-3" is on.
    // Otherwise the trimmed text must be on, true or yes, ignoring case, and anything else is off.
    if (text.getIntValue() != 0)
        return 1.0f;

    const auto trimmed = text.trim();
    for (auto* word : { "on", "true", "yes" })
        if (trimmed.equalsIgnoreCase (word))
            return 1.0f;
    return 0.0f;
}

const juce::NormalisableRange<float>& SnappedBool::getNormalisableRange() const { return range; }

} // namespace qel

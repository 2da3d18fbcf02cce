// A switch parameter whose value is always exactly 0 or 1.

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace qel
{

// Presented to the host as a ranged parameter over 0..1 with one step, while the audio thread
// reads the state as a plain bool.
class SnappedBool : public juce::RangedAudioParameter
{
public:
    SnappedBool (const juce::ParameterID& id, const juce::String& name, bool defaultValue,
                 const juce::AudioParameterBoolAttributes& attributes = {});

    ~SnappedBool() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    // The state as the audio thread reads it: one atomic load.
    bool get() const noexcept { return value.load (std::memory_order_relaxed); }

private:
    // Interval 1 over 0..1: snapping through this range gives only the two ends, e.g. 0.7 becomes
    // 1 and 0.3 becomes 0.
    const juce::NormalisableRange<float> range { 0.0f, 1.0f, 1.0f };
    // Written through the parameter's setter and read lock-free by get(); relaxed ordering orders
    // no other memory around it.
    std::atomic<bool> value;
    const bool defaultValue;
    const std::function<juce::String (bool, int)> stringFromBool;
    const std::function<bool (const juce::String&)> boolFromString;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnappedBool)
};

} // namespace qel

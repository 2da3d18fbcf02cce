// How the editor's widgets read and move a host parameter: its normalised
// value, the one-step wheel rule, toggling a switch and choosing an index.

#pragma once

#include "core/SnappedBool.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace SwashelsUI::steps
{

// One wheel step in normalised units: 0.01 for a parameter with more than 199
// steps, one step for one with at least 3, else the whole range.
inline float wheelStep (const juce::RangedAudioParameter& param)
{
    const int numSteps = param.getNumSteps();
    if (numSteps > 199)
        return 0.01f;
    if (numSteps >= 3)
        return 1.0f / (float) (numSteps - 1);
    return 1.0f;
}

// The normalised value after one wheel event: up for a positive delta.
inline float afterWheel (const juce::RangedAudioParameter& param, float deltaY)
{
    const float step = wheelStep (param);
    return juce::jlimit (0.0f, 1.0f, param.getValue() + (deltaY > 0.0f ? step : -step));
}

// A switch's value after a click: off when on, else on (normalised, 0 or 1).
inline float toggled (const juce::RangedAudioParameter& param)
{
    return param.getValue() > 0.5f ? 0.0f : 1.0f;
}

inline bool isSwitch (const juce::RangedAudioParameter* param)
{
    return dynamic_cast<const qel::SnappedBool*> (param) != nullptr;
}

// The current index of a choice parameter (its plain value, nearest integer).
inline int currentIndex (const juce::AudioParameterChoice& choice)
{
    const auto& param = static_cast<const juce::RangedAudioParameter&> (choice);
    return juce::roundToInt (param.convertFrom0to1 (param.getValue()));
}

// Writes a normalised value as one complete host gesture through the attachment.
inline void writeAsGesture (juce::ParameterAttachment& attachment, const juce::RangedAudioParameter& param,
                            float normalised)
{
    attachment.setValueAsCompleteGesture (param.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

// Writes a normalised value inside an open drag gesture, only when it moves.
inline void writeInGesture (juce::RangedAudioParameter& param, float normalised)
{
    normalised = juce::jlimit (0.0f, 1.0f, normalised);
    if (normalised != param.getValue())
        param.setValueNotifyingHost (normalised);
}

} // namespace SwashelsUI::steps

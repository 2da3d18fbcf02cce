// A bare processor holding the instrument's parameter tree, for testing the
// parameters and the preset list without the engine.

#pragma once

#include "core/Params.h"

#include "QuietProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

class ParamsTestProcessor : public testsupport::QuietProcessor
{
public:
    ParamsTestProcessor()
        : QuietProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          state (*this, nullptr, "SWASHELS", Params::createLayout())
    {
    }

    const juce::String getName() const override { return "ParamsTest"; }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    bool acceptsMidi() const override { return true; }

    juce::RangedAudioParameter& param (const juce::String& id)
    {
        auto* p = state.getParameter (id);
        jassert (p != nullptr);
        return *p;
    }

    juce::AudioProcessorValueTreeState state;
};

#pragma once

// Drives a SwashelsProcessor headless: JUCE's message manager on the test
// thread, a prepared processor, parameter setters by ID, MIDI helpers and a
// play head whose position each test sets.

#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace harness
{
// JUCE's message manager lives for the whole test program (JuceEnvironment.cpp);
// this only checks that it is there.
inline void ensureJuce()
{
    jassert (juce::MessageManager::getInstanceWithoutCreating() != nullptr);
}

class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! reports)
            return {};
        return info;
    }

    bool reports = true;
    PositionInfo info;
};

inline void setPlain (SwashelsProcessor& p, const juce::String& id, float plain)
{
    auto* parameter = p.state.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

inline float plainOf (SwashelsProcessor& p, const juce::String& id)
{
    auto* parameter = p.state.getParameter (id);
    return parameter == nullptr ? NAN : parameter->convertFrom0to1 (parameter->getValue());
}

struct Block
{
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

// A processor prepared at the given rate and block size, with its first
// asynchronous update and a silent first block out of the way.
inline std::unique_ptr<SwashelsProcessor> makeProcessor (double rate = 48000.0, int blockSize = 512)
{
    ensureJuce();
    auto p = std::make_unique<SwashelsProcessor>();
    p->setRateAndBufferSizeDetails (rate, blockSize);
    p->prepareToPlay (rate, blockSize);
    p->handleUpdateNowIfNeeded();
    return p;
}

// Runs one block of n samples with the given MIDI; returns the audio.
inline juce::AudioBuffer<float> process (SwashelsProcessor& p, int n, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> audio (2, n);
    p.processBlock (audio, midi);
    return audio;
}

inline juce::MidiBuffer noteOn (int key, int velocity = 100, int at = 0)
{
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) velocity), at);
    return m;
}

inline juce::MidiBuffer noteOff (int key, int at = 0)
{
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::noteOff (1, key), at);
    return m;
}

inline juce::MidiBuffer controller (int number, int value, int at = 0)
{
    juce::MidiBuffer m;
    m.addEvent (juce::MidiMessage::controllerEvent (1, number, value), at);
    return m;
}

inline float peakOf (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        peak = juce::jmax (peak, audio.getMagnitude (c, 0, audio.getNumSamples()));
    return peak;
}

inline bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;
    return true;
}

// Reads the engine under its lock, as the audio thread would see it between blocks.
template <typename Fn>
auto withEngine (SwashelsProcessor& p, Fn&& fn)
{
    const juce::SpinLock::ScopedLockType lock (p.engineLock);
    return fn (p.engine);
}

inline int sounding (SwashelsProcessor& p, int note)
{
    return p.soundingCount[(size_t) note].load();
}

// Ids of the engine's readers whose keys are down.
inline std::vector<int> heldReaderIds (SwashelsProcessor& p)
{
    return withEngine (p, [] (Swashels::Engine& e)
    {
        std::vector<int> ids;
        for (auto& r : e.readers)
            if (r.held)
                ids.push_back (r.id);
        return ids;
    });
}
} // namespace harness

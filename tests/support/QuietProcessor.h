#pragma once

// The least processor an editor can be built for: no audio, no MIDI, no
// parameters of its own, one program. Tests derive from it to add a tree.

#include <juce_audio_processors/juce_audio_processors.h>

namespace testsupport
{
struct QuietProcessor : juce::AudioProcessor
{
    QuietProcessor() = default;
    explicit QuietProcessor (const BusesProperties& buses) : AudioProcessor (buses) {}

    const juce::String getName() const override { return "Quiet"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace testsupport

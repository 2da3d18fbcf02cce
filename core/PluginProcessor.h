#pragma once

// Scaffolding processor: a silent stereo synth with JUCE's generic editor,
// replaced by the real processor once the engine and parameters exist.

#include <juce_audio_processors/juce_audio_processors.h>

class SwashelsProcessor : public juce::AudioProcessor
{
public:
    SwashelsProcessor();

    const juce::String getName() const override { return "Clattermere"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override {}
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    double getTailLengthSeconds() const override { return 10.0; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwashelsProcessor)
};

// The processor's editor for programs built without the interface: the
// processor's own tests and benchmarks link this in place of the interface
// library, and get JUCE's generic editor.

#include "core/PluginProcessor.h"

juce::AudioProcessorEditor* SwashelsProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

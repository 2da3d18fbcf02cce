// The processor's editor factory lives with the editor, so the processor's
// own sources never include the interface.

#include "core/PluginProcessor.h"

juce::AudioProcessorEditor* SwashelsProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

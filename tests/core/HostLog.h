#pragma once

// A host listener that records the parameter changes and gestures a host would see.

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

struct HostLog : juce::AudioProcessorListener
{
    std::vector<std::pair<int, char>> events; // (parameter index, 'b'egin / 'c'hange / 'e'nd)

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { events.push_back ({ index, 'c' }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.push_back ({ index, 'b' }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.push_back ({ index, 'e' }); }
};

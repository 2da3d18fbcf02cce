#pragma once

// PLACEHOLDER owned by the robot-voice work: the formant voice, eight per engine.

namespace Swashels::speech
{
class Voice
{
public:
    void prepare (double sampleRate) {}
    // Forgets the utterance being played and every queued one.
    void reset() {}
};
} // namespace Swashels::speech

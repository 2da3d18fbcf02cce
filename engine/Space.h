#pragma once

// The reverb: a predelay, two chains of four allpasses (left and right), an
// eight-line feedback delay network mixed by a Hadamard matrix with slow
// delay modulation and damping, and an octave-up shimmer fed back into the
// input.

#include "engine/DelayLine.h"

namespace Swashels
{
class Space
{
public:
    double sampleRate = 48000.0;
    DelayLine lines[8];
    DelayLine diffusers[8];          // 0..3 the left chain, 4..7 the right chain
    DelayLine predelay;
    DelayLine shimmerLine;
    int diffuserLength[8] = {};
    double baseDelay[8] = {};        // samples at size 1
    float delay[8] = {};
    float gain[8] = {};
    float damp[8] = {};
    float taps[8] = {};
    float mixed[8] = {};
    double shimmerPhase = 0.0;
    double shimmerLow = 0.0;
    double shimmerFeedback = 0.0;
    double lfoPhase = 0.0;           // radians, never wrapped

    // Values made from the rate and the size only, remade when either changes.
    double designedRate = 0.0;
    double designedSize = -1.0;      // the size delay and gain were made for; -1 = none
    double dampCoefficient = 0.0;    // cHi, the damping low-pass
    double shimmerCut = 0.0;         // cLo, the shimmer's low cut
    double modStepSin[4] = {}, modStepCos[4] = {}; // the modulations' angle per sample

    // Sizes every line for `newSampleRate` (allocates) and resets.
    void prepare (double newSampleRate);
    void reset();

    // Adds the reverb of the stretch to both channels in place; `amount` is
    // the wet level (already scaled), nothing happens when it is not above 0.
    void process (float* left, float* right, int frames, double amount, double size, double shimmer);
};
} // namespace Swashels

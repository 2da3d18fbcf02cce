#pragma once

// The sound of one robot utterance: source, speed, intonation, formant scale
// and the effects the voice renders with. Copied by value into each utterance.

namespace Swashels::speech
{
struct Settings
{
    int source = 0;               // 0 smooth glottal pulse, other values a band-limited sawtooth
    double speed = 1.0;           // phone durations are divided by max(speed, 0.25)
    double lilt = 0.0;            // intonation amount: offsets are 2 × lilt × the contour, in semitones
    int ending = 0;               // contour of the last vowel: 0 none, 1 fall, 2 question, 3 rise
    double formantScale = 1.0;    // multiplies every formant frequency
    int noiseSource = 0;          // 1 = the band noise passes a comb tuned to the pitch period
    double robot = 0.0;           // 0..1 ring modulation and feedback comb; 0 = off
    bool combAtPitch = false;     // the robot comb delays one pitch period instead of 4.5 ms
    double ringRate = 0.0;        // Hz; 0 = ring-modulate at the glottal cycle
    double noiseCeiling = 20000.0; // Hz; noise band centres above it are pulled below it
    bool lofi = false;            // 8 kHz sample-and-hold with 60-step quantisation
    double gain = 1.0;            // output gain
    double jitter = 0.0;          // random pitch jitter and slow drift
    double shimmer = 0.0;         // random amplitude change per glottal period
    double breath = 0.0;          // noise added to the voicing
};
} // namespace Swashels::speech

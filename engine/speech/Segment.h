#pragma once

// One synthesis segment of the robot voice: formant targets, source levels,
// noise bands, pitch contour and timing. A phone becomes one to three of them.

#include <cstdint>

namespace Swashels::speech
{
struct Segment
{
    int64_t length = 0;                   // samples
    float f1 = 0.0f, f2 = 0.0f, f3 = 0.0f; // formants at the segment's start, Hz
    float f1End = 0.0f, f2End = 0.0f, f3End = 0.0f; // formants at its end; f1End 0 = constant
    float b1 = 0.0f, b2 = 0.0f, b3 = 0.0f; // bandwidths, Hz
    float voicing = 0.0f;                 // target level of the periodic source
    float aspiration = 0.0f;              // target level of noise into the resonators
    float frication = 0.0f;               // target level of band noise, or a burst's strength
    float band1Freq = 0.0f, band1Level = 0.0f;
    float band2Freq = 0.0f, band2Level = 0.0f;
    float hissLevel = 0.0f;               // taken over only when frication is above 0
    float pitchStart = 1.0f, pitchEnd = 1.0f; // pitch factors, 2^(semitones / 12)
    float voicingFall = 4.0f;             // ms; time constant of a falling voicing level
    float transition = 0.0f;              // ms over which the formants reach this segment's
    bool fixed = false;                   // stop release or affricate friction: never stretched
    bool burst = false;                   // stop release with the burst envelope
    bool nucleus = false;                 // vowel nucleus: fitted, held when singing
    bool glide = false;                   // W or Y
};
} // namespace Swashels::speech

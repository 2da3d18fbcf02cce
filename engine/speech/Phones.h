#pragma once

// The phone set of the robot voice: forty ARPAbet phones with the formant and
// noise data from which segments are built and voiced.

namespace Swashels::speech
{
struct Phone
{
    const char* name;  // ARPAbet name, upper case, without stress digit
    int kind;          // 0 vowel, 1 diphthong, 2 approximant, 3 nasal, 4 fricative, 5 stop, 6 affricate, 7 aspirate
    int voiced;        // 1 or 0
    float f1, f2, f3;  // formant frequencies, Hz
    float f1End, f2End, f3End; // diphthong glide targets, Hz; 0 otherwise
    float duration;    // base length, ms
    float band1Freq, band1Level;
    float band2Freq, band2Level;
    float hissLevel;   // broadband noise level
};

constexpr int phoneCount = 40;

extern const Phone phones[phoneCount];
} // namespace Swashels::speech

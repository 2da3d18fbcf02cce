// Sound tables of the reader sequencer and the key helpers used by it and by
// the processor's chords.

#include "engine/Scales.h"

#include <algorithm>

namespace Swashels
{
const int scaleSteps[numScales][8] = {
    { 0, 3, 5, 7, 10, 12, 15, 17 },  // Minor pentatonic
    { 0, 2, 4, 7, 9, 12, 14, 16 },   // Major pentatonic
    { 0, 2, 3, 5, 7, 8, 10, 12 },    // Minor
    { 0, 2, 4, 5, 7, 9, 11, 12 },    // Major
    { 0, 12, 7, 19, 0, 12, 24, 7 },  // Machine (5ths + octaves)
    { 0, 0, 0, 0, 0, 0, 0, 0 },      // One note
    { 0, 1, 6, 11, 13, 18, 23, 25 }, // Alien
};

const double baseDur[numKinds] = {
    0.16, 0.035, 0.09, 0.11, 0.24, 0.12, 0.07, 0.1,
    1.1, 0.9, 1.0, 1.4, 1.6, 1.3, 1.5, 0.9, 0.8, 0.7,
};

const double kindGain[numKinds] = {
    1.0, 1.5, 1.2, 1.0, 1.0, 1.0, 1.4, 1.0,
    0.6, 1.0, 0.75, 0.55, 0.19, 0.44, 3.05, 0.65, 0.35, 0.32,
};

const int lengths[numLengths] = { 4, 8, 12, 16, 24, 32, 64, 0 };

// Bit n is set when the pitch class n semitones above the key root is in the key; Major 0x0AB5
// sets bits 0, 2, 4, 5, 7, 9 and 11.
const int keyMasks[numKeyModes] = {
    0x0AB5, // Major
    0x05AD, // Minor
    0x06AD, // Dorian
    0x05AB, // Phrygian
    0x0AD5, // Lydian
    0x06B5, // Mixolydian
    0x09AD, // Harmonic minor
    0x0295, // Major pentatonic
    0x04A9, // Minor pentatonic
};

namespace
{
const char* const scaleNames[numScales] = {
    "Minor pentatonic", "Major pentatonic", "Minor", "Major",
    "Machine (5ths + octaves)", "One note", "Alien",
};

const char* const kindNames[numKinds] = {
    "warble", "tick", "blip", "beep", "chirp", "fall", "static", "rise",
    "glass", "pluck", "warm", "soft", "piano", "music box", "harp", "hum", "bass", "metal",
};

int pitchClass (int note, int keyRoot)
{
    // The difference is taken in long long so note - keyRoot cannot overflow; % keeps the sign of
    // the dividend, so -1 % 12 gives -1, which the next line lifts to 11.
    const long long c = ((long long) note - keyRoot) % 12;
    return (int) (c < 0 ? c + 12 : c);
}

bool maskHas (int mask, int pitchClass)
{
    // Any int is accepted, so snapToKey can pass c - d or c + d unreduced: -3 reads bit 9 and 14
    // reads bit 2.
    const int c = ((pitchClass % 12) + 12) % 12;
    return ((mask >> c) & 1) != 0;
}

int maskOf (int keyMode)
{
    // A keyMode outside 0..8 falls back to the nearest end of the table.
    return keyMasks[std::clamp (keyMode, 0, numKeyModes - 1)];
}
} // namespace

const char* scaleName (int scale)
{
    return scale >= 0 && scale < numScales ? scaleNames[scale] : "";
}

const char* kindName (int kind)
{
    return kind >= 0 && kind < numKinds ? kindNames[kind] : "rest";
}

int snapToKey (int note, int keyRoot, int keyMode)
{
    const int mask = maskOf (keyMode);
    const int c = pitchClass (note, keyRoot);
    if (maskHas (mask, c))
        return note;
    // Each distance tries below before above, which makes a tie go down. In Major, pitch class 6
    // finds 5 at d = 1 before 7, so the note drops one semitone.
    for (int d = 1; d < 12; ++d)
    {
        if (maskHas (mask, c - d))
            return note - d;
        if (maskHas (mask, c + d))
            return note + d;
    }
    // Every keyMasks entry has bit 0 set, so the loop returns first for any keyMode that maskOf
    // accepts.
    return note;
}

bool inKey (int note, int keyRoot, int keyMode)
{
    return maskHas (maskOf (keyMode), pitchClass (note, keyRoot));
}
} // namespace Swashels

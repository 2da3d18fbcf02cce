#pragma once

// The tables that give characters their sound: scales, sound kinds with their
// lengths and levels, loop lengths, and the keys that Lock to Key snaps into.

namespace Swashels
{
constexpr int numScales = 7;
constexpr int numKinds = 18;
constexpr int numLengths = 8;
constexpr int numKeyModes = 9;
constexpr int endlessLength = 7; // index of Endless in lengths

// Semitone offsets by scale, indexed by the low 3 bits of a character code.
extern const int scaleSteps[numScales][8];
// Base note length in seconds and level factor of each sound kind.
extern const double baseDur[numKinds];
extern const double kindGain[numKinds];
// Loop lengths in steps by the Loop choice; 0 stands for Endless.
extern const int lengths[numLengths];
// Pitch-class sets of the key modes, bit 0 = key root.
extern const int keyMasks[numKeyModes];

const char* scaleName (int scale);   // "" outside 0..6
const char* kindName (int kind);     // "rest" outside 0..17

// The nearest note in the key; a tie goes down.
int snapToKey (int note, int keyRoot, int keyMode);
bool inKey (int note, int keyRoot, int keyMode);
} // namespace Swashels

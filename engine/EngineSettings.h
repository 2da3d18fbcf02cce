#pragma once

// The engine's settings for one block, filled by the processor from its
// parameters and the host tempo, copied whole into the engine.

namespace Swashels
{
struct EngineSettings
{
    int voice = 0;               // Voice: 0 picks a simple kind by code, 1..10 play kinds 8..17
    bool padSound = false;       // "Warm" pads instead of the text wavetable
    double space = 0.0;          // reverb amount 0..1
    double size = 0.6;           // reverb size 0..1
    double shimmer = 0.0;        // reverb shimmer 0..1
    bool asTyped = false;        // new readers follow their column's text order
    int timing = 0;              // 0 free, 1 locked to the step grid
    bool playAtOnce = false;     // locked timing plays a reader's first step at once
    bool stopOnRelease = false;  // releasing a key ends its readers
    double pad = 0.0;            // pad level 0..1
    double tempo = 120.0;        // bpm
    double stepBeats = 0.25;     // length of one step in beats
    int length = 3;              // loop length index into lengths (7 = Endless)
    double spread = 0.2;         // Scatter 0..1
    int xorMask = 0;             // Flip 0..255
    int rotate = 0;              // Shift 0..7
    double drift = 0.0;          // Mutate 0..1
    double wheelScramble = 0.0;  // mod wheel driving Scramble
    double wheelMutate = 0.0;    // mod wheel driving Mutate
    int bits = 16;               // output bit depth 2..16
    double drive = 0.0;          // 0..1
    double decay = 1.0;          // letter note length factor 0.25..4
    int range = 1;               // Octaves: 0 none, 1 up, 2 up and down
    double width = 0.7;          // stereo width 0..1
    double tone = 9000.0;        // tone low-pass cutoff, Hz
    double echo = 0.3;           // 0..0.85
    int scale = 0;               // index into scaleSteps
    bool keyLock = false;        // notes snapped into the key
    int keyRoot = 0;             // 0..11
    int keyMode = 0;             // 0..8
    int robot = 0;               // robot character, 0 = off
    int robotSays = 0;           // 0 Words, 1 Letters, 2 Babble
    bool robotNatural = false;   // robot timing Natural
    bool robotSing = false;      // robot timing Sing or Sing early
    bool robotArp = false;       // robot timing Arp
    double wheelVibrato = 0.0;   // mod wheel driving Vibrato
    bool readOn = false;         // keys pressed together share one reading position
    bool autoVibrato = true;     // sung notes grow vibrato
    double robotLevel = 0.8;     // 0..1
    int lookaheadMode = 1;       // 2 under "Sing early"
    double robotLilt = 0.25;     // Intonation 0..1
    double mixLetters = 1.0;     // linear gain of notes from letters
    double mixNumbers = 1.0;     // linear gain of notes from digits
    double mixSymbols = 1.0;     // linear gain of notes from all other characters
    double eqLow = 0.0;          // dB -12..12
    double eqMud = 0.0;          // dB 0..12
    double eqAir = 0.0;          // dB -12..12
};
} // namespace Swashels

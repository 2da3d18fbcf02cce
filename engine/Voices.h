#pragma once

// The instrument rack: every sounding letter note, the pooled blocks of the
// partial and string kinds, one pad per chord tone, the lookahead lines of
// "Sing early" and the reverb.

#include "engine/DelayLine.h"
#include "engine/Space.h"

#include <cstdint>
#include <vector>

namespace Swashels
{
class Voices
{
public:
    // One letter note. Fields after `invLength` are the per-kind state, those
    // most kinds use first, so that a call touches few cache lines.
    struct Event
    {
        int kind = 0;
        int length = 0;                 // samples
        int delay = 0;                  // samples still to wait before the note starts
        int pos = 0;                    // samples played
        int serial = 0;                 // the reader's serial
        int block = -1;                 // pooled block, or -1
        int64_t start = 0;              // `now` value at which it starts sounding
        double releaseCoef = 0.0;       // 0 = use releaseCoefficient
        int64_t releaseAt = -1;         // `now` value from which it fades; -1 = not released
        double releaseGain = 1.0;
        double frequency = 440.0;
        double gain = 0.0;
        double panLeft = 0.70710678118654752;
        double panRight = 0.70710678118654752;
        double level = 1.0;
        double codeFactor = 1.0;
        // Made once when the note starts (frequency, length and rate stay as
        // they were): frequency / rate and 1 / length.
        double increment = 0.0;
        double invLength = 1.0;

        double phase[2] = { 0.0, 0.0 };
        double envelope = 1.0;                 // glass: the strike envelope
        double envelopeFactor = 1.0;
        double brightness = 1.0;
        double brightnessFactor = 1.0;
        double coefficient = 0.0;              // current filter coefficient
        double filter[3] = { 0.0, 0.0, 0.0 };  // one-pole stages (pluck uses three)
        double sawPhase[3] = { 0.0, 0.33, 0.66 };
        double simple[4] = { 0.0, 0.0, 0.0, 0.0 };
        double feedback = 0.0;                 // metal bass: previous modulator value
        double noise = 0.0;                    // low-passed noise state
        double noiseCoef = 0.0;                // glass and hum: noise low-pass coefficient
        double resonance = 0.0;                // tick
        double resonanceScale = 0.0;
        double filterGains[3] = { 1.0, 0.0, 0.0 };  // saw bass: its filter's gains for `coefficient`
        // Hum: its rotation step 2π frequency / rate, with cosine and sine.
        double stepAngle = 0.0, stepCos = 1.0, stepSin = 0.0;

        // Glass
        double partialRe[4] = { 1.0, 1.0, 1.0, 1.0 };
        double partialIm[4] = { 0.0, 0.0, 0.0, 0.0 };
        double partialCos[4] = { 1.0, 1.0, 1.0, 1.0 };
        double partialSin[4] = { 0.0, 0.0, 0.0, 0.0 };
        double partialAmp[4] = { 1.0, 1.0, 1.0, 1.0 };
        double partialDecay[4] = { 1.0, 1.0, 1.0, 1.0 };
        double partialLevel[4] = { 0.0, 0.0, 0.0, 0.0 };
        double beatRe = 1.0, beatIm = 0.0, beatCos = 1.0, beatSin = 0.0;
        double strikeDecay = 1.0;
    };

    // What the letter kinds derive from the sample rate alone, made in
    // prepare rather than on every call.
    struct RateConstants
    {
        double sampleRate;
        int digitalAttack;                  // the 1.5 ms onset of kinds 0..7, in samples
        double invDigitalAttack;
        int fadeLength;                     // the closing 30 ms fade of kinds 8..17, in samples
        double invFade;
        double warbleSwitch;                // 22 Hz, in turns per sample
        double beepSweep;                   // -1 / 6 ms, per sample
        double chirpSweep;                  // -1 / 35 ms, per sample
        double warmAttack;                  // 1 / the onset in samples: 20 ms
        double softAttack;                  // 50 ms
        double humAttack;                   // 30 ms
        double sawBassAttack;               // 3 ms
        double metalBassAttack;             // 2 ms
        double vibratoCos;                  // hum's 3.8 Hz vibrato step per sample
        double vibratoSin;

        RateConstants() { make (48000.0); }
        void make (double rate);
    };

    // What speak hands over to start a letter note.
    struct NoteStart
    {
        int kind = 0;
        int code = 0;
        double frequency = 440.0;
        int length = 48;        // samples
        double amplitude = 0.0;
        double pan = 0.0;       // -1..1
        int startOffset = 0;    // samples from the voices' current time (offset + hold)
        int serial = 0;
        double codeFactor = 1.0;
        double level = 1.0;     // the reader's velocity level
        double decay = 1.0;     // the settings' decay
    };

    // One pad per chord tone.
    struct Pad
    {
        int id = 0;
        double frequency = 0.0;
        double amplitude = 0.0;
        bool held = true;
        double envelope = 0.0;
        double phaseA = 0.0;
        double phaseB = 0.37;
        double filterLeft = 0.0;
        double filterRight = 0.0;
        double subPhase = 0.0;
        float table[32] = {};
        float target[32] = {};
        double filterCutoff = -1.0;     // the cut-off filterCoefficient was made for
        double filterCoefficient = 0.0;
        double incrementA = 0.0;        // the two detuned oscillators' phase steps
        double incrementB = 0.0;
    };

    // A pooled block: the partial bank of piano and music box, the string of harp.
    struct Block
    {
        static constexpr int maxPartials = 12;
        static constexpr int lineSize = 4096;
        int partials = 0;
        double re[maxPartials] = {};
        double im[maxPartials] = {};
        double cos[maxPartials] = {};
        double sin[maxPartials] = {};
        double fastAmp[maxPartials] = {};
        double slowAmp[maxPartials] = {};
        double fastDecay[maxPartials] = {};
        double slowDecay[maxPartials] = {};
        double noiseLevel = 0.0, noiseCoef = 0.0, noiseDecay = 0.0, noiseA = 0.0, noiseB = 0.0;
        float line[lineSize] = {};
        int writeIndex = 0;
        int excite = 0;
        double delay = 2.0;
        double loopGain = 0.0, loopCoef = 0.5, loopState = 0.0, exciteCoef = 0.0;
    };

    static constexpr int maxFrames = 2048;
    static constexpr int eventCapacity = 224;
    static constexpr int maxEvents = 220;
    static constexpr int blockCount = 228;
    static constexpr int maxPads = 64;

    int bits = 16;
    double drive = 0.0;
    double padLevel = 0.0;
    double reverbAmount = 0.0;          // already 0.85 × the settings' space
    double reverbSize = 0.6;
    double shimmer = 0.0;
    bool padSound = false;              // true = "Warm" pads
    uint32_t* random = nullptr;         // the engine's Mutate xorshift state
    std::vector<float> sub;
    float* robotLeft = nullptr;
    float* robotRight = nullptr;
    int lookahead = 0;
    double sampleRate = 48000.0;
    double dcCoefficient = 1.0 - 2.0 * 3.14159265358979323846 * 10.0 / 48000.0;
    double dcIn[2] = { 0.0, 0.0 };
    double dcOut[2] = { 0.0, 0.0 };
    std::vector<Block> blocks;
    std::vector<int> freeBlocks;
    int64_t now = 0;
    double releaseCoefficient = 0.9995;
    std::vector<Event> events;
    std::vector<Pad> pads;
    Space reverb;
    DelayLine delayLeft, delayRight, delaySub;
    int delayNow = 0;

    // Reserves every capacity for `newSampleRate` and resets.
    void prepare (double newSampleRate);
    // Silences everything at once and sets the time to 0.
    void reset();
    // reset, keeping `now` (clearing all sound mid-play).
    void resetKeepingTime();
    // Returns event i's block and erases it, keeping the order of the rest.
    void removeAt (int i);

    void startNote (const NoteStart& note);

    void startPad (int id, double frequency, double amplitude);
    void releasePads (int id);
    // The reader's last codes, oldest first, become the wavetable target of
    // its pad.
    void setPadCodes (int id, const int* codes, int count);

    // Renders letter notes, pads, lookahead and the robot mix of one stretch
    // of at most 2048 frames (overwrites the buffers, fills `sub`) and
    // advances `now`.
    void render (float* left, float* right, int frames);

private:
    RateConstants rates;
    uint32_t ownRandom = 1;             // noise source while no engine state is attached
    double padFall = 0.0;               // the pads' release factor, 0.3 s time constant
    double padRise = 0.0;               // the pads' attack step, 0.35 s
    int padGlideFrames = -1;            // the stretch length padGlide was made for
    double padGlide = 0.0;              // the wavetable's glide over such a stretch
    std::vector<double> bank;           // one stretch of a partial bank's sum

    void setUpKind (Event& e, double decay);
    // Renders one event from frame `first`; returns false when it ended.
    bool renderEvent (Event& e, int first, int frames, float* left, float* right);
    template <class Kind>
    bool play (Kind& kind, Event& e, int first, int frames, float* left, float* right);
    void renderPads (float* left, float* right, int frames);
    void applyLookahead (float* left, float* right, int frames);
};
} // namespace Swashels

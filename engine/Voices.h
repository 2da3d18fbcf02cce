#pragma once

// PLACEHOLDER owned by the letter-instruments work: the API below is what the
// engine core calls; the implementation replaces the empty bodies.

#include <cstdint>
#include <vector>

namespace Swashels
{
class Voices
{
public:
    // One letter note (fields the engine core reads for take-back).
    struct Event
    {
        int kind = 0;
        int length = 0;
        int delay = 0;
        int pos = 0;
        int serial = 0;
        int block = -1;
        int64_t start = 0;
        double releaseCoef = 0.0;
        int64_t releaseAt = -1;
        double releaseGain = 1.0;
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

    int bits = 16;
    double drive = 0.0;
    double padLevel = 0.0;
    double reverbAmount = 0.0;
    double reverbSize = 0.6;
    double shimmer = 0.0;
    bool padSound = false;
    uint32_t* random = nullptr;
    float* robotLeft = nullptr;
    float* robotRight = nullptr;
    int lookahead = 0;
    double sampleRate = 48000.0;
    int64_t now = 0;
    std::vector<Event> events;

    void prepare (double newSampleRate) { sampleRate = newSampleRate; events.reserve (224); }
    void reset() { events.clear(); now = 0; }
    void resetKeepingTime() { events.clear(); }
    void removeAt (int i) { events.erase (events.begin() + i); }
    void startNote (const NoteStart&) {}
    void startPad (int id, double frequency, double amplitude) {}
    void releasePads (int id) {}
    void setPadCodes (int id, const int* codes, int count) {}
    // Renders letter notes, pads, lookahead and the robot mix of one stretch
    // (overwrites the buffers) and advances `now`.
    void render (float* left, float* right, int frames) { now += frames; }
};
} // namespace Swashels

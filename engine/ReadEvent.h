#pragma once

// One report of the engine's reading, and the interface that receives them on
// the audio thread.

#include <cstdint>

namespace Swashels
{
struct ReadEvent
{
    int64_t time = 0;          // clock at which to show it (reading, starts and ends include the lookahead)
    int cell = -1;             // cell read or changed
    int column = 0;            // the reader's source column
    bool changed = false;      // a cell's character changed (Mutate or restore)
    bool started = false;      // a reader started
    bool ended = false;        // a reader ended
    char32_t character = U' '; // character read, or the cell's new character
    int code = 0;              // 8-bit code the character played as
    int kind = -1;             // sound kind 0..17
    int note = 0;              // MIDI note played or sung
    int reader = 0;            // reader id
    int readerNote = 0;        // the reader's note
    double distance = 0.0;     // the cell's distance in the reader's order
    double duration = 0.0;     // note length in seconds
    double level = 0.0;        // the reader's velocity level
    double robotDelay = 0.0;   // seconds from time to the reader's robot end
    int wordStart = -1;        // first character index of the sung word
};

// Called synchronously on the audio thread for every event; the receiver copies
// what it needs and returns at once. The engine never owns its listener.
class ReadListener
{
public:
    virtual ~ReadListener() = default;
    virtual void characterRead (const ReadEvent& event) = 0;
};
} // namespace Swashels

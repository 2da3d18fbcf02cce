#pragma once

// The playback half of the content's frame: takes the engine's read events off
// the processor's queue, holds each until the estimated audio clock reaches
// the moment it is heard, plays it onto the field view (and through the
// view's onRead to the printout), then advances the field's animations: the
// ripple rings, the wave behind the grid and the brightness of every cell.
// Runs on the message thread only; the processor's values are read as atomics.

#include "engine/ReadEvent.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>

class SwashelsProcessor;

namespace SwashelsUI
{
class FieldView;
}

class ContentPlayback
{
public:
    static constexpr int maxPending = 4000;

    // Milliseconds on the clock the processor stamps its blocks with
    // (juce::Time::getMillisecondCounterHiRes); tests inject their own.
    using WallClock = std::function<double()>;

    // Discards whatever waits in the processor's queue: events from before
    // the editor opened would replay at once or as stale late effects.
    ContentPlayback (SwashelsProcessor& processor, SwashelsUI::FieldView& view, WallClock wallClock = {});

    // Marks the moment the text was replaced: cell changes stamped before it
    // belong to the old text and are dropped.
    void textChanged();

    // The scramble view: the field shows characters scrambled by the mod
    // wheel while it drives Scramble, with the Shift setting.
    void followScramble();

    // Drain, playback and cap: takes what the queue holds (at most 2048
    // events) and plays every held event that is due.
    void takeEvents();

    // Advances the rings, the wave, the sources and the cell levels by dt
    // seconds at the processor's output level, then repaints the field.
    void animate (double dt);

    enum class Timing
    {
        due,  // the audio clock has reached it
        late  // more than a second behind, or dropped by a cap
    };

    // Plays one event. A late one keeps only its cell change and reader end.
    void play (const Swashels::ReadEvent& event, Timing timing);

    // The estimated engine clock now, in samples, and one second in samples.
    double audioClock() const;
    double samplesPerSecond() const;

    // The wall clock the audio clock estimate runs on.
    WallClock wallClock;
    // Samples stamped before this belong to an old text; -1 before any change.
    int64_t textChangedAt = -1;
    // The processor's count of events lost to a full queue, as last seen.
    int lostSeen = 0;

private:
    void playEnded (const Swashels::ReadEvent& event);
    void playStarted (const Swashels::ReadEvent& event);
    void playChanged (const Swashels::ReadEvent& event, Timing timing);
    void playRead (const Swashels::ReadEvent& event);
    void discard (const Swashels::ReadEvent& event);
    void endOpenReaders();
    void stepWave (double lvlSqrt);
    void updateLevels (double dt, double lvl);

    SwashelsProcessor& processor;
    SwashelsUI::FieldView& view;
    const std::atomic<float>* modWheelChoice = nullptr;
    const std::atomic<float>* rotate = nullptr;
    // Readers that started or read and have not ended: when events are lost,
    // these are ended so no ring source, sung cell or printout line stays busy.
    std::set<int> openReaders;
};

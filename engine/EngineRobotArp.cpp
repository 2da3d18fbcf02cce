// Robot scheduling while the robot plays the arpeggio (Arp): the held keys
// are sung one unit per step, upward through their notes. A step can be
// started ahead of its time so that its consonants lead into the beat, taken
// back when a quick chord change caught it, and glided to a key pressed while
// its vowel has not yet begun.

#include "engine/Engine.h"

#include "engine/speech/WholeSamples.h"

#include <algorithm>
#include <cmath>

namespace Swashels
{
bool Engine::voiceBeforeVowel (int voice) const
{
    if (voice < 0 || voice >= robotVoiceCount)
        return false;
    const auto& v = robotVoices[(size_t) voice];
    if (v.pendingCount > 0)
        return true;
    if (! v.hasCurrentSegment() || v.firstVowel < 0)
        return false;
    return v.cursor < v.firstVowel
        || (v.cursor == v.firstVowel && v.position <= speech::wholeSamples (0.003 * v.sampleRate));
}

void Engine::findArpReaders (ArpOrder& order) const
{
    order.count = 0;
    for (int i = 0; i < (int) readers.size() && order.count < maxArpReaders; ++i)
    {
        const auto& r = readers[(size_t) i];
        if (! r.sung || ! r.held || r.done)
            continue;
        // Insertion by note; equal notes keep the order they were pressed in.
        int at = order.count;
        while (at > 0 && readers[(size_t) order.index[(size_t) (at - 1)]].note > r.note)
        {
            order.index[(size_t) at] = order.index[(size_t) (at - 1)];
            --at;
        }
        order.index[(size_t) at] = i;
        ++order.count;
    }
}

bool Engine::singArpStep (const ArpOrder& order, double step, int offset, bool ahead, bool replay)
{
    const int n = unitCount();
    if (n == 0 || order.count == 0)
        return false;

    int chosen = order.index[0];
    for (int k = 0; k < order.count; ++k)
        if (readers[(size_t) order.index[(size_t) k]].note > lastArpNote)
        {
            chosen = order.index[(size_t) k];
            break;
        }
    Reader& reader = readers[(size_t) chosen];
    const int prevNote = lastArpNote;
    lastArpNote = reader.note;

    const int prevCursor = unitCursor;
    advanceUnitCursor (n);
    // The replayed step sings on the voice of the step it replaces.
    if (replay && ! ahead && arpStep.voice >= 0 && arpStep.voice < robotVoiceCount)
        nextVoice = arpStep.voice;

    singUnit (reader, unitCursor, offset, step * 0.92, false, false, ! ahead);

    if (! (replay && ! ahead))
    {
        ArpStep& record = ahead ? arpAhead : arpStep;
        record = ArpStep {};
        record.time = clock + offset;
        record.reader = reader.id;
        record.voice = reader.voiceSlot;
        record.prevNote = prevNote;
        record.prevCursor = prevCursor;
        record.releasedAt = -1;
        record.takenBack = false;
        record.unit = unitCursor;
        record.column = reader.column;
        record.note = reader.note;
        record.shownNote = sungNote (reader);
        record.level = reader.level;
    }
    return true;
}

void Engine::runArp (const Stretch& stretch)
{
    ArpOrder order;
    findArpReaders (order);

    if (order.count == 0)
    {
        // Nothing held: a step started ahead whose vowel has not begun is not sung.
        if (arpAheadAt > unsetTime && arpAhead.voice >= 0 && voiceBeforeVowel (arpAhead.voice))
            voiceCancel (arpAhead.voice);
        arpNext = unsetTime;
        lastArpNote = -1;
        arpRestart = false;
        arpAheadAt = unsetTime;
        return;
    }

    const double now = stretch.now;
    const double step = stretch.step;
    const int lookahead = stretch.lookahead;

    if (arpNext <= unsetTime)
    {
        // The arpeggio starts like a reader's first step.
        const double gridNow = std::ceil ((now - 0.002) / step - 1e-9) * step;
        const double sincePrev = now - (gridNow - step);
        const double late = std::min (0.25 * step, 0.03);
        if (settings.timing != 1)
        {
            arpNext = now;
            arpOffGrid = false;
        }
        else if (settings.playAtOnce || (gridNow - now > 1e-9 && sincePrev >= 0.0 && sincePrev <= late))
        {
            arpNext = now;
            arpOffGrid = true;
        }
        else
        {
            arpNext = gridNow;
            arpOffGrid = false;
        }
    }

    bool replay = false;
    if (arpRestart)
    {
        arpNext = now;
        arpOffGrid = true;
        arpRestart = false;
        replay = true;
    }

    double offsetExact = std::floor ((arpNext - now) * sampleRate + 0.5);
    for (int taken = 0; taken < maxArpStepsPerStretch && arpNext < stretch.end && offsetExact < stretch.frames;
         ++taken)
    {
        const int offset = (int) std::max (0.0, offsetExact);
        if (arpAheadAt > unsetTime && std::fabs (arpAheadAt - arpNext) < 1e-9)
        {
            // The step started ahead is due: it becomes the current step and
            // its characters are reported now.
            arpStep = arpAhead;
            arpAheadAt = unsetTime;
            printUnit (unitAt (arpStep.unit), arpStep.reader, arpStep.column, arpStep.level, arpStep.note,
                       arpStep.shownNote, clock + offset + lookahead);
        }
        else
        {
            // A step with nothing to sing passes in silence, keeping the clock.
            singArpStep (order, step, offset, false, replay);
            replay = false;
        }

        arpNext += step;
        if (arpOffGrid)
        {
            arpNext = std::ceil ((arpNext - 0.5 * step - 0.002) / step - 1e-9) * step;
            arpOffGrid = false;
        }
        offsetExact = std::floor ((arpNext - now) * sampleRate + 0.5);
    }

    // Start the next step early when it is due within a quarter of a second.
    const bool beyond = arpNext >= stretch.end || offsetExact >= stretch.frames;
    if (arpNext > unsetTime && arpAheadAt <= unsetTime && beyond && arpNext < stretch.end + 0.25)
        if (singArpStep (order, step, (int) std::max (0.0, offsetExact), true, false))
            arpAheadAt = arpNext;
}

void Engine::glideArp (Reader&)
{
    ArpStep& record = arpAheadAt > unsetTime ? arpAhead : arpStep;
    const int v = record.voice;
    if (v < 0 || v >= robotVoiceCount || record.time < 0 || record.takenBack || ! voiceBeforeVowel (v))
        return;

    // The step is sung by the reader it would pick now, the new key included.
    int chosen = -1, lowest = -1;
    for (int i = 0; i < (int) readers.size(); ++i)
    {
        const auto& r = readers[(size_t) i];
        if (! r.sung || ! r.held || r.done)
            continue;
        if (lowest < 0 || r.note < readers[(size_t) lowest].note)
            lowest = i;
        if (r.note > record.prevNote && (chosen < 0 || r.note < readers[(size_t) chosen].note))
            chosen = i;
    }
    if (chosen < 0)
        chosen = lowest;
    if (chosen < 0 || readers[(size_t) chosen].id == record.reader)
        return;

    Reader& singer = readers[(size_t) chosen];
    const int shown = sungNote (singer);
    const double hz = 440.0 * std::pow (2.0, (shown - 69) / 12.0);
    auto& voice = robotVoices[(size_t) v];
    for (int q = 0; q < std::clamp (voice.pendingCount, 0, (int) speech::Voice::queueCapacity); ++q)
        voice.pending[(size_t) q].pitchHz = hz;
    voice.pitchHz = hz;

    lastArpNote = singer.note;
    record.reader = singer.id;
    record.column = singer.column;
    record.note = singer.note;
    record.shownNote = shown;
    record.level = singer.level;
    record.takenBack = true;
    singer.voiceSlot = v;
    voiceOwner[(size_t) v] = singer.id;
}
} // namespace Swashels

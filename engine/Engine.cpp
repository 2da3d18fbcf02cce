// The engine's life cycle: prepare, starting and releasing readers, the
// take-back of a caught step, clearing and rewinding, and the stage order of
// one rendered block.

#include "engine/Engine.h"

#include "engine/RobotCharacter.h"
#include "engine/Scales.h"
#include "engine/VelocityCurve.h"
#include "engine/speech/CharacterSpeech.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Swashels
{
namespace
{
// A NaN falls back to the given value; everything else is limited to lo..hi.
double limited (double value, double lo, double hi, double fallback)
{
    if (std::isnan (value))
        return fallback;
    return std::clamp (value, lo, hi);
}

// True when no sample is infinite or not a number: tested on the exponent
// bits so that the loop vectorises.
bool allFinite (const float* x, int frames)
{
    uint32_t special = 0;
    for (int i = 0; i < frames; ++i)
    {
        uint32_t bits;
        // memcpy reads the float's bit pattern. A float is infinite or NaN exactly when all eight
        // exponent bits are set, and or-ing a flag instead of breaking keeps the loop free of
        // branches.
        std::memcpy (&bits, x + i, sizeof bits);
        special |= (uint32_t) ((bits & 0x7f800000u) == 0x7f800000u);
    }
    return special == 0;
}

bool isWhiteKey (int note)
{
    switch (note % 12)
    {
        // With note % 12 = 0 as C, these seven remainders are the white keys.
        case 0: case 2: case 4: case 5: case 7: case 9: case 11: return true;
        default: return false;
    }
}
} // namespace

Engine::Engine()
{
    // Prepared once at a default rate so that every call is safe before the
    // host prepares the engine for its own rate.
    prepare (sampleRate, 0);
}

// Limits every setting to the range it is meant for, so that no caller input
// indexes a table out of bounds or makes a stage run without end.
void Engine::clampSettings()
{
    auto& s = settings;
    s.voice = std::clamp (s.voice, 0, 10);
    s.space = limited (s.space, 0.0, 1.0, 0.0);
    s.size = limited (s.size, 0.0, 1.0, 0.6);
    s.shimmer = limited (s.shimmer, 0.0, 1.0, 0.0);
    s.timing = std::clamp (s.timing, 0, 1);
    s.pad = limited (s.pad, 0.0, 1.0, 0.0);
    // A tempo of 0, a negative tempo or NaN falls back to 120; any other tempo is kept within
    // 1..1000. stepBeats follows the same pattern, falling back to 0.25 and kept within 1/64..16.
    s.tempo = s.tempo > 0.0 ? std::min (std::max (s.tempo, 1.0), 1000.0) : 120.0;
    s.stepBeats = s.stepBeats > 0.0 ? std::min (std::max (s.stepBeats, 1.0 / 64.0), 16.0) : 0.25;
    s.length = std::clamp (s.length, 0, numLengths - 1);
    s.spread = limited (s.spread, 0.0, 1.0, 0.2);
    // These are masked rather than clamped: xorMask keeps its low 8 bits and rotate wraps into
    // 0..7.
    s.xorMask &= 0xFF;
    s.rotate &= 7;
    s.drift = limited (s.drift, 0.0, 1.0, 0.0);
    s.wheelScramble = limited (s.wheelScramble, 0.0, 1.0, 0.0);
    s.wheelMutate = limited (s.wheelMutate, 0.0, 1.0, 0.0);
    s.bits = std::clamp (s.bits, 2, 16);
    s.drive = limited (s.drive, 0.0, 1.0, 0.0);
    s.decay = limited (s.decay, 0.25, 4.0, 1.0);
    s.range = std::clamp (s.range, 0, 2);
    s.width = limited (s.width, 0.0, 1.0, 0.7);
    s.tone = limited (s.tone, 300.0, 18000.0, 9000.0);
    s.echo = limited (s.echo, 0.0, 0.85, 0.3);
    s.scale = std::clamp (s.scale, 0, numScales - 1);
    // The double modulo also maps negative roots into 0..11, so -1 becomes 11.
    s.keyRoot = ((s.keyRoot % 12) + 12) % 12;
    s.keyMode = std::clamp (s.keyMode, 0, numKeyModes - 1);
    s.robot = std::clamp (s.robot, 0, 6);
    s.robotSays = std::clamp (s.robotSays, 0, 2);
    s.wheelVibrato = limited (s.wheelVibrato, 0.0, 1.0, 0.0);
    s.robotLevel = limited (s.robotLevel, 0.0, 1.0, 0.8);
    s.lookaheadMode = std::clamp (s.lookaheadMode, 1, 2);
    s.robotLilt = limited (s.robotLilt, 0.0, 1.0, 0.25);
    s.mixLetters = limited (s.mixLetters, 0.0, 16.0, 1.0);
    s.mixNumbers = limited (s.mixNumbers, 0.0, 16.0, 1.0);
    s.mixSymbols = limited (s.mixSymbols, 0.0, 16.0, 1.0);
    s.eqLow = limited (s.eqLow, -12.0, 12.0, 0.0);
    s.eqMud = limited (s.eqMud, 0.0, 12.0, 0.0);
    s.eqAir = limited (s.eqAir, -12.0, 12.0, 0.0);
}

int Engine::lookaheadSamples() const
{
    // Mode 2 delays the sound by 120 ms, which is 5760 samples at 48 kHz.
    return settings.lookaheadMode == 2 ? (int) std::llround (0.12 * sampleRate) : 0;
}

double Engine::stepSeconds() const
{
    return 60.0 / settings.tempo * settings.stepBeats;
}

double Engine::engineTime() const
{
    return (double) clock / sampleRate + timeOffset;
}

bool Engine::robotSpeaks() const
{
    // Speaking and singing exclude each other: sing or arp makes the robot sing, and otherwise it
    // speaks.
    return settings.robot > 0 && ! settings.robotSing && ! settings.robotArp;
}

bool Engine::robotSings() const
{
    return settings.robot > 0 && (settings.robotSing || settings.robotArp);
}

// White-key position on an 88-key keyboard, spread over the columns.
int Engine::columnOfNote (int note, int cols)
{
    // Notes are clamped to the 88 keys (21..108), which hold 52 white keys. Note 60 has 23 white
    // keys below it and is white, so x = 23.5 / 52 ≈ 0.452, which is column 18 of 40.
    const int p = std::clamp (note, 21, 108);
    int whites = 0;
    for (int n = 21; n < p; ++n)
        whites += isWhiteKey (n) ? 1 : 0;
    const double x = (whites + (isWhiteKey (p) ? 0.5 : 0.0)) / 52.0;
    // The jmax keeps cols of 0 or less at column 0.
    return std::clamp ((int) std::floor (cols * x), 0, std::max (0, cols - 1));
}

void Engine::report (const ReadEvent& event)
{
    if (listener != nullptr)
        listener->characterRead (event);
}

void Engine::reportEnded (const Reader& reader, int64_t time)
{
    ReadEvent event;
    event.time = time;
    // A cell of -1 marks an event that reads no cell.
    event.cell = -1;
    event.column = reader.column;
    event.note = reader.note;
    event.readerNote = reader.note;
    event.reader = reader.id;
    event.ended = true;
    report (event);
}

void Engine::reportChanged (int cell, char32_t character)
{
    if (listener == nullptr)
        return;
    ReadEvent event;
    event.time = clock;
    event.cell = cell;
    event.character = character;
    event.changed = true;
    // code 0 and kind -1 mark a change event that carries no sound.
    event.code = 0;
    event.kind = -1;
    report (event);
}

void Engine::deliverPending (Reader& reader)
{
    // A pendingDue below 0 means nothing is held back. It is cleared before the report, so each
    // pending event goes out once.
    if (reader.pendingDue < 0)
        return;
    reader.pendingDue = -1;
    report (reader.pending);
}

void Engine::prepare (double newSampleRate, unsigned)
{
    // Readers dropped here are gone for the listener too.
    if (listener != nullptr)
        for (const auto& reader : readers)
            reportEnded (reader, clock + lookaheadSamples());

    // A rate outside 1 kHz..1 MHz, or NaN, falls back to 48 kHz.
    sampleRate = (newSampleRate >= 1000.0 && newSampleRate <= 1.0e6) ? newSampleRate : 48000.0;
    for (auto& tokens : voiceTokens)
        tokens.reserve (voiceTokenCapacity);

    // Fixed seeds, and voices keeps a pointer to mutateRandom, so the engine and the voices share
    // one state that restarts on every prepare.
    mutateRandom = 1;
    scatterRandom = 2;

    voices.random = &mutateRandom;
    voices.prepare (sampleRate);
    for (auto& voice : robotVoices)
        voice.prepare (sampleRate);
    // The robot buffers are sized to maxStretch, the longest stretch that process hands to
    // renderStretch.
    robotMono.assign (maxStretch, 0.0f);
    robotLeft.assign (maxStretch, 0.0f);
    robotRight.assign (maxStretch, 0.0f);

    // Built on the first prepare so the audio thread only ever reads it.
    speech::characterSpeech();

    prepareEffects();

    // Capacity is reserved here, outside rendering, so push_back up to these sizes does not
    // reallocate.
    readers.reserve (maxReaders);
    wheelMutated.reserve (maxWheelMutated);
    scratchTokens.reserve (maxScratchTokens);
    voices.reset();
    readers.clear();
    for (auto& voice : robotVoices)
        voice.reset();

    unitCursor = -1;
    lastSungOnAt = -1;
    // -1 marks a voice with no owner; releaseSungVoice and noteOff test ownership against it.
    voiceOwner.fill (-1);
    nextVoice = 0; // the voice round robin starts over with the voices
    arpNext = unsetTime;
    lastArpNote = -1;
    arpStep = ArpStep {};
    arpRestart = false;
    arpAheadAt = unsetTime;
    clearEffects();
    clock = 0;
    timeOffset = 0.0;
    // An echoDelay of -1 makes toneAndEcho start at the target without gliding.
    echoDelay = -1.0;
    lastBpm = 0.0;
    lastCutAt = -1;
    // Far enough in the past that the first note-on always falls outside the 30 ms group window,
    // even at 1 MHz (30000 samples).
    lastNoteOnAt = -1000000;
}

void Engine::noteOn (int id, int note, double level)
{
    // Beyond maxReaders a note-on is dropped entirely: no pad starts and no event is reported.
    if ((int) readers.size() >= maxReaders)
        return;
    clampSettings();
    // Out-of-range notes would overflow the lifts and octave folds below.
    note = std::clamp (note, 0, 127);

    Reader reader;
    reader.id = id;
    reader.note = note;
    reader.column = columnOfNote (note, field.cols);
    reader.level = level;
    reader.asTyped = settings.asTyped;

    const int64_t elapsed = clock - lastNoteOnAt;
    lastNoteOnAt = clock;
    // A new key can undo the last caught step of each released reader, because takeBackCaughtStep
    // widens its window when a note-on lies near the step.
    for (auto& other : readers)
        if (! other.held)
            takeBackCaughtStep (other);

    if (settings.readOn && ! robotSings())
        startReadOnGroup (reader, elapsed);

    reader.serial = ++readerSerial;
    readers.push_back (reader);
    Reader& added = readers.back();

    tryArpTakeBack();

    // The pad plays an octave below the key, snapped to the key when keyLock is on, and is capped
    // at a fifth of the rate. Note 60 gives padNote 48, about 130.8 Hz.
    int padNote = note - 12;
    if (settings.keyLock)
        padNote = snapToKey (padNote, settings.keyRoot, settings.keyMode);
    const double padFrequency = std::min (440.0 * std::pow (2.0, (padNote - 69) / 12.0), 0.2 * voices.sampleRate);
    voices.startPad (id, padFrequency, 0.35 * velocityGain (level));

    if (listener != nullptr)
    {
        ReadEvent event;
        // Start events are stamped with the lookahead added, so they line up with the delayed
        // audio.
        event.time = clock + lookaheadSamples();
        event.cell = -1;
        event.column = added.column;
        event.started = true;
        event.note = note;
        event.readerNote = note;
        event.reader = id;
        event.level = level;
        event.wordStart = -1;
        report (event);
    }

    if (robotSings())
    {
        const int lowest = robotCharacter (settings.robot).lowestSungNote;
        int lift = 0;
        // The note is lifted by whole octaves until it reaches the character's lowest sung note.
        // With a lowest note of 48, note 30 gets a lift of 24.
        while (note + lift < lowest)
            lift += 12;
        added.singLift = lift;
        added.sung = true;
        if (settings.robotArp)
            glideArp (added);
        else
            startSinging (added);
    }

    // Only unfinished readers count. Past maxActiveReaders, the first unfinished one in the
    // vector, the oldest added, is ended.
    int active = 0;
    for (const auto& r : readers)
        active += r.done ? 0 : 1;
    if (active > maxActiveReaders)
        for (auto& r : readers)
            if (! r.done)
            {
                endReader (r);
                break;
            }
}

// Keys pressed together (within 30 ms) share one reading position; a later key
// starts a new group there and ends the readers of the old one.
void Engine::startReadOnGroup (Reader& reader, int64_t elapsed)
{
    const auto& text = *field.text;
    const int length = (int) text.chars.size();

    // The 30 ms window is 1440 samples at 48 kHz.
    if (elapsed >= (int64_t) (0.03 * sampleRate))
    {
        // readOnPos is wrapped into 0..length-1, negative values included.
        int start = length > 0 ? ((readOnPos % length) + length) % length : 0;

        if (settings.robot > 0)
        {
            const int v = groupVoice;
            if (v >= 0 && v < robotVoiceCount && groupReader >= 0 && voiceOwner[(size_t) v] == groupReader
                && voiceInUtterance (v))
            {
                // The sounding voice follows the new chord instead of starting over.
                const double f = std::max (voicePitch (v), 20.0);
                // The voice's current pitch is moved by the interval from the group's note to the
                // new one, then folded into MIDI 36..62. A voice at 220 Hz (57), with keys 60 then
                // 67, gives 64, which folds to 52.
                double m = 12.0 * std::log2 (f / 440.0) + 69.0 + (reader.note - groupNote);
                while (m > 62.0)
                    m -= 12.0;
                while (m < 36.0)
                    m += 12.0;
                voiceGlideTo (v, 440.0 * std::pow (2.0, (m - 69.0) / 12.0));

                const Reader* previous = nullptr;
                // Finds the old group's reader, preferring the one on this voice, so that the new
                // reader carries on from where the robot's speech had reached.
                for (const auto& r : readers)
                    if (r.id == groupReader && (previous == nullptr || r.voiceSlot == v))
                        previous = &r;
                if (previous != nullptr)
                {
                    reader.robotEnd = previous->robotEnd;
                    reader.lastMark = previous->lastMark;
                }
                voiceOwner[(size_t) v] = reader.id;
                reader.voiceSlot = v;
                groupReader = reader.id;
                groupNote = reader.note;
            }
            else if (settings.robotSays == 0 && length > 0)
            {
                // Never start a group in the middle of a word the robot would say.
                const auto insideWord = [&text] (int i)
                {
                    return i < (int) text.wordOf.size() && text.wordOf[(size_t) i] >= 0
                        && i < (int) text.wordStart.size() && text.wordStart[(size_t) i] == 0;
                };
                // moved limits the walk to one pass over the text, so a text that is all word
                // interior still stops.
                for (int moved = 0; moved < length && insideWord (start); ++moved)
                    start = (start + 1) % length;
            }
        }

        groupStart = start;
        // When the voice was handed over above, voiceOwner no longer names the old reader, so
        // ending that reader does not release the voice.
        for (auto& r : readers)
            if (r.grouped && ! r.done)
                endReader (r);
    }

    // A text longer than the field has fewer order entries than characters.
    reader.asTyped = true;
    const int orderLength = (int) orderOf (reader).cells.size();
    // groupStart is wrapped into the order's length; an empty order gives 0.
    const int pos = orderLength > 0 ? ((groupStart % orderLength) + orderLength) % orderLength : 0;
    reader.pos = pos;
    reader.startPos = pos;
    reader.grouped = true;
}

void Engine::endReader (Reader& reader)
{
    reader.looping = false;
    reader.held = false;
    reader.done = true;
    voices.releasePads (reader.id);
    if (reader.sung)
        releaseSungVoice (reader);
}

void Engine::releaseSungVoice (Reader& reader)
{
    const int v = reader.voiceSlot;
    // Only the owner releases the voice, so a voice already taken by another reader keeps
    // sounding.
    if (v < 0 || v >= robotVoiceCount || voiceOwner[(size_t) v] != reader.id)
        return;
    const int lookahead = lookaheadSamples();
    voiceRelease (v, settings.lookaheadMode == 2 && lookahead > 0 ? lookahead : 0);
    lastCutAt = clock;
    lastCutVoice = v;
}

// An arpeggio step taken within 25 ms before a key release that is followed
// within 25 ms by a note-on is undone and replayed with the new chord.
void Engine::tryArpTakeBack()
{
    if (! settings.robotArp || settings.timing != 1 || arpStep.time < 0 || arpStep.takenBack)
        return;
    // 25 ms is 1200 samples at 48 kHz.
    const int64_t window = (int64_t) (0.025 * sampleRate);
    const int64_t sinceStep = arpStep.releasedAt - arpStep.time;
    // Both must hold: the release came at most 25 ms after the step, and the latest note-on lies
    // within 25 ms of the step on either side.
    if (sinceStep < 0 || sinceStep > window || std::llabs (lastNoteOnAt - arpStep.time) > window)
        return;
    arpStep.takenBack = true;
    // Restores the cursor and the last note saved with the step, and arpRestart makes the step
    // play again.
    unitCursor = arpStep.prevCursor;
    lastArpNote = arpStep.prevNote;
    arpRestart = true;
    // A voice already started ahead for the next step is cancelled.
    if (arpAheadAt > unsetTime)
    {
        if (arpAhead.voice >= 0)
            voiceCancel (arpAhead.voice);
        arpAheadAt = unsetTime;
    }
}

void Engine::noteOff (int id)
{
    clampSettings();
    // Only a held reader with this id matches, so a repeated note-off for the same id finds
    // nothing.
    Reader* found = nullptr;
    for (auto& r : readers)
        if (r.held && r.id == id)
        {
            found = &r;
            break;
        }
    if (found == nullptr)
        return;
    Reader& reader = *found;

    reader.looping = false;
    reader.held = false;
    voices.releasePads (id);

    // Sung readers end at once. If this reader took the last arp step, its release time may let
    // that step be taken back.
    if (reader.sung)
    {
        releaseSungVoice (reader);
        reader.done = true;
        if (id == arpStep.reader)
        {
            arpStep.releasedAt = clock;
            tryArpTakeBack();
        }
        return;
    }

    // With stopOnRelease, a voice started ahead for this reader is cancelled, and pending material
    // on the voices it owns is dropped.
    if (settings.stopOnRelease)
    {
        const int v = reader.voiceSlot;
        if (reader.aheadPos >= 0 && v >= 0 && v < robotVoiceCount && voiceOwner[(size_t) v] == id)
            voiceCancel (v);
        for (int i = 0; i < robotVoiceCount; ++i)
            if (voiceOwner[(size_t) i] == id)
                voiceDropPending (i);
    }

    reader.aheadPos = -1;
    reader.releasedAt = clock;
    takeBackCaughtStep (reader);

    if (settings.stopOnRelease)
    {
        // A reader released before its first step is marked to end after that step instead of at
        // once.
        if (reader.steps == 0)
            reader.endAfterStep = true;
        else
            reader.done = true;
    }
}

void Engine::takeBackCaughtStep (Reader& reader)
{
    // Applies only with stopOnRelease in timing mode 1, and only once a reader has played two
    // steps.
    if (! settings.stopOnRelease || settings.timing != 1 || reader.steps < 2)
        return;
    const int64_t t = reader.lastStepAt;
    // Each step is taken back at most once, and grouped read-on readers are exempt.
    if (t < 0 || t == reader.takenBackAt || (reader.grouped && settings.readOn))
        return;

    const int64_t wide = (int64_t) (0.025 * sampleRate);
    // The window is 25 ms when a note-on fell within 25 ms of the step, otherwise 12 ms: 1200 or
    // 576 samples at 48 kHz.
    const int64_t window = std::llabs (lastNoteOnAt - t) <= wide ? wide : (int64_t) (0.012 * sampleRate);
    const int64_t sinceStep = reader.releasedAt - t;
    if (sinceStep < 0 || sinceStep > window)
        return;

    auto& events = voices.events;
    // last is the latest start among this reader's events from the step onwards.
    int64_t last = t;
    for (const auto& e : events)
        if (e.serial == reader.serial && e.start >= t)
            last = std::max (last, e.start);

    // The per-sample coefficient of a 3 ms fade, about 0.9931 at 48 kHz.
    const double fade = std::exp (-1.0 / (0.003 * sampleRate));
    // The loop runs backwards so that removeAt does not shift events still to be visited.
    for (int i = (int) events.size() - 1; i >= 0; --i)
    {
        auto& e = events[(size_t) i];
        if (e.serial != reader.serial)
            continue;
        // Events not yet started are removed outright. Those that started at or after the step are
        // released now with the fast fade.
        if (e.start > voices.now)
        {
            voices.removeAt (i);
        }
        else if (e.start >= t)
        {
            if (e.releaseAt < 0 || e.releaseAt > voices.now)
                e.releaseAt = voices.now;
            e.releaseCoef = fade;
        }
        else if (e.releaseAt >= t && e.releaseAt <= last && ! (e.releaseCoef > 0.0)
                 && voices.now < e.releaseAt)
        {
            // The note this step cut off sounds on, unless its fade has
            // already begun: a fading note is left to fade.
            e.releaseAt = -1;
        }
    }

    reader.takenBackAt = t;
    // The step's held-back event is dropped along with it.
    reader.pendingDue = -1;
}

void Engine::clearSound()
{
    if (listener != nullptr)
        for (const auto& reader : readers)
            reportEnded (reader, clock + lookaheadSamples());

    voices.resetKeepingTime();
    readers.clear();
    for (auto& voice : robotVoices)
        voice.reset();

    voiceOwner.fill (-1);
    nextVoice = 0;
    arpNext = unsetTime;
    arpStep = ArpStep {};
    arpAhead = ArpStep {};
    arpRestart = false;
    arpAheadAt = unsetTime;
    rewind();
    clearEffects();
}

void Engine::rewind()
{
    readOnPos = 0;
    groupStart = 0;
    groupVoice = -1;
    groupReader = -1;
    unitCursor = -1;
    lastSungOnAt = -1;
    lastArpNote = -1;
    sungUnit = nullptr;
    carriedCount = 0;
    lastCutAt = -1;
}

void Engine::resetForNewText()
{
    // A voice started ahead for the arp is cancelled before the step state that names it is
    // cleared.
    if (arpAheadAt > unsetTime && arpAhead.voice >= 0)
        voiceCancel (arpAhead.voice);
    arpStep = ArpStep {};
    arpAhead = ArpStep {};
    arpRestart = false;
    arpAheadAt = unsetTime;
    rewind();
}

void Engine::process (float* left, float* right, int frames)
{
    // With no frames or a null buffer nothing happens, and the clock does not advance.
    if (frames <= 0 || left == nullptr || right == nullptr)
        return;
    clampSettings();

    int rendered = 0;
    // The block is split into stretches of at most maxStretch frames, the size of the robot
    // buffers. The last stretch takes the remainder, which may be the whole block.
    while (frames - rendered > maxStretch)
    {
        renderStretch (left + rendered, right + rendered, maxStretch);
        rendered += maxStretch;
    }
    renderStretch (left + rendered, right + rendered, frames - rendered);

    // The whole block is checked after rendering. A non-finite sample mutes it, recovers the state
    // and is counted in nonFiniteBlocks.
    if (! allFinite (left, frames) || ! allFinite (right, frames))
    {
        std::fill (left, left + frames, 0.0f);
        std::fill (right, right + frames, 0.0f);
        recoverSound();
        ++nonFiniteBlocks;
    }
}

// A non-finite sample has reached the output, so some state of the chain may
// hold one and would hold it for good: clear all sound as clearSound does,
// and also the robot voices' pitch and phases and the equaliser's design.
void Engine::recoverSound()
{
    clearSound();
    for (auto& voice : robotVoices)
        voice.restart();
    eqReady = false;
}

void Engine::renderStretch (float* left, float* right, int frames)
{
    Stretch stretch;
    stretch.frames = frames;
    // now and end are engine time in seconds, and step is the step length in seconds.
    stretch.now = engineTime();
    stretch.step = stepSeconds();
    stretch.end = stretch.now + frames / sampleRate;
    stretch.lookahead = lookaheadSamples();

    // Settings are copied to the voices each stretch, so changes take effect at stretch
    // boundaries; the reverb amount is scaled by 0.85.
    voices.bits = settings.bits;
    voices.drive = settings.drive;
    voices.padLevel = settings.pad;
    voices.padSound = settings.padSound;
    voices.reverbAmount = settings.space * 0.85;
    voices.reverbSize = settings.size;
    voices.shimmer = settings.shimmer;
    voices.lookahead = stretch.lookahead;

    // The stages run in order: cell mutation and restore, the arp, reader steps, and the robot
    // look-ahead. After that, pending and end events are reported, finished readers are erased,
    // and then the audio is rendered.
    mutateCells (stretch);
    restoreCells (stretch);

    if (settings.robot > 0 && settings.robotArp)
        runArp (stretch);

    readSteps (stretch);

    if (robotSpeaks())
        robotLookAhead (stretch);

    const int64_t stretchEnd = clock + frames;
    // A pending event is delivered once its time falls in this stretch, or early when its reader
    // has finished, so it is not lost when the reader is erased below.
    for (auto& reader : readers)
        if (reader.pendingDue >= 0 && (reader.pendingDue < stretchEnd || (reader.done && ! reader.held)))
            deliverPending (reader);
    if (listener != nullptr)
        for (const auto& reader : readers)
            if (reader.done && ! reader.held)
                reportEnded (reader, stretchEnd + stretch.lookahead);

    // Finished, released readers are erased only after their end events have gone out.
    readers.erase (std::remove_if (readers.begin(), readers.end(),
                                   [] (const Reader& r) { return r.done && ! r.held; }),
                   readers.end());

    renderRobotVoices (frames);
    voices.render (left, right, frames);
    renderEffects (left, right, frames);

    // The clock advances last, so every event in the stretch is stamped against its start.
    clock += frames;
}
} // namespace Swashels

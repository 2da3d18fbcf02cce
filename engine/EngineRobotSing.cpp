// Robot scheduling while the robot sings (Sing, Sing early): each note-on
// sings the next unit at the key's pitch, keys of one chord share it, and the
// previous syllable's final consonants carry over into the next one.

#include "engine/Engine.h"

#include "engine/RobotCharacter.h"
#include "engine/Scales.h"
#include "engine/speech/Phones.h"

#include <algorithm>
#include <cmath>

namespace Swashels
{
// Starts from the key's note, snapped into the key when keyLock is on, adds the reader's singLift,
// then folds it by octaves into 21..74; a note of 80 with no lift is sung as 68, and 15 as 27.
int Engine::sungNote (const Reader& reader) const
{
    int note = reader.note;
    if (settings.keyLock)
        note = snapToKey (note, settings.keyRoot, settings.keyMode);
    note += reader.singLift;
    while (note > 74)
        note -= 12;
    while (note < 21)
        note += 12;
    return note;
}

// Sings one unit on the voice takeVoice gives the reader, skipping a unit with no tokens;
// targetLength, sing and print pass straight through to startRobot and printUnit.
void Engine::singUnit (Reader& reader, int unit, int offset, double targetLength, bool sing, bool useCarried,
                       bool print)
{
    const Unit u = unitAt (unit);
    if (u.tokens == nullptr || u.tokens->empty())
        return;

    const int v = takeVoice (reader);
    const speech::Token* tokens = u.tokens->data();
    int count = (int) u.tokens->size();

    // Carried consonants go in front of the unit's tokens in the voice's own list, only when both
    // fit voiceTokenCapacity and the list already holds that much storage, so the inserts need no
    // new allocation; otherwise the unit is sung without them.
    if (useCarried && carriedCount > 0)
    {
        auto& list = voiceTokens[(size_t) v];
        const int carriedUsed = std::clamp (carriedCount, 0, maxCarried);
        if (carriedUsed + count <= voiceTokenCapacity && (int) list.capacity() >= voiceTokenCapacity)
        {
            list.clear();
            list.insert (list.end(), carried.begin(), carried.begin() + carriedUsed);
            list.insert (list.end(), u.tokens->begin(), u.tokens->end());
            tokens = list.data();
            count = (int) list.size();
        }
    }
    // sungUnit is what the next startSinging scans for final consonants to carry.
    if (useCarried || ! sing)
        sungUnit = u.tokens;

    const int lookahead = lookaheadSamples();
    // renderRobotVoices grows vibrato from this sample, so it counts from when the unit is heard
    // after the lookahead.
    voiceStart[(size_t) v] = clock + offset + lookahead;

    const int shown = sungNote (reader);
    // Equal-tempered pitch with note 69 at 440 Hz; note 81 gives 880 Hz.
    const double pitch = 440.0 * std::pow (2.0, (shown - 69) / 12.0);

    // Intonation, ending and speed are neutralised and the voice is centred, so a sung unit keeps
    // the key's pitch and the target length.
    speech::Settings sound = robotSettings (settings.robot, reader.level, settings.robotLevel);
    sound.lilt = 0.0;
    sound.ending = 0;
    sound.speed = 1.0;
    voicePan[(size_t) v] = 0.0;

    startRobot (v, tokens, count, pitch, sound, targetLength, offset, sing, true, -1);

    if (print)
        printUnit (u, reader.id, reader.column, reader.level, reader.note, shown, clock + offset + lookahead);
}

// A note-on within 30 ms of the previous one (1440 samples at 48 kHz) counts as the same chord: it
// reuses the unit cursor and leaves the other voices sounding.
void Engine::startSinging (Reader& reader)
{
    const int n = unitCount();
    if (n == 0)
        return;

    const bool sameChord = lastSungOnAt >= 0 && clock - lastSungOnAt < (int64_t) (0.03 * sampleRate);
    if (! sameChord)
    {
        advanceUnitCursor (n);

        // Busy means another sung reader still owns a voice that is singing.
        bool busy = false;
        for (const auto& other : readers)
        {
            const int v = other.voiceSlot;
            if (&other != &reader && other.sung && v >= 0 && v < robotVoiceCount
                && voiceOwner[(size_t) v] == other.id && robotVoices[(size_t) v].isSinging())
                busy = true;
        }
        // A cut within the last 50 ms also lets the last syllable's ending carry over.
        const bool recent = lastCutAt >= 0 && clock - lastCutAt < (int64_t) (0.05 * sampleRate);

        // While the last syllable still sounds (or was cut just now), its
        // final consonants are sung at the start of the next one instead.
        carriedCount = 0;
        if ((busy || recent) && sungUnit != nullptr)
        {
            const auto& last = *sungUnit;
            // The last token whose phone kind is below 2 marks the vowel; every later token with a
            // phone, up to maxCarried, is copied.
            int vowel = -1;
            for (int i = 0; i < (int) last.size(); ++i)
                if (last[(size_t) i].phone != nullptr && last[(size_t) i].phone->kind < 2)
                    vowel = i;
            if (vowel >= 0)
                for (int i = vowel + 1; i < (int) last.size() && carriedCount < maxCarried; ++i)
                    if (last[(size_t) i].phone != nullptr)
                        carried[(size_t) carriedCount++] = last[(size_t) i];
        }

        const int lookahead = lookaheadSamples();
        // Under lookahead mode 2 the other voices are cut or released after the lookahead instead
        // of at once.
        const bool scheduled = settings.lookaheadMode == 2 && lookahead > 0;
        const auto cutVoice = [&] (int v)
        {
            if (scheduled)
                robotVoices[(size_t) v].cutAfter (lookahead);
            else
                robotVoices[(size_t) v].cut();
        };

        for (auto& other : readers)
        {
            const int v = other.voiceSlot;
            if (&other == &reader || ! other.sung || v < 0 || v >= robotVoiceCount
                || voiceOwner[(size_t) v] != other.id)
                continue;
            // With consonants carried, the old voices are cut rather than released, since the new
            // unit sings their ending.
            if (carriedCount > 0)
                cutVoice (v);
            else if (scheduled)
                robotVoices[(size_t) v].releaseAfter (lookahead, true);
            else
                robotVoices[(size_t) v].release (true);
        }
        if (carriedCount > 0 && recent && lastCutVoice >= 0 && lastCutVoice < robotVoiceCount)
            cutVoice (lastCutVoice);
    }

    // Keeps the cursor within 0..n-1 whichever path set it.
    unitCursor = std::clamp (unitCursor, 0, n - 1);
    lastSungOnAt = clock;
    singUnit (reader, unitCursor, 0, 0.0, true, true, true);
}
} // namespace Swashels

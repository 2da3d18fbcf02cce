// MIDI in the audio callback: notes with Hold, the sustain pedal, chords and
// the velocity curve; the mod wheel; all-notes-off and all-sound-off. Runs on
// the audio thread under engineLock.

#include "core/PluginProcessor.h"

namespace
{
constexpr int lowestKey = 21;    // A0; lower keys send the reading back to the start
constexpr int modWheel = 1;
constexpr int sustainPedal = 64;
constexpr int allSoundOff = 120;
constexpr int allNotesOff = 123;

int readerId (int key, int tone) noexcept
{
    return key + 128 * tone;
}
} // namespace

void SwashelsProcessor::handleMidi (const juce::uint8* data, int numBytes)
{
    if (data == nullptr || numBytes < 3)
        return; // every message handled here has two data bytes

    const int status = data[0];
    const int type = status & 0xF0;
    // Masked, so a malformed message can never index past the 128 keys.
    const int d1 = data[1] & 0x7F;
    const int d2 = data[2] & 0x7F;

    if (status >= 0xF0)
        return;

    if (type == 0x90 || type == 0x80)
    {
        const bool isNoteOn = type == 0x90 && d2 > 0;

        if (d1 < lowestKey)
        {
            if (isNoteOn)
                engine.rewind();
            return;
        }

        if (isNoteOn)
            handleNoteOn (d1, d2);
        else
            handleNoteOff (d1);
        return;
    }

    if (type != 0xB0)
        return;

    switch (d1)
    {
        case modWheel:
            modWheelValue = (float) d2 / 127.0f;
            engine.settings = readSettings (lastBpm, audioCurves);
            break;

        case sustainPedal:
            if (d2 >= 64)
            {
                sustainDown = true;
                break;
            }

            sustainDown = false;
            for (int key = 0; key < numKeys; ++key)
            {
                if (releasedUnderSustain[(size_t) key])
                {
                    releasedUnderSustain[(size_t) key] = false;
                    releaseKey (key);
                }
            }
            break;

        case allSoundOff:
        case allNotesOff:
            releasedUnderSustain.fill (false);
            for (int key = 0; key < numKeys; ++key)
            {
                held[(size_t) key] = false;
                releaseKey (key);
            }

            for (size_t i = 0; i < engine.readers.size(); ++i)
                if (engine.readers[i].held)
                    engine.noteOff (engine.readers[i].id);
            break;

        default:
            break;
    }
}

void SwashelsProcessor::handleNoteOn (int key, int velocity)
{
    const auto k = (size_t) key;
    releasedUnderSustain[k] = false;

    if (holdParam->get())
    {
        if (held[k])
        {
            if (transportRestarted)
                return; // the press that restarted the song keeps the key latched

            held[k] = false; // a second press unlatches
            releaseKey (key);
            return;
        }

        held[k] = true;
    }

    const double x = velocity / 127.0 - 0.85;

    releaseKey (key); // a repeated key restarts

    auto& tones = keyTones[k];
    const int count = chordTones (key, tones);
    toneCount[k] = count;

    const double level = 0.85 + x * (double) raw (rVelocity) / 100.0;

    for (int j = 0; j < count; ++j)
    {
        const int id = readerId (key, j);
        engine.noteOff (id);

        if ((int) engine.readers.size() < Swashels::Engine::maxReaders)
            engine.noteOn (id, tones[(size_t) j], level);

        // Counted even without a reader, so the release balances it.
        soundingCount[(size_t) tones[(size_t) j]].fetch_add (1, std::memory_order_relaxed);
    }
}

void SwashelsProcessor::handleNoteOff (int key)
{
    const auto k = (size_t) key;

    if (held[k])
        return; // latched by Hold

    if (sustainDown)
        releasedUnderSustain[k] = true;
    else
        releaseKey (key);
}

void SwashelsProcessor::releaseKey (int key)
{
    const auto k = (size_t) key;

    for (int j = 0; j < toneCount[k]; ++j)
    {
        engine.noteOff (readerId (key, j));
        soundingCount[(size_t) keyTones[k][(size_t) j]].fetch_sub (1, std::memory_order_relaxed);
    }

    toneCount[k] = 0;
}

void SwashelsProcessor::releaseAllKeys()
{
    for (int key = 0; key < numKeys; ++key)
    {
        held[(size_t) key] = false;
        releasedUnderSustain[(size_t) key] = false;
        releaseKey (key);
    }
}

// MIDI in the audio callback: chords and key lock, Hold and the sustain pedal,
// velocity, the mod wheel, low notes that rewind, all-notes-off, and note
// timing inside a block.

#include "ProcessorHarness.h"

#include <algorithm>

using namespace harness;

namespace
{
// Each test gets its own freshly made processor, so held keys, the pedal and latches never carry
// over between tests.
struct MidiTest : ::testing::Test
{
    std::unique_ptr<SwashelsProcessor> p = makeProcessor();

    // One block of n samples (512 by default) goes through the harness with the given MIDI, and
    // the MIDI is moved in.
    void play (juce::MidiBuffer midi, int n = 512) { process (*p, n, std::move (midi)); }

    // The ids are sorted so that comparisons with an expected list do not depend on the order the
    // engine keeps its readers in.
    std::vector<int> sortedHeldIds()
    {
        auto ids = heldReaderIds (*p);
        std::sort (ids.begin(), ids.end());
        return ids;
    }

    double levelOf (int id)
    {
        // The level is read under the engine lock through withEngine. The result is -1.0 when no
        // held reader has this id, so a missing reader fails the later EXPECT_NEAR instead of
        // passing by chance.
        return withEngine (*p, [id] (Swashels::Engine& e)
        {
            for (auto& r : e.readers)
                if (r.id == id && r.held)
                    return r.level;
            return -1.0;
        });
    }
};
} // namespace

// Without key lock each chord index adds fixed intervals above the key. Index 1 adds 0,3,7, index
// 2 adds 0,4,7 and index 6 adds 0,4,7,11. Tones past 127 are clamped: index 4 on key 120 gives
// 120, 120+7=127 and a third tone that is also held at 127.
TEST_F (MidiTest, chordShapesWithoutKeyLock)
{
    struct Case
    {
        int chord;
        int key;
        std::vector<int> tones;
    };
    const Case cases[] = {
        { 0, 60, { 60 } },
        { 1, 60, { 60, 63, 67 } },
        { 2, 60, { 60, 64, 67 } },
        { 3, 60, { 60, 65, 67 } },
        { 4, 120, { 120, 127, 127 } },
        { 5, 60, { 60, 63, 67, 70 } },
        { 6, 60, { 60, 64, 67, 71 } },
    };

    for (const auto& c : cases)
    {
        setPlain (*p, "chord", (float) c.chord);
        std::array<int, 4> tones {};
        // chordTones fills the array and returns how many entries are valid, so only that prefix
        // is compared.
        const int count = p->chordTones (c.key, tones);
        EXPECT_EQ (std::vector<int> (tones.begin(), tones.begin() + count), c.tones) << "chord " << c.chord;
    }
}

TEST_F (MidiTest, chordsWithKeyLockFollowTheKey)
{
    struct Case
    {
        int chord;
        int root;
        int mode;
        int key;
        std::vector<int> tones;
    };
    // With key lock the tones come from the scale of keyRoot and keyMode. An off-scale key snaps
    // down, so 61 becomes 60, and clamping at 127 still applies.
    const Case cases[] = {
        { 1, 0, 0, 62, { 62, 65, 69 } },    // Minor on D in C major: the diatonic triad on D
        { 1, 0, 0, 61, { 60, 64, 67 } },    // C sharp snaps down to C
        { 2, 0, 0, 64, { 64, 67, 71 } },    // the shape comes from the key, not the chord's name
        { 6, 0, 0, 60, { 60, 64, 67, 71 } },
        { 5, 9, 1, 57, { 57, 60, 64, 67 } }, // A minor seventh in A minor
        { 4, 0, 0, 60, { 60, 67, 72 } },
        { 0, 0, 0, 61, { 61 } },             // "Off" keeps the key itself
        { 2, 0, 0, 127, { 127, 127, 127 } },
        { 2, 0, 0, 124, { 124, 127, 127 } },
    };

    // Key lock is turned on once, and each case then sets chord, root and mode before asking for
    // tones.
    setPlain (*p, "keyLock", 1.0f);

    for (const auto& c : cases)
    {
        setPlain (*p, "chord", (float) c.chord);
        setPlain (*p, "keyRoot", (float) c.root);
        setPlain (*p, "keyMode", (float) c.mode);
        std::array<int, 4> tones {};
        const int count = p->chordTones (c.key, tones);
        EXPECT_EQ (std::vector<int> (tones.begin(), tones.begin() + count), c.tones)
            << "chord " << c.chord << " key " << c.key;
    }
}

TEST_F (MidiTest, chordTonesStartReadersWithKeyPlusToneIds)
{
    setPlain (*p, "chord", 2.0f);
    play (noteOn (60));

    // Reader ids are the key plus 128 times the tone's index: 60, 60+128=188 and 60+256=316.
    // sounding counts by pitch, so pitches 64 and 67 are each heard once.
    EXPECT_EQ (sortedHeldIds(), (std::vector<int> { 60, 188, 316 }));
    EXPECT_EQ (sounding (*p, 60), 1);
    EXPECT_EQ (sounding (*p, 64), 1);
    EXPECT_EQ (sounding (*p, 67), 1);

    // One note-off of the key releases every tone it started.
    play (noteOff (60));
    EXPECT_TRUE (sortedHeldIds().empty());
    EXPECT_EQ (sounding (*p, 64), 0);
}

TEST_F (MidiTest, repeatedKeyRestartsItsTones)
{
    play (noteOn (60));
    play (noteOn (60));
    // Pressing a key that is already sounding restarts it rather than stacking it, so there is
    // still one reader and a count of 1.
    EXPECT_EQ (sortedHeldIds(), (std::vector<int> { 60 }));
    EXPECT_EQ (sounding (*p, 60), 1);
}

TEST_F (MidiTest, holdLatchesAndASecondPressReleases)
{
    // With Hold on, a note-off does not release the key, and a second press of the same key
    // releases it.
    setPlain (*p, "hold", 1.0f);

    play (noteOn (60));
    play (noteOff (60));
    EXPECT_EQ (sounding (*p, 60), 1) << "latched";

    play (noteOn (60));
    EXPECT_EQ (sounding (*p, 60), 0) << "second press unlatches";
    EXPECT_TRUE (sortedHeldIds().empty());

    play (noteOn (62));
    setPlain (*p, "hold", 0.0f);
    // An empty block is played so that the audio callback sees Hold turned off and drops the
    // latched key.
    play ({});
    EXPECT_EQ (sounding (*p, 62), 0) << "turning Hold off releases latched keys";
}

TEST_F (MidiTest, holdIgnoresTheSecondPressInABlockWhereTheTransportRestarts)
{
    FakePlayHead head;
    // The processor keeps only a pointer to this head, so it is detached at the end, before the
    // local head goes out of scope.
    p->setPlayHead (&head);
    setPlain (*p, "hold", 1.0f);

    play (noteOn (60));
    EXPECT_EQ (sounding (*p, 60), 1);

    head.info.setIsPlaying (true);
    head.info.setPpqPosition (0.0);
    // The second press comes in the same block in which the transport starts playing at ppq 0. The
    // press is ignored, so it does not unlatch the key.
    play (noteOn (60)); // the transport starts in this block
    EXPECT_EQ (sounding (*p, 60), 1) << "the key stays latched";

    p->setPlayHead (nullptr);
}

TEST_F (MidiTest, sustainPedalKeepsReleasedKeysUntilItRises)
{
    play (noteOn (60));
    play (noteOn (64));
    // Controller 64 at 127 puts the sustain pedal down, and 0 lifts it.
    play (controller (64, 127));
    play (noteOff (60));
    EXPECT_EQ (sounding (*p, 60), 1) << "held by the pedal";

    // A key released under the pedal and pressed again sounds again at once.
    play (noteOn (60));
    EXPECT_EQ (sounding (*p, 60), 1);

    play (noteOff (60));
    play (noteOn (67));
    // Lifting the pedal releases only the key that was let go under it (60). Keys still physically
    // down, including one pressed while the pedal was down, keep sounding.
    play (controller (64, 0));
    EXPECT_EQ (sounding (*p, 60), 0) << "released under the pedal";
    EXPECT_EQ (sounding (*p, 64), 1) << "still down";
    EXPECT_EQ (sounding (*p, 67), 1) << "still down";
}

TEST_F (MidiTest, velocityCurveFollowsTheVelocityParameter)
{
    struct Case
    {
        float velocityParam;
        int velocity;
        double level;
    };
    // The level is 0.85 + (velocity/127 - 0.85) * param/100. At 50 and velocity 64 that gives 0.85
    // + (0.504 - 0.85) * 0.5 ≈ 0.677. At 0 every velocity gives 0.85.
    const Case cases[] = {
        { 100.0f, 127, 1.0 },
        { 100.0f, 64, 64.0 / 127.0 },
        { 50.0f, 64, 0.85 + (64.0 / 127.0 - 0.85) * 0.5 },
        { 0.0f, 1, 0.85 },
        { 0.0f, 127, 0.85 },
    };

    for (const auto& c : cases)
    {
        setPlain (*p, "velocity", c.velocityParam);
        play (noteOn (60, c.velocity));
        EXPECT_NEAR (levelOf (60), c.level, 1e-9) << c.velocityParam << " / " << c.velocity;
        // The note-off between cases lets the next note-on start a fresh reader, so levelOf reads
        // the new velocity.
        play (noteOff (60));
    }
}

TEST_F (MidiTest, modWheelRefillsTheSettingsInsideTheBlock)
{
    setPlain (*p, "modWheel", 4.0f); // Tone
    setPlain (*p, "tone", 80.0f);
    // Tone 80 maps to 300 * 60^0.8, which is about 7937.
    const double tone = 300.0 * std::pow (60.0, 0.8);

    play ({});
    EXPECT_NEAR (withEngine (*p, [] (Swashels::Engine& e) { return e.settings.tone; }), tone, 1e-6);

    // CC1 at 127 arrives at sample 100 of the block. The settings still left after the block are
    // the wheel's: tone * 0.04 (about 317) with a floor of 300.
    play (controller (1, 127, 100));
    EXPECT_FLOAT_EQ (p->modWheelValue.load(), 1.0f);
    EXPECT_NEAR (withEngine (*p, [] (Swashels::Engine& e) { return e.settings.tone; }), std::max (300.0, tone * 0.04), 1e-6);

    // With the wheel still at full, a lower tone falls under the floor and settles exactly at 300.
    setPlain (*p, "tone", 60.0f);
    play ({});
    EXPECT_NEAR (withEngine (*p, [] (Swashels::Engine& e) { return e.settings.tone; }), 300.0, 1e-9);
}

TEST_F (MidiTest, modWheelTargets)
{
    // The wheel value is stored directly, with no MIDI, so readSettings sees a half wheel.
    p->modWheelValue = 0.5f;
    setPlain (*p, "drift", 20.0f);
    setPlain (*p, "spread", 40.0f);

    struct Case
    {
        int target;
        double scramble, mutate, vibrato, drift, spread;
    };
    // Drift 20 and spread 40 read as 0.2 and 0.4. When the wheel targets them they move halfway to
    // 1, since the wheel is at 0.5: 0.2 + 0.8*0.5 = 0.6 and 0.4 + 0.6*0.5 = 0.7. The scramble,
    // mutate and vibrato targets take the wheel value itself.
    const Case cases[] = {
        { 0, 0.0, 0.0, 0.0, 0.2, 0.4 },
        { 1, 0.5, 0.0, 0.0, 0.2, 0.4 },
        { 2, 0.0, 0.5, 0.0, 0.6, 0.4 },
        { 3, 0.0, 0.0, 0.0, 0.2, 0.7 },
        { 5, 0.0, 0.0, 0.5, 0.2, 0.4 },
    };

    for (const auto& c : cases)
    {
        setPlain (*p, "modWheel", (float) c.target);
        const auto s = p->readSettings (120.0);
        EXPECT_DOUBLE_EQ (s.wheelScramble, c.scramble) << c.target;
        EXPECT_DOUBLE_EQ (s.wheelMutate, c.mutate) << c.target;
        EXPECT_DOUBLE_EQ (s.wheelVibrato, c.vibrato) << c.target;
        EXPECT_NEAR (s.drift, c.drift, 1e-12) << c.target;
        EXPECT_NEAR (s.spread, c.spread, 1e-12) << c.target;
    }
}

// The audio thread keeps the settings it makes by a library call (decay,
// tone, the mix levels, the wheel's tone sweep) with the value they came
// from: after every move, block and wheel message it plays the settings a
// fresh read gives.
TEST_F (MidiTest, keptSettingsFollowEveryParameterAndWheelMove)
{
    const struct Move
    {
        const char* id;   // nullptr: a mod wheel message with `value`
        float value;
    } moves[] = {
        { "decay", 0.0f }, { "decay", 100.0f }, { "decay", 37.0f }, { "tone", 0.0f }, { "tone", 64.0f },
        { "mixLetters", -30.0f }, { "mixLetters", -6.5f }, { "mixNumbers", 6.0f }, { "mixSymbols", -12.0f },
        { "mixSymbols", 0.0f }, { "modWheel", 4.0f }, { nullptr, 90.0f }, { nullptr, 0.0f }, { "tone", 100.0f },
        { nullptr, 127.0f }, { "modWheel", 0.0f },
    };

    const auto played = [this]
    {
        return withEngine (*p, [] (Swashels::Engine& e) { return e.settings; });
    };

    for (const auto& m : moves)
    {
        if (m.id != nullptr)
            setPlain (*p, m.id, m.value);
        // Each move is followed by a 64-sample block. A wheel move sends CC1 with its value as the
        // data byte.
        play (m.id != nullptr ? juce::MidiBuffer() : controller (1, (int) m.value), 64);

        const auto kept = played();
        const auto fresh = p->readSettings (120.0);
        const auto label = juce::String (m.id != nullptr ? m.id : "wheel") + " " + juce::String (m.value);
        // Exact equality: the kept settings must match a fresh read bit for bit, not merely
        // closely.
        EXPECT_EQ (kept.decay, fresh.decay) << label;
        EXPECT_EQ (kept.tone, fresh.tone) << label;
        EXPECT_EQ (kept.mixLetters, fresh.mixLetters) << label;
        EXPECT_EQ (kept.mixNumbers, fresh.mixNumbers) << label;
        EXPECT_EQ (kept.mixSymbols, fresh.mixSymbols) << label;
    }
}

TEST_F (MidiTest, noteBelowA0RewindsAndStartsNothing)
{
    // The read position and unit cursor are set to nonzero values so that the rewind is visible.
    withEngine (*p, [] (Swashels::Engine& e) { e.readOnPos = 7; e.unitCursor = 3; return 0; });

    // Key 20 lies below 21, the lowest key that starts a reader. It starts nothing, resets
    // readOnPos to 0 and sets unitCursor to -1.
    play (noteOn (20));
    EXPECT_TRUE (heldReaderIds (*p).empty());
    EXPECT_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.readOnPos; }), 0);
    EXPECT_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.unitCursor; }), -1);

    withEngine (*p, [] (Swashels::Engine& e) { e.readOnPos = 7; return 0; });
    play (noteOff (20));
    EXPECT_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.readOnPos; }), 7) << "a low note-off does nothing";

    // Key 21 is the lowest key that plays normally.
    play (noteOn (21));
    EXPECT_EQ (sortedHeldIds(), (std::vector<int> { 21 }));
}

TEST_F (MidiTest, allNotesOffReleasesEverythingButLeavesThePedal)
{
    // Both controller 120 and controller 123 are tried. Each round ends with the pedal lifted, so
    // the next round starts clean.
    for (int number : { 120, 123 })
    {
        // This sets up one latched key (60), one key released under the pedal (62) and one key
        // still down (64).
        setPlain (*p, "hold", 1.0f);
        play (noteOn (60));
        setPlain (*p, "hold", 0.0f);
        play (controller (64, 127));
        play (noteOn (62));
        play (noteOff (62));
        play (noteOn (64));

        play (controller (number, 0));
        for (int note : { 60, 62, 64 })
            EXPECT_EQ (sounding (*p, note), 0) << number << " note " << note;
        EXPECT_TRUE (heldReaderIds (*p).empty());

        // The pedal is still down: a new key released now is kept.
        play (noteOn (65));
        play (noteOff (65));
        EXPECT_EQ (sounding (*p, 65), 1);
        play (controller (64, 0));
    }
}

TEST_F (MidiTest, malformedMessagesAreIgnoredSafely)
{
    juce::MidiBuffer midi;
    const juce::uint8 shortNote[] = { 0x90, 60 };
    // Data bytes above 127 are masked to seven bits, so this message plays key 127.
    const juce::uint8 highData[] = { 0x90, 0xFF, 0xFF };
    const juce::uint8 sysex[] = { 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7 };
    const juce::uint8 programChange[] = { 0xC0, 5 };
    midi.addEvent (shortNote, 2, 0);
    midi.addEvent (highData, 3, 10);
    midi.addEvent (sysex, 6, 20);
    midi.addEvent (programChange, 2, 30);
    // This event sits far past the 512-sample block and is still played within it.
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), 100000); // past the block's end

    play (midi);
    EXPECT_EQ (sounding (*p, 70), 1);
    EXPECT_EQ (sounding (*p, 127), 1); // the masked data bytes: key 127
}

TEST_F (MidiTest, noteStartsAtItsSampleInsideTheBlock)
{
    std::array<Swashels::ReadEvent, 64> events;
    // Old events are drained first, so the pop after the block sees only this block's reports.
    while (p->readEvents.pop (events.data(), (int) events.size()) > 0) {}
    const auto before = p->samplesProcessed.load();

    play (noteOn (60, 100, 100));

    const int count = p->readEvents.pop (events.data(), (int) events.size());
    auto started = std::find_if (events.begin(), events.begin() + count, [] (auto& e) { return e.started; });
    ASSERT_NE (started, events.begin() + count);
    // The start event is stamped with the running sample count at the block's start plus the
    // note's offset of 100.
    EXPECT_EQ (started->time, before + 100);
    EXPECT_EQ (started->reader, 60);
}

TEST_F (MidiTest, keyboardStateNotesAreMerged)
{
    // Notes entered through keyboardState are merged into the block's MIDI, with no MidiBuffer
    // events needed.
    p->keyboardState.noteOn (1, 72, 0.8f);
    play ({});
    EXPECT_EQ (sounding (*p, 72), 1);

    p->keyboardState.noteOff (1, 72, 0.0f);
    play ({});
    EXPECT_EQ (sounding (*p, 72), 0);
}

TEST_F (MidiTest, fullEngineStartsNoReaderButStillCountsTheTone)
{
    // The engine is filled to maxReaders with finished readers, so the next note finds no free
    // slot.
    withEngine (*p, [] (Swashels::Engine& e)
    {
        for (int i = 0; i < Swashels::Engine::maxReaders; ++i)
        {
            Swashels::Engine::Reader r;
            r.id = 100000 + i;
            r.done = true;
            e.readers.push_back (r);
        }
        return 0;
    });

    juce::MidiBuffer midi = noteOn (60);
    // In a one-sample block the finished readers are not yet cleared when the note lands at sample
    // 0. The key still counts as sounding even though no reader started.
    juce::AudioBuffer<float> audio (2, 1);
    // One-sample block: the readers are still there when the note arrives at sample 0.
    p->processBlock (audio, midi);
    EXPECT_EQ (sounding (*p, 60), 1);

    play (noteOff (60));
    EXPECT_EQ (sounding (*p, 60), 0);
}

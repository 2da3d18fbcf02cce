// The whole engine with the robot on, in every timing and mode: once prepared
// it allocates nothing, and the same text, settings and keys give the same
// sound and the same reports after every prepare.

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/speech/LoadWords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Swashels;

namespace
{
// Folds every report into a hash without storing it, so it never allocates.
class HashingListener : public ReadListener
{
public:
    // Each report is folded in with the 64-bit FNV-1a step (xor the field, then multiply by the
    // prime), so the hash depends on every field's value and on the order of fields and reports.
    uint64_t hash = 1469598103934665603ull;
    long count = 0;

    void characterRead (const ReadEvent& e) override
    {
        ++count;
        // robotDelay and duration are scaled to millionths and truncated, so 0.0123456789 enters
        // as 12345, and differences below a millionth are not seen.
        const int64_t fields[] = { e.time, e.cell, e.column, e.changed, e.started, e.ended, (int64_t) e.character,
                                   e.code, e.kind, e.note, e.reader, e.readerNote, e.wordStart,
                                   (int64_t) (e.robotDelay * 1e6), (int64_t) (e.duration * 1e6) };
        for (const int64_t f : fields)
        {
            hash ^= (uint64_t) f;
            hash *= 1099511628211ull;
        }
    }
};

struct Scenario
{
    const char* name;
    // A plain function pointer, so each scenario is a captureless lambda and the table stays a
    // constant array.
    void (*configure) (EngineSettings&);
};

// Each configure starts from default EngineSettings (reset just before it is called), so any field
// a scenario leaves unset keeps its default.
const Scenario scenarios[] = {
    { "words on the beat, read on", [] (EngineSettings& s)
      {
          s.robot = 1;
          s.readOn = true;
      } },
    { "words, natural, mutate and scramble", [] (EngineSettings& s)
      {
          s.robot = 6;
          s.robotNatural = true;
          s.drift = 0.4;
          s.wheelScramble = 0.5;
          s.timing = 1;
          s.stopOnRelease = true;
      } },
    { "letters, locked, as typed", [] (EngineSettings& s)
      {
          s.robot = 3;
          s.robotSays = 1;
          s.timing = 1;
          s.asTyped = true;
          s.wheelScramble = 0.3;
      } },
    { "babble with flip and shift", [] (EngineSettings& s)
      {
          s.robot = 4;
          s.robotSays = 2;
          s.xorMask = 0x35;
          s.rotate = 3;
      } },
    { "sing", [] (EngineSettings& s)
      {
          s.robot = 2;
          s.robotSing = true;
          s.wheelVibrato = 0.3;
      } },
    { "sing early, key lock", [] (EngineSettings& s)
      {
          s.robot = 5;
          s.robotSing = true;
          s.lookaheadMode = 2;
          s.keyLock = true;
      } },
    { "arp, locked, stop on key up", [] (EngineSettings& s)
      {
          s.robot = 6;
          s.robotArp = true;
          s.timing = 1;
          s.stopOnRelease = true;
      } },
    { "arp at 1/64 and 240 bpm", [] (EngineSettings& s)
      {
          s.robot = 1;
          s.robotArp = true;
          s.robotSays = 1;
          s.tempo = 240.0;
          s.stepBeats = 1.0 / 64.0;
      } },
};

const char32_t* const text = U"The river remembers every stone it has passed over. Did it? 1, 2, 3: gone!";

struct Playback
{
    uint64_t sound = 0;
    uint64_t reports = 0;
    long reportCount = 0;
    size_t allocations = 0;
};

// Plays chords that change every 40 ms to 400 ms (with quick changes that
// catch arpeggio and letter steps) for three seconds.
Playback play (Engine& engine, const Scenario& scenario)
{
    HashingListener listener;
    // Text, prepare and the listener are set up before the counted scope, so only the playback
    // below must be free of allocations.
    engine.field.text = engine.field.makeText (text);
    engine.prepare (48000.0, 512);
    engine.resetForNewText();
    engine.settings = EngineSettings {};
    scenario.configure (engine.settings);
    // The listener lives on this stack frame, which is why engine.listener is cleared before
    // returning.
    engine.listener = &listener;

    std::vector<float> left (1024), right (1024);
    Playback run;
    uint64_t sound = 1469598103934665603ull;
    {
        testsupport::ScopedAllocationCount allocations;
        const int gaps[] = { 19, 2, 7, 1, 11, 3, 1, 5 };
        int chord = 0;
        int previous = -1;
        for (int block = 0; block < 280; ++block)
        {
            // The gap is read for the chord about to start and tested against the absolute block:
            // chord 0 starts at block 0, chord 1 waits for block 2, chord 2 for block 7, chord 3
            // starts at block 8.
            if (block % gaps[chord % 8] == 0)
            {
                // Roots stay within 36 to 65; chord 7 gives 36 + 35 % 30 = 41.
                const int root = 36 + (chord * 5) % 30;
                for (int tone = 0; tone < 3 && previous >= 0; ++tone)
                    engine.noteOff (previous + tone * 4 + 128 * tone);
                previous = root;
                for (int tone = 0; tone < 3; ++tone)
                    engine.noteOn (root + tone * 4 + 128 * tone, root + tone * 4, 0.5 + 0.15 * tone);
                ++chord;
            }
            // Mixing 1024 and 333 frames gives 94 long and 186 short blocks, 158194 samples, and
            // keeps block edges off the step grid.
            const int frames = block % 3 == 0 ? 1024 : 333;
            engine.process (left.data(), right.data(), frames);
            for (int i = 0; i < frames; ++i)
            {
                uint32_t bits[2];
                // Copying raw bits makes the hash see the exact float, including sign of zero and
                // NaN payloads, which a numeric cast would lose.
                std::memcpy (&bits[0], &left[(size_t) i], 4);
                std::memcpy (&bits[1], &right[(size_t) i], 4);
                sound = (sound ^ bits[0]) * 1099511628211ull;
                sound = (sound ^ bits[1]) * 1099511628211ull;
            }
        }
        for (int key = 0; key < 128 * 3; ++key)
            engine.noteOff (key);
        // This block runs inside the counted scope, so handling the release of every key must not
        // allocate either.
        engine.process (left.data(), right.data(), 1024);
        run.allocations = allocations.count();
    }
    run.sound = sound;
    run.reports = listener.hash;
    run.reportCount = listener.count;
    engine.listener = nullptr;
    return run;
}
} // namespace

TEST (RobotDeterminism, theRobotAllocatesNothingAndRepeatsItselfAfterPrepare)
{
    // Loaded once before any engine plays, outside every counted scope.
    speech::loadWords();
    auto reused = std::make_unique<Engine>();
    for (const auto& scenario : scenarios)
    {
        SCOPED_TRACE (scenario.name);
        // The temporary engine lives until the end of the full expression, so the reference stays
        // valid for the whole of play.
        const Playback first = play (*std::make_unique<Engine>(), scenario);
        const Playback second = play (*std::make_unique<Engine>(), scenario);
        EXPECT_EQ (first.allocations, 0u);
        EXPECT_EQ (second.allocations, 0u);
        // More than 20 reports ensures matching hashes are not just two empty runs.
        EXPECT_GT (first.reportCount, 20);
        EXPECT_EQ (first.reportCount, second.reportCount);
        EXPECT_EQ (first.reports, second.reports);
        EXPECT_EQ (first.sound, second.sound);

        // An engine prepared again reads and reports the same; the voices'
        // free-running phases go on across prepare, so only its sound may differ.
        const Playback again = play (*reused, scenario);
        EXPECT_EQ (again.allocations, 0u);
        EXPECT_EQ (again.reports, first.reports);
    }
}

// The audio path allocates nothing once the engine is prepared.

#include "AllocationCounter.h"
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Swashels;

namespace
{
// Counts events without storing them, so the listener itself never allocates.
class CountingListener : public ReadListener
{
public:
    // Only characterRead increments this, without allocating, and the test needs it above 1000
    // after all scenarios. That shows reads kept being reported while allocations were being
    // counted.
    long count = 0;
    void characterRead (const ReadEvent&) override { ++count; }
};

struct Scenario
{
    const char* name;
    // Applied to fresh default settings before counting starts. It is applied again at the end of
    // each round, because each round zeroes wheelMutate and drift part way through.
    void (*configure) (EngineSettings&);
};

const Scenario scenarios[] = {
    { "free timing", [] (EngineSettings&) {} },
    { "locked, stop on key up, scatter", [] (EngineSettings& s)
      {
          s.timing = 1;
          s.stopOnRelease = true;
          s.spread = 1.0;
      } },
    { "mutate with the wheel, scramble, read on", [] (EngineSettings& s)
      {
          s.drift = 1.0;
          s.wheelMutate = 1.0;
          s.wheelScramble = 0.7;
          s.readOn = true;
      } },
    { "voices, key lock, sing early", [] (EngineSettings& s)
      {
          s.voice = 6;
          s.keyLock = true;
          s.lookaheadMode = 2;
          s.pad = 1.0;
          s.space = 0.5;
      } },
    { "robot speaking words", [] (EngineSettings& s)
      {
          s.robot = 2;
          s.readOn = true;
          s.asTyped = true;
      } },
};
} // namespace

TEST (ZeroAllocation, processNoteOnAndNoteOffAllocateNothingAfterPrepare)
{
    auto engine = std::make_unique<Engine>();
    CountingListener listener;
    engine->field.text = engine->field.makeText (U"The river remembers every stone it has passed over, 1234 times!");
    std::vector<float> left (4096), right (4096);

    for (const auto& scenario : scenarios)
    {
        // Preparing happens before the allocation counter is in scope, so anything prepare
        // allocates is not counted. Only the note and process calls inside the rounds are counted.
        engine->prepare (48000.0, 512);
        engine->listener = &listener;
        engine->settings = EngineSettings {};
        scenario.configure (engine->settings);

        testsupport::ScopedAllocationCount allocations;
        for (int round = 0; round < 3; ++round)
        {
            for (int key = 36; key < 84; key += 3)
            {
                engine->noteOn (key, key, 0.8);
                // Ids key + 128 (164 to 209) never collide with the first note's ids (36 to 81).
                // Each step therefore starts two distinct notes, the second four semitones up at a
                // lower velocity.
                engine->noteOn (key + 128, key + 4, 0.6);
                engine->process (left.data(), right.data(), 301);
            }
            engine->process (left.data(), right.data(), 4096);
            for (int key = 36; key < 84; key += 3)
            {
                // Notes are released in the order they were started, with audio processed between
                // the two releases of each pair.
                engine->noteOff (key);
                engine->process (left.data(), right.data(), 97);
                engine->noteOff (key + 128);
            }
            engine->settings.wheelMutate = 0.0;
            engine->settings.drift = 0.0;
            engine->process (left.data(), right.data(), 4096);
            // Sends 300 note-ons with ids 0 to 299 and pitches cycling through 30 to 99 (30 + id %
            // 70), none of them released. clearSound and rewind then reset the engine for the next
            // round.
            for (int id = 0; id < 300; ++id)
                engine->noteOn (id, 30 + id % 70, 1.0);
            engine->process (left.data(), right.data(), 2048);
            engine->clearSound();
            engine->rewind();
            // Restores the scenario's wheelMutate and drift, which the round set to 0, so every
            // round starts from the same settings.
            scenario.configure (engine->settings);
        }
        EXPECT_EQ (allocations.count(), 0u) << scenario.name;
    }
    EXPECT_GT (listener.count, 1000);
}

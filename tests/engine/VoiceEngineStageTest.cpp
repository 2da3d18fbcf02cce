// The engine's robot voices stage: panning into the robot bus, vibrato that
// grows on sung notes after a beat, and nothing at all while every voice idles.

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "VoiceTestSupport.h"
#include "engine/Engine.h"

#include <cmath>
#include <memory>
#include <vector>

using testsupport::Queued;
using testsupport::queue;
using testsupport::says;

namespace
{
// Test fixture holding one engine prepared at 48000 Hz and a pair of 2048-frame output buffers;
// every call to process must stay within that length.
struct Stage
{
    std::unique_ptr<Swashels::Engine> engine = std::make_unique<Swashels::Engine>();
    std::vector<float> left = std::vector<float> (2048), right = std::vector<float> (2048);

    Stage() { engine->prepare (48000.0, 512); }

    // Hands the buffers straight to the engine, so a frame count above 2048 would run past them.
    void process (int frames) { engine->process (left.data(), right.data(), frames); }

    // Renders until the engine's clock reaches `clock`.
    void processUntil (int64_t clock)
    {
        // Renders in chunks of at most 2048 frames, e.g. from clock 0 to 36000 as 17 chunks of
        // 2048 and then one of 1184; a target already passed renders nothing.
        while (engine->clock < clock)
            process ((int) std::min<int64_t> (2048, clock - engine->clock));
    }
};

// Sum of squares over the first frames samples; pan shares are taken as ratios of these sums, so
// the overall level cancels out.
double energy (const std::vector<float>& x, int frames)
{
    double sum = 0.0;
    for (int i = 0; i < frames; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return sum;
}
} // namespace

TEST (RobotVoicesStage, idleVoicesAddNothingAndOnlyAdvanceTheirClocks)
{
    Stage stage;
    // The release scheduled at 3000 comes due inside the second block while voice 3 is still idle,
    // so it must be used up rather than kept for a later utterance.
    stage.engine->robotVoices[3].releaseAfter (3000, false);
    stage.process (2048);
    stage.process (2048);
    // With every voice idle the robot bus pointers stay null, which leaves the mixer nothing to
    // add.
    EXPECT_EQ (stage.engine->voices.robotLeft, nullptr);
    EXPECT_EQ (stage.engine->voices.robotRight, nullptr);
    // Each voice's clock still moves by both blocks, 2 × 2048 = 4096.
    for (const auto& voice : stage.engine->robotVoices)
        EXPECT_EQ (voice.clock, 4096);
    EXPECT_EQ (stage.engine->robotVoices[3].releaseAt, -1);
}

TEST (RobotVoicesStage, voicesArePannedWithEqualPowerIntoTheRobotBus)
{
    struct Case
    {
        double pan, leftShare, rightShare;
    };
    // Shares are of energy, so equal-power panning at pan 0 (angle π/4) gives cos² = sin² = 0.5 to
    // each side.
    for (const Case c : { Case { -1.0, 1.0, 0.0 }, Case { 1.0, 0.0, 1.0 }, Case { 0.0, 0.5, 0.5 } })
    {
        Stage stage;
        stage.engine->voicePan[5] = c.pan;
        queue (stage.engine->robotVoices[5], says ("AA1"), Queued {});
        stage.process (2048);
        // Once a voice sounds, the bus points at the engine's own robotLeft buffer.
        ASSERT_EQ (stage.engine->voices.robotLeft, stage.engine->robotLeft.data());
        const double l = energy (stage.engine->robotLeft, 2048), r = energy (stage.engine->robotRight, 2048);
        ASSERT_GT (l + r, 0.0);
        EXPECT_NEAR (l / (l + r), c.leftShare, 1e-6);
        EXPECT_NEAR (r / (l + r), c.rightShare, 1e-6);
    }
}

TEST (RobotVoicesStage, sungVibratoWaitsABeatThenGrowsOverTheNext)
{
    struct Case
    {
        double seconds; // since the voice's start, at 120 bpm
        double wheel;
        double cents;
    };
    // At 120 bpm a beat is 0.5 s: the sung depth stays 0 until 0.5 s, then rises linearly to 35
    // cents at 1.0 s, so 0.75 s gives 17.5. The wheel gives 70 × wheel cents and the sung voice
    // takes the larger, so wheel 0.3 gives 21 at 0.25 s but 35 at 1.5 s, and wheel 0.8 gives 56.
    const Case cases[] = {
        { 0.0, 0.0, 0.0 }, { 0.5, 0.0, 0.0 }, { 0.75, 0.0, 17.5 }, { 1.0, 0.0, 35.0 }, { 2.0, 0.0, 35.0 },
        { 0.25, 0.3, 21.0 }, { 1.5, 0.3, 35.0 }, { 1.5, 0.8, 56.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        Stage stage;
        auto& settings = stage.engine->settings;
        settings.tempo = 120.0;
        settings.autoVibrato = true;
        settings.wheelVibrato = c.wheel;
        // The beat is counted from clock 0, where both utterances start.
        stage.engine->voiceStart[1] = 0;
        Queued how;
        how.sing = true;
        queue (stage.engine->robotVoices[1], says ("AA1"), how);
        // A spoken utterance alongside, whose depth comes from the wheel alone.
        queue (stage.engine->robotVoices[2], says ("AA1 AA1 AA1 AA1 AA1"), Queued {});
        stage.processUntil ((int64_t) (c.seconds * 48000.0));
        // One frame past the target, so a sample has been rendered at the case's time.
        stage.process (1);
        EXPECT_NEAR (stage.engine->robotVoices[1].vibratoCents, c.cents, 1e-9);
        EXPECT_NEAR (stage.engine->robotVoices[2].vibratoCents, 70.0 * c.wheel, 1e-9); // speaking
    }
}

TEST (RobotVoicesStage, withoutAutoVibratoOnlyTheWheelSetsTheDepth)
{
    Stage stage;
    // 0.5 × 70 = 35 cents, and with auto vibrato off the depth stays there even two seconds (96000
    // samples) in.
    stage.engine->settings.autoVibrato = false;
    stage.engine->settings.wheelVibrato = 0.5;
    Queued how;
    how.sing = true;
    queue (stage.engine->robotVoices[0], says ("AA1"), how);
    stage.processUntil (96000);
    EXPECT_DOUBLE_EQ (stage.engine->robotVoices[0].vibratoCents, 35.0);
}

TEST (RobotVoicesStage, eightSoundingVoicesAllocateNothing)
{
    Stage stage;
    // Every voice sounds at once, alternating sung and spoken, starting 100 samples apart, with
    // robot 1.0 on every third.
    for (int v = 0; v < Swashels::Engine::robotVoiceCount; ++v)
    {
        Queued how;
        how.sing = v % 2 == 0;
        how.startOffset = 100 * v;
        how.settings.robot = v % 3 == 0 ? 1.0 : 0.0;
        queue (stage.engine->robotVoices[(size_t) v], says ("HH AH0 L OW1 | W ER1 L D"), how);
    }
    // This first block runs before counting begins, so any allocation made on first use is not
    // counted.
    stage.process (64);

    testsupport::ScopedAllocationCount allocations;
    for (int i = 0; i < 20; ++i)
        stage.process (2048);
    // Cancelling every voice and rendering one more block puts the stop path inside the count too.
    for (auto& voice : stage.engine->robotVoices)
        voice.cancel();
    stage.process (2048);
    EXPECT_EQ (allocations.count(), 0u);
}

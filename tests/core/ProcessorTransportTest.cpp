// Following the host: tempo, "Follow Song", time signature, transport starts,
// jumps back and loop wraps, with a play head the tests move by hand.

#include "ProcessorHarness.h"

using namespace harness;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Each test gets a processor with a fake play head, which the test moves by hand through
// head.info.
struct TransportTest : ::testing::Test
{
    std::unique_ptr<SwashelsProcessor> p = makeProcessor (rate, blockSize);
    FakePlayHead head;

    TransportTest() { p->setPlayHead (&head); }
    // The play head is detached in the destructor body, which runs before the member head is
    // destroyed.
    ~TransportTest() override { p->setPlayHead (nullptr); }

    // Puts a non-zero read position into the engine, so finding 0 after a block proves that block
    // rewound.
    void markUnrewound()
    {
        withEngine (*p, [] (Swashels::Engine& e) { e.readOnPos = 5; return 0; });
    }

    bool wasRewound()
    {
        return withEngine (*p, [] (Swashels::Engine& e) { return e.readOnPos == 0; });
    }

    void playAt (double ppq, double bpm = 120.0)
    {
        head.info.setIsPlaying (true);
        head.info.setBpm (bpm);
        head.info.setPpqPosition (ppq);
    }

    double ppqAfterBlocks (int blocks, double bpm = 120.0) const
    {
        // Seconds in the blocks times beats per second. One 512-sample block at 48000 Hz and 120
        // bpm is 512 / 48000 * 2 ≈ 0.0213 quarter notes.
        return blocks * blockSize / rate * bpm / 60.0;
    }

    double engineTime()
    {
        return withEngine (*p, [] (Swashels::Engine& e) { return e.engineTime(); });
    }
};
} // namespace

TEST_F (TransportTest, startingRewindsStoppingDoesNot)
{
    // A first block is processed while stopped, so the next one sees a change from stopped to
    // playing.
    head.info.setIsPlaying (false);
    process (*p, blockSize);

    markUnrewound();
    playAt (0.0);
    process (*p, blockSize);
    EXPECT_TRUE (wasRewound()) << "start";

    markUnrewound();
    // The position is exactly one block on from the start, as a host that keeps playing would
    // report.
    playAt (ppqAfterBlocks (1));
    process (*p, blockSize);
    EXPECT_FALSE (wasRewound()) << "playing on";

    head.info.setIsPlaying (false);
    process (*p, blockSize);
    EXPECT_FALSE (wasRewound()) << "stop";
}

TEST_F (TransportTest, jumpBackRewindsSmallDriftDoesNot)
{
    playAt (8.0);
    process (*p, blockSize);

    markUnrewound();
    // The position is 0.005 quarter notes behind where one block should have brought it, which is
    // within the 0.01 tolerance.
    playAt (8.0 + ppqAfterBlocks (1) - 0.005);
    process (*p, blockSize);
    EXPECT_FALSE (wasRewound()) << "within 0.01 quarter notes";

    markUnrewound();
    playAt (2.0);
    process (*p, blockSize);
    EXPECT_TRUE (wasRewound()) << "jump back";
}

TEST_F (TransportTest, loopWrapRewindsAtTheWrapAndNotAgainNextBlock)
{
    // A loop from beat 0 to beat 4; this block starts just before beat 4.
    const double samplesToEnd = 100.0;
    // At 120 bpm, 100 samples are 100 / 48000 * 2 ≈ 0.00417 quarter notes. So the block starts at
    // about 3.99583 and reaches beat 4 after 100 of its 512 samples.
    const double ppq = 4.0 - samplesToEnd / rate * 2.0;

    // The previous block sits one block earlier, so the next position is no jump.
    playAt (ppq - ppqAfterBlocks (1));
    process (*p, blockSize);

    markUnrewound();
    playAt (ppq);
    head.info.setIsLooping (true);
    head.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 4.0 });
    process (*p, blockSize);
    EXPECT_TRUE (wasRewound()) << "the wrap inside the block";

    // The host now reports the position after the wrap: a jump back, already handled.
    markUnrewound();
    // The remaining 412 samples after the wrap put the position 412 / 48000 * 2 ≈ 0.01717 quarter
    // notes past beat 0.
    playAt ((blockSize - samplesToEnd) / rate * 2.0);
    process (*p, blockSize);
    EXPECT_FALSE (wasRewound());
}

TEST_F (TransportTest, restartRequestWaitsWhileTheTransportRewinds)
{
    // With no transport playing, a restart request is taken in the next block and then cleared.
    process (*p, blockSize);
    markUnrewound();
    p->restartRequested = true;
    process (*p, blockSize);
    EXPECT_TRUE (wasRewound());
    EXPECT_FALSE (p->restartRequested.load());

    p->restartRequested = true;
    playAt (0.0);
    process (*p, blockSize); // rewound by the start; the request waits
    EXPECT_TRUE (p->restartRequested.load());
    playAt (ppqAfterBlocks (1));
    process (*p, blockSize);
    EXPECT_FALSE (p->restartRequested.load());
}

TEST_F (TransportTest, followSongTakesTheHostTempoElseTheTempoParameter)
{
    setPlain (*p, "tempo", 90.0f);

    struct Case
    {
        bool follow;
        bool reportsTempo;
        double hostBpm;
        double expected;
    };
    const Case cases[] = {
        { true, true, 140.0, 140.0 },
        { true, true, 0.5, 120.0 },   // a tempo of 1 or below counts as 120
        { true, false, 0.0, 120.0 },
        { false, true, 140.0, 90.0 },
    };

    for (const auto& c : cases)
    {
        setPlain (*p, "followTempo", c.follow ? 1.0f : 0.0f);
        // head.info is cleared each time, so a case that reports no tempo keeps none from the
        // previous case.
        head.info = {};
        if (c.reportsTempo)
            head.info.setBpm (c.hostBpm);
        process (*p, blockSize);
        EXPECT_DOUBLE_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.settings.tempo; }), c.expected)
            << c.follow << " " << c.hostBpm;
    }
}

TEST_F (TransportTest, timeSignatureIsKeptUnlessInvalid)
{
    // A 7/8 signature is stored as reported.
    head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
    process (*p, blockSize);
    EXPECT_EQ (p->timeSigNum.load(), 7);
    EXPECT_EQ (p->timeSigDen.load(), 8);

    // A numerator of 0 is refused and the last valid signature is kept.
    head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 0, 4 });
    process (*p, blockSize);
    EXPECT_EQ (p->timeSigNum.load(), 7);

    // When no position is reported at all, the last signature is kept too.
    head.reports = false;
    process (*p, blockSize);
    EXPECT_EQ (p->timeSigDen.load(), 8);
}

TEST_F (TransportTest, engineTimeFollowsTheHostPosition)
{
    // 16 quarter notes at 120 bpm are 8 seconds; after the block the engine has added 512 / 48000
    // ≈ 0.0107 seconds.
    playAt (16.0, 120.0);
    process (*p, blockSize);
    // After the block the engine time is the host position plus one block.
    EXPECT_NEAR (engineTime(), 8.0 + blockSize / rate, 1e-9);

    playAt (16.0 + ppqAfterBlocks (1, 120.0), 120.0);
    process (*p, blockSize);
    EXPECT_NEAR (engineTime(), 8.0 + 2 * blockSize / rate, 1e-9);
}

TEST_F (TransportTest, tempoChangeScalesTheTimeLeftToScheduledSteps)
{
    setPlain (*p, "timing", 0.0f); // free timing: no snapping to the grid
    playAt (0.0, 120.0);
    process (*p, blockSize, noteOn (60));

    const double t0 = engineTime();
    // After the note starts, the next step lies ahead of the engine time.
    const double next0 = withEngine (*p, [] (Swashels::Engine& e) { return e.readers.at (0).nextStep; });
    ASSERT_GT (next0, t0);

    // The same beat position at half the tempo: twice the seconds.
    const double ppq = ppqAfterBlocks (1, 120.0);
    playAt (ppq, 60.0);
    // A zero-sample block moves the engine to the new host position without advancing time.
    juce::AudioBuffer<float> audio (2, 0);
    juce::MidiBuffer none;
    p->processBlock (audio, none);

    const double t1 = engineTime();
    const double next1 = withEngine (*p, [] (Swashels::Engine& e) { return e.readers.at (0).nextStep; });
    // At 60 bpm a quarter note lasts one second, so the time in seconds equals the position in
    // quarter notes.
    EXPECT_NEAR (t1, ppq * 60.0 / 60.0, 1e-9);
    // Halving the tempo doubles the seconds left before the scheduled step.
    EXPECT_NEAR (next1 - t1, 2.0 * (next0 - t0), 1e-6);
}

TEST_F (TransportTest, lockedStepsSnapToTheGridAfterAJump)
{
    setPlain (*p, "timing", 1.0f);
    setPlain (*p, "followTempo", 1.0f);
    setPlain (*p, "step", 2.0f); // 1/16: a quarter beat
    playAt (0.0, 120.0);
    process (*p, blockSize, noteOn (60));

    // 3.3 quarter notes are 1.65 s, which falls between grid points a quarter beat apart.
    playAt (3.3, 120.0); // jump forward to an off-grid position
    juce::AudioBuffer<float> audio (2, 0);
    juce::MidiBuffer none;
    p->processBlock (audio, none);

    // One quarter beat at 120 bpm is 0.5 s * 0.25 = 0.125 s.
    const double step = 60.0 / 120.0 * 0.25;
    const double next = withEngine (*p, [] (Swashels::Engine& e) { return e.readers.at (0).nextStep; });
    // A remainder near 0 means the next step is a whole number of grid steps from time 0.
    EXPECT_NEAR (std::remainder (next, step), 0.0, 1e-9);
}

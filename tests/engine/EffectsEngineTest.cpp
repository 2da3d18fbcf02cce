// The effects chain inside the engine: silence with every effect on, Width,
// the equaliser across prepare, clearing and repeatability.

#include "EngineFixture.h"
#include "VoicesTestSupport.h"

#include "AllocationCounter.h"

using namespace enginetest;

namespace
{
// outLeft and outRight gather output across capture calls until a test clears them. Tests that
// loop call prepare and clear both of them at the start of every pass.
class EngineEffects : public EngineFixture
{
protected:
    std::vector<float> outLeft, outRight;

    // Sets every effect's setting away from its neutral value, so a single call switches on the
    // whole chain.
    void everyEffectOn()
    {
        auto& s = settings();
        s.drive = 0.7;
        s.space = 1.0;
        s.size = 1.0;
        s.shimmer = 1.0;
        s.bits = 6;
        s.echo = 0.85;
        s.tone = 5000.0;
        s.eqLow = 6.0;
        s.eqMud = 6.0;
        s.eqAir = -6.0;
        s.pad = 1.0;
    }

    // Renders `frames` and keeps what came out.
    void capture (int64_t frames, int block = 256)
    {
        // Renders in chunks of at most block frames, for example 1000 frames at 256 gives 256,
        // 256, 256 and 232. Only the first n samples of the fixture's buffers are appended.
        while (frames > 0)
        {
            const int n = (int) std::min<int64_t> (frames, block);
            engine->process (left.data(), right.data(), n);
            outLeft.insert (outLeft.end(), left.begin(), left.begin() + n);
            outRight.insert (outRight.end(), right.begin(), right.begin() + n);
            frames -= n;
        }
    }

    // Three notes on keys 60, 64 and 67, with first arguments 60, 188 and 316 and different
    // velocities.
    void playChord()
    {
        engine->noteOn (60, 60, 0.8);
        engine->noteOn (60 + 128, 64, 0.6);
        engine->noteOn (60 + 256, 67, 0.9);
    }
};
} // namespace

// With no notes, every stage must output exact zeros, not just values near zero, for two seconds
// in blocks of 512.
TEST_F (EngineEffects, noNotesWithEveryEffectOnGivesExactZeros)
{
    everyEffectOn();
    setText (U"the river remembers");
    capture (samples (2.0), 512);
    for (size_t i = 0; i < outLeft.size(); ++i)
        ASSERT_TRUE (outLeft[i] == 0.0f && outRight[i] == 0.0f) << i;
}

// Each voice is checked after a fresh prepare. Width 0 must give bit-equal channels, and the RMS
// check makes sure the chord was heard and the match is not two silent channels.
TEST_F (EngineEffects, widthZeroGivesIdenticalChannels)
{
    for (int voice : { 0, 5, 8, 9 })
    {
        SCOPED_TRACE (voice);
        engine->prepare (rate, 512);
        outLeft.clear();
        outRight.clear();
        auto& s = settings();
        s.voice = voice;
        s.width = 0.0;
        s.drive = 0.4;
        s.bits = 12;
        s.echo = 0.0;
        s.space = 0.0;
        s.pad = 0.0;
        s.eqLow = 4.0;
        setText (U"hello world 123 !?");
        playChord();
        capture (samples (1.0));
        EXPECT_EQ (outLeft, outRight);
        EXPECT_GT (voicestest::rms (outLeft, 0, outLeft.size()), 1e-3);
    }
}

// At full width a note in column 1 must come out mostly on the left, with more than five times the
// right channel's RMS.
TEST_F (EngineEffects, widthSpreadsNotesByTheirColumn)
{
    settings().width = 1.0;
    settings().echo = 0.0;
    setText (U"a");
    engine->noteOn (21, 21, 0.8);     // column 1: the far left
    capture (samples (0.3));
    const double l = voicestest::rms (outLeft, 0, outLeft.size());
    const double r = voicestest::rms (outRight, 0, outRight.size());
    EXPECT_GT (l, 1e-3);
    EXPECT_GT (l, 5.0 * r);
}

// The same input is rendered in mode 1, which is kept as early, and then in mode 2. Mode 2 must be
// exactly mode 1 delayed by the lookahead, even though blocks of 300 do not line up with that
// delay.
TEST_F (EngineEffects, singEarlyDelaysLettersByExactlyTheLookahead)
{
    std::vector<float> early;
    for (int mode : { 1, 2 })
    {
        engine->prepare (rate, 512);
        outLeft.clear();
        outRight.clear();
        settings().lookaheadMode = mode;
        settings().echo = 0.0;
        setText (U"abc");
        engine->noteOn (60, 60, 0.8);
        capture (samples (0.5), 300);
        if (mode == 1)
            early = outLeft;
    }
    // The lookahead is 0.12 s, so at a rate of 48000 it is 5760 samples.
    const size_t lookahead = (size_t) std::llround (0.12 * rate);
    for (size_t i = 0; i < lookahead; ++i)
        ASSERT_EQ (outLeft[i], 0.0f);
    for (size_t i = 0; i + lookahead < outLeft.size(); ++i)
        ASSERT_EQ (outLeft[i + lookahead], early[i]) << i;
}

// Rendering before and after prepare at 96 kHz makes sure the equaliser's coefficients are rebuilt
// for the new rate. They must match a fresh equaliser set to the same gains exactly, band by band.
TEST_F (EngineEffects, prepareAtANewRateRecomputesTheEqualiser)
{
    settings().eqLow = 6.0;
    settings().eqMud = 3.0;
    settings().eqAir = -4.0;
    capture (512);
    engine->prepare (96000.0, 512);
    capture (512);

    Swashels::Equaliser fresh;
    fresh.setGains ({ 6.0, 3.0, -4.0 }, 96000.0);
    for (int band = 0; band < 3; ++band)
    {
        EXPECT_EQ (engine->eq.left[band].b0, fresh.left[band].b0);
        EXPECT_EQ (engine->eq.right[band].a1, fresh.right[band].a1);
    }
}

TEST_F (EngineEffects, reverbAmountIs085OfSpace)
{
    settings().space = 1.0;
    capture (64);
    // One block is enough for the voices to take the reverb amount, which is 0.85 times space, so
    // 0.85 when space is 1.
    EXPECT_DOUBLE_EQ (engine->voices.reverbAmount, 0.85);
}

// The chord first has to be audible, so that the exact silence after clearSound shows that every
// line, filter and tail was emptied.
TEST_F (EngineEffects, clearSoundLeavesExactSilence)
{
    everyEffectOn();   // the equaliser too: clearing empties its filters as well
    settings().voice = 5;
    setText (U"hello world");
    playChord();
    capture (samples (1.0));
    EXPECT_GT (voicestest::rms (outLeft, 0, outLeft.size()), 1e-3);

    engine->clearSound();
    outLeft.clear();
    outRight.clear();
    capture (samples (1.0));
    for (size_t i = 0; i < outLeft.size(); ++i)
        ASSERT_TRUE (outLeft[i] == 0.0f && outRight[i] == 0.0f) << i;
    // Clearing also puts the echo time back to 18000 samples.
    EXPECT_EQ (engine->echoDelay, 18000.0);
}

// Two passes with the same settings, notes and odd block sizes (200 and 333) must give
// bit-identical output. Everything that shapes the sound, drift included, must therefore start
// again from prepare.
TEST_F (EngineEffects, prepareGivesBitIdenticalOutputForTheSameInput)
{
    std::vector<float> first;
    for (int pass = 0; pass < 2; ++pass)
    {
        engine->prepare (rate, 512);
        outLeft.clear();
        outRight.clear();
        everyEffectOn();
        settings().drift = 0.5;
        settings().voice = 0;
        setText (U"ab cd ef 0123 !!");
        playChord();
        capture (samples (0.7), 200);
        engine->noteOff (60);
        settings().voice = 5;
        engine->noteOn (72, 72, 0.5);
        capture (samples (0.7), 333);
        if (pass == 0)
            first = outLeft;
    }
    EXPECT_EQ (outLeft, first);
}

TEST_F (EngineEffects, processAllocatesNothingWithEveryEffectOn)
{
    everyEffectOn();
    settings().voice = 4;
    settings().stepBeats = 0.0625;
    settings().decay = 4.0;
    setText (U"the river remembers every stone it has passed over");
    // The warm-up block runs before the counter starts, because capture's vector inserts allocate.
    // Only the note-ons and the 200 blocks of 1024 are counted.
    capture (256);
    testsupport::ScopedAllocationCount allocations;
    for (int key = 0; key < 10; ++key)
        engine->noteOn (40 + 3 * key, 40 + 3 * key, 0.8);
    for (int i = 0; i < 200; ++i)
        engine->process (left.data(), right.data(), 1024);
    EXPECT_EQ (allocations.count(), 0u);
}

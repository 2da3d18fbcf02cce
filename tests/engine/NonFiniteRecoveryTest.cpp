// A sample that is infinite or not a number never sticks: whichever stateful
// stage it reaches, the engine call that outputs it gives silence instead,
// clears every sound state, counts the event, and the next calls play again.

#include "EngineFixture.h"
#include "VoicesTestSupport.h"

#include <functional>

using namespace enginetest;

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr float nanf = std::numeric_limits<float>::quiet_NaN();

void poisonLine (Swashels::DelayLine& line)
{
    std::fill (line.buffer.begin(), line.buffer.end(), nanf);
}

struct PoisonCase
{
    const char* stage;
    int voice;   // the Voice choice that makes the stage sound
    bool robot;  // the robot speaks (it then takes the steps from the letters)
    bool heals;  // the stage mends the value itself and nothing is ever heard
    std::function<void (Swashels::Engine&)> poison;
};

// Each case spoils the state one stage keeps from call to call.
const PoisonCase poisonCases[] = {
    { "letter notes", 0, false, false, [] (Swashels::Engine& e)
      {
          for (auto& n : e.voices.events)
          {
              n.phase[0] = n.phase[1] = nan;
              std::fill (std::begin (n.simple), std::end (n.simple), nan);
              std::fill (std::begin (n.filter), std::end (n.filter), nan);
              std::fill (std::begin (n.sawPhase), std::end (n.sawPhase), nan);
              n.envelope = n.noise = n.feedback = nan;
          }
      } },
    { "pooled blocks (felt piano)", 5, false, false, [] (Swashels::Engine& e)
      {
          for (auto& b : e.voices.blocks)
          {
              std::fill (std::begin (b.re), std::end (b.re), nan);
              b.noiseA = b.noiseB = nan;
          }
      } },
    { "pooled blocks (harp)", 7, false, false, [] (Swashels::Engine& e)
      {
          for (auto& b : e.voices.blocks)
          {
              std::fill (std::begin (b.line), std::end (b.line), nanf);
              b.loopState = nan;
          }
      } },
    { "pads", 0, false, false, [] (Swashels::Engine& e)
      {
          for (auto& p : e.voices.pads)
          {
              p.phaseA = p.phaseB = p.subPhase = p.filterLeft = p.filterRight = nan;
              std::fill (std::begin (p.table), std::end (p.table), nanf);
          }
      } },
    { "lookahead lines", 0, false, false, [] (Swashels::Engine& e)
      {
          poisonLine (e.voices.delayLeft);
          poisonLine (e.voices.delayRight);
          poisonLine (e.voices.delaySub);
      } },
    { "robot voices", 0, true, false, [] (Swashels::Engine& e)
      {
          for (auto& v : e.robotVoices)
          {
              v.pitchHz = v.f0 = v.glideRatio = nan;
              for (auto& r : v.resonators)
                  r.y1 = r.y2 = nan;
          }
      } },
    { "reverb", 0, false, false, [] (Swashels::Engine& e)
      {
          auto& space = e.voices.reverb;
          for (auto& line : space.lines)
              poisonLine (line);
          poisonLine (space.predelay);
          poisonLine (space.shimmerLine);
          std::fill (std::begin (space.damp), std::end (space.damp), nanf);
          space.shimmerLow = space.shimmerFeedback = space.shimmerPhase = space.lfoPhase = nan;
      } },
    { "DC blocker", 0, false, false, [] (Swashels::Engine& e)
      {
          e.voices.dcIn[0] = e.voices.dcIn[1] = e.voices.dcOut[0] = e.voices.dcOut[1] = nan;
      } },
    { "tone", 0, false, false, [] (Swashels::Engine& e)
      {
          e.tone.left.y1 = e.tone.right.x2 = nan;
      } },
    { "echo filter and lines", 0, false, false, [] (Swashels::Engine& e)
      {
          e.echoFilter.filter.y1 = nan;
          poisonLine (e.echoLines.left);
          poisonLine (e.echoLines.right);
      } },
    { "echo time", 0, false, true, [] (Swashels::Engine& e) { e.echoDelay = nan; } },
    { "equaliser", 0, false, false, [] (Swashels::Engine& e)
      {
          for (int band = 0; band < 3; ++band)
              e.eq.left[band].y1 = e.eq.right[band].x1 = nan;
      } },
};

class NonFiniteRecovery : public EngineFixture
{
protected:
    std::vector<float> outLeft, outRight;

    void everyStageOn (const PoisonCase& c)
    {
        auto& s = settings();
        s.voice = c.voice;
        s.drive = 0.4;
        s.space = 0.8;
        s.shimmer = 0.5;
        s.bits = 10;
        s.echo = 0.6;
        s.tone = 6000.0;
        s.eqLow = 4.0;
        s.eqMud = 3.0;
        s.eqAir = 4.0;
        s.pad = 1.0;
        s.robot = c.robot ? 1 : 0;   // Doris, on the beat
        s.robotSays = 1;             // letters: every step is spoken
        s.lookaheadMode = 2;    // the lookahead lines carry letters, pads and sub
    }

    void capture (int64_t frames, int block = 256)
    {
        outLeft.clear();
        outRight.clear();
        while (frames > 0)
        {
            const int n = (int) std::min<int64_t> (frames, block);
            engine->process (left.data(), right.data(), n);
            outLeft.insert (outLeft.end(), left.begin(), left.begin() + n);
            outRight.insert (outRight.end(), right.begin(), right.begin() + n);
            frames -= n;
        }
    }

    bool allFinite() const
    {
        for (size_t i = 0; i < outLeft.size(); ++i)
            if (! std::isfinite (outLeft[i]) || ! std::isfinite (outRight[i]))
                return false;
        return true;
    }
};
} // namespace

TEST_F (NonFiniteRecovery, aPoisonedStageGivesOneSilentCallThenPlaysAgain)
{
    for (const auto& c : poisonCases)
    {
        SCOPED_TRACE (c.stage);
        engine->prepare (rate, 256);
        everyStageOn (c);
        setText (U"sing a song of sixpence 123 !?");
        engine->noteOn (60, 60, 0.9);
        engine->noteOn (64, 64, 0.8);
        capture (samples (1.0));
        ASSERT_TRUE (allFinite());
        ASSERT_GT (voicestest::rms (outLeft, 0, outLeft.size()), 1e-3);
        const int64_t before = engine->nonFiniteBlocks;

        // The poison surfaces within the lookahead of "Sing early" at most;
        // the call it reaches is silent and leaves no reader.
        c.poison (*engine);
        for (int call = 0; call < 40 && engine->nonFiniteBlocks == before; ++call)
        {
            engine->process (left.data(), right.data(), 256);
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (std::isfinite (left[(size_t) i]) && std::isfinite (right[(size_t) i])) << i;
        }
        const int64_t silenced = c.heals ? 0 : 1;
        ASSERT_EQ (engine->nonFiniteBlocks, before + silenced);
        if (! c.heals)
        {
            for (int i = 0; i < 256; ++i)
                ASSERT_TRUE (left[(size_t) i] == 0.0f && right[(size_t) i] == 0.0f) << i;
            EXPECT_TRUE (engine->readers.empty());
        }

        // Cleared for good: new notes sound, and nothing is silenced again.
        engine->noteOn (67, 67, 0.9);
        capture (samples (1.5));
        EXPECT_TRUE (allFinite());
        EXPECT_EQ (engine->nonFiniteBlocks, before + silenced);
        EXPECT_GT (voicestest::rms (outLeft, 0, outLeft.size()), 1e-3);
    }
}

// The clearing a preset load makes reaches every filter and line as well, the
// equaliser's included: a NaN left in any of them is gone after clearSound.
TEST_F (NonFiniteRecovery, clearSoundEmptiesEveryPoisonedState)
{
    for (const auto& c : poisonCases)
    {
        SCOPED_TRACE (c.stage);
        engine->prepare (rate, 256);
        everyStageOn (c);
        setText (U"sing a song of sixpence 123 !?");
        engine->noteOn (60, 60, 0.9);
        capture (samples (0.5));

        const int64_t before = engine->nonFiniteBlocks;
        c.poison (*engine);
        if (std::string (c.stage) == "robot voices")
            for (auto& v : engine->robotVoices)     // the pitch a voice keeps through a clear
                v.pitchHz = v.f0 = v.glideRatio = 110.0;
        engine->clearSound();
        engine->noteOn (67, 67, 0.9);
        capture (samples (1.0));
        EXPECT_TRUE (allFinite());
        EXPECT_EQ (engine->nonFiniteBlocks, before);
    }
}

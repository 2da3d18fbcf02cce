// The engine's settings record for one block, filled from the parameters,
// the host tempo and the mod wheel.

#include "core/PluginProcessor.h"

#include <cmath>

namespace
{
// The curve's value for `x`, made by `make` only when x is not the value it
// was made for.
template <typename Make>
double curveAt (SwashelsProcessor::SettingsCurves::Curve& curve, double x, Make&& make)
{
    // The pow is recomputed only when the input changes, so blocks with unchanged parameters reuse
    // the cached value. Because the test is a negated equality, a NaN input never counts as
    // cached.
    if (! (x == curve.from))
    {
        curve.from = x;
        curve.value = make (x);
    }
    return curve.value;
}
} // namespace

// Works on throwaway curves, so callers outside the audio callback neither read nor disturb the
// curves that processBlock passes in.
Swashels::EngineSettings SwashelsProcessor::readSettings (double hostBpm) const
{
    SettingsCurves fresh;
    return readSettings (hostBpm, fresh);
}

Swashels::EngineSettings SwashelsProcessor::readSettings (double hostBpm, SettingsCurves& curves) const
{
    Swashels::EngineSettings s;

    const auto limited = [this] (RawParam p, int lo, int hi) { return juce::jlimit (lo, hi, rounded (p)); };
    const auto percent = [this] (RawParam p) { return (double) raw (p) / 100.0; };
    const auto mixGain = [this] (RawParam p, SettingsCurves::Curve& curve)
    {
        const auto level = (double) raw (p);
        // Treats the level as decibels: -29.95 or lower mutes, and otherwise the gain is
        // 10^(x/20), so -6 gives about 0.501.
        return level <= -29.95 ? 0.0 : curveAt (curve, level, [] (double x) { return std::pow (10.0, x / 20.0); });
    };

    const int robot = rounded (rRobot);
    const int robotTiming = rounded (rRobotTiming);
    const int robotSays = rounded (rRobotSays);
    const int timing = rounded (rTiming);

    s.voice = limited (rVoice, 0, 10);
    s.padSound = rounded (rPadSound) == 1;
    s.space = percent (rSpace);
    s.size = percent (rSize);
    s.shimmer = percent (rShimmer);
    // A robot saying words or letters on the beat or naturally reads in typed order.
    s.asTyped = rounded (rOrder) == 1 || (robot >= 1 && robotTiming < 2 && robotSays != 2);
    // Timing 2 plays as timing 1 with playAtOnce set; every other value passes through unchanged.
    s.timing = timing == 2 ? 1 : timing;
    s.playAtOnce = timing == 2;
    s.stopOnRelease = stopOnReleaseParam->get();
    s.pad = percent (rPad);
    s.tempo = followTempoParam->get() ? hostBpm : (double) raw (rTempo);
    // Clamping to 0..8 keeps the lookup inside the stepBeats table.
    s.stepBeats = Params::stepBeats[limited (rStep, 0, 8)];
    s.length = limited (rLength, 0, 7);
    s.spread = percent (rSpread);
    s.xorMask = rounded (rXor);
    s.rotate = rounded (rRotate);
    s.drift = percent (rDrift);
    // The wheel fields start at zero, so only the mode chosen below sets one of them.
    s.wheelScramble = 0.0;
    s.wheelMutate = 0.0;
    s.wheelVibrato = 0.0;
    s.bits = limited (rBits, 2, 16);
    s.drive = percent (rDrive);
    // Gives 0.25 × 2^(4x): a Decay of 0% is 0.25, 50% is 1 and 100% is 4.
    s.decay = 0.25 * curveAt (curves.decay, percent (rDecay), [] (double x) { return std::pow (2.0, 4.0 * x); });
    s.range = limited (rRange, 0, 2);
    s.width = percent (rWidth);
    // Gives 300 × 60^x: a Tone of 0% is 300 and 100% is 18000.
    s.tone = 300.0 * curveAt (curves.tone, percent (rTone), [] (double x) { return std::pow (60.0, x); });
    s.echo = percent (rEcho);
    s.scale = limited (rScale, 0, 6);
    s.keyLock = keyLockParam->get();
    s.keyRoot = limited (rKeyRoot, 0, 11);
    s.keyMode = limited (rKeyMode, 0, 8);
    s.robot = limited (rRobot, 0, 6);
    s.robotSays = limited (rRobotSays, 0, 2);
    s.robotNatural = robotTiming == 1;
    s.robotSing = robotTiming == 2 || robotTiming == 4;
    s.robotArp = robotTiming == 3;
    s.readOn = readOnParam->get();
    s.autoVibrato = autoVibratoParam->get();
    s.robotLevel = percent (rRobotLevel);
    // Robot timing 4 alone selects lookahead mode 2.
    s.lookaheadMode = robotTiming == 4 ? 2 : 1;
    s.robotLilt = percent (rRobotLilt);
    s.mixLetters = mixGain (rMixLetters, curves.mixLetters);
    s.mixNumbers = mixGain (rMixNumbers, curves.mixNumbers);
    s.mixSymbols = mixGain (rMixSymbols, curves.mixSymbols);
    s.eqLow = raw (rEqLow);
    s.eqMud = raw (rEqMud);
    s.eqAir = raw (rEqAir);

    // The mod wheel, last.
    const double wheel = modWheelValue.load (std::memory_order_relaxed);

    switch (rounded (rModWheel))
    {
        case 1: // Scramble
            s.wheelScramble = wheel;
            break;
        case 2: // Mutate
            // The wheel moves drift toward 1 by its own fraction: drift 0.2 with the wheel at 0.5
            // gives 0.6.
            s.drift = s.drift + (1.0 - s.drift) * wheel;
            s.wheelMutate = wheel;
            break;
        case 3: // Scatter
            // Spread is raised toward 1 the same way as drift is for Mutate.
            s.spread = s.spread + (1.0 - s.spread) * wheel;
            break;
        case 4: // Tone
            // Scales tone by 0.04^wheel, floored at 300. A tone of 18000 becomes 3600 with the
            // wheel at 0.5, and 720 with the wheel at 1.
            s.tone = juce::jmax (300.0, s.tone * curveAt (curves.wheelTone, wheel, [] (double x) { return std::pow (0.04, x); }));
            break;
        case 5: // Vibrato
            s.wheelVibrato = wheel;
            break;
        default:
            break;
    }

    return s;
}

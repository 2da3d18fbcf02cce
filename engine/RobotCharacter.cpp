// The robot character table and the per-utterance settings made from it.

#include "engine/RobotCharacter.h"

#include "engine/VelocityCurve.h"

#include <algorithm>

namespace Swashels
{
namespace
{
speech::Settings sound (int source, double robot, bool combAtPitch, double ringRate, double noiseCeiling, bool lofi,
                        double formantScale, double jitter, double shimmer, double breath)
{
    speech::Settings s;
    s.source = source;
    s.robot = robot;
    s.combAtPitch = combAtPitch;
    s.ringRate = ringRate;
    s.noiseCeiling = noiseCeiling;
    s.lofi = lofi;
    s.formantScale = formantScale;
    s.jitter = jitter;
    s.shimmer = shimmer;
    s.breath = breath;
    return s;
}

// Every character feeds its noise bands with plain white noise (noiseSource 0).
const RobotCharacter characters[robotCharacterCount] = {
    { "Doris", sound (0, 0.0, false, 0.0, 20000.0, false, 1.0, 0.7, 0.6, 0.35), 0.6, 48 },
    { "Bazza", sound (1, 1.0, true, 0.0, 20000.0, false, 1.0, 0.3, 0.3, 0.0), 0.88, 36 },
    { "Clive", sound (1, 1.0, true, 55.0, 20000.0, false, 1.0, 0.25, 0.25, 0.0), 1.8, 36 },
    { "Reginald", sound (1, 1.0, false, 30.0, 20000.0, false, 1.0, 0.25, 0.25, 0.0), 1.62, 36 },
    { "Little Kevin", sound (0, 0.0, false, 0.0, 3400.0, true, 1.0, 0.0, 0.0, 0.0), 0.6, 48 },
    { "Big Norman", sound (1, 0.6, false, 0.0, 20000.0, false, 0.78, 0.5, 0.4, 0.2), 1.24, 21 },
};

// Scales the velocity-curved character level into the voice's output range.
constexpr double robotOutputScale = 0.1592428;
} // namespace

const RobotCharacter& robotCharacter (int robot)
{
    return characters[std::clamp (robot, 1, robotCharacterCount) - 1];
}

speech::Settings robotSettings (int robot, double level, double robotLevel)
{
    const auto& character = robotCharacter (robot);
    speech::Settings s = character.sound;
    // velocityGain counts a level below 0 as 0, as the robot's level does.
    s.gain = character.levelFactor * velocityGain (level) * robotLevel * robotOutputScale;
    return s;
}
} // namespace Swashels

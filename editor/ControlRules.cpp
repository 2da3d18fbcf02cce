/*
 * Turns the raw robot, timing and tempo parameter values into the frame loop's dimmed and shown
 * flags.
 */
#include "editor/ControlRules.h"

#include <cmath>

ControlRules controlRules (float robot, float robotSays, float robotTiming, float followTempo)
{
    // A NaN or infinite value counts as choice 0, so lround never sees it; 1.6 rounds to choice 2.
    const auto whole = [] (float v) { return std::isfinite (v) ? (int) std::lround (v) : 0; };
    const auto voice = whole (robot);
    const auto says = whole (robotSays);
    const auto talks = whole (robotTiming);

    ControlRules rules;
    rules.readDimmed = voice >= 1 && says != 2 && talks < 2;
    rules.restartDimmed = ! ((talks == 2 || talks == 4) && voice != 0);
    rules.autoVibratoShown = talks > 1;
    rules.robotLiltShown = talks < 2;
    rules.tempoDimmed = followTempo > 0.5f;
    return rules;
}

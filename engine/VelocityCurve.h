#pragma once

// The velocity curve shared by letter notes, pads and the robot: a level of 0..1
// becomes a gain falling to -24.9 dB at level 0.

#include <algorithm>
#include <cmath>

namespace Swashels
{
inline double velocityGain (double level) noexcept
{
    const double l = std::max (0.0, std::min (1.0, level));
    return std::pow (10.0, -24.9 * std::pow (1.0 - l, 1.75) / 20.0);
}
} // namespace Swashels

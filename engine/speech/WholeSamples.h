#pragma once

// Truncation of a sample count that does not lose a sample to rounding: a
// product that is whole in exact arithmetic (18 ms at 48 kHz = 864) but lands
// a hair below it in floating point counts as whole.

#include <cmath>
#include <cstdint>

namespace Swashels::speech
{
inline int64_t wholeSamples (double x) noexcept
{
    if (! (x == x))
        return 0;
    if (x > 4.0e18)
        x = 4.0e18;
    else if (x < -4.0e18)
        x = -4.0e18;
    const double nearest = std::nearbyint (x);
    // Far above the rounding of a few operations, far below any real fraction.
    const double tolerance = std::fmax (1e-9, 1e-12 * std::fabs (x));
    if (std::fabs (x - nearest) <= tolerance)
        return (int64_t) nearest;
    return (int64_t) x; // truncates toward zero
}
} // namespace Swashels::speech

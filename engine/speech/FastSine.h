#pragma once

// Sines and cosines by Taylor polynomials accurate to about 1e-11 on their
// reduced ranges, and a short series for 2^y near 0: the robot voice's
// per-sample oscillators, where a library call per sample costs too much.
// The polynomials are evaluated in pairs (Estrin) so that their steps can
// run side by side instead of one after the other.

#include <cmath>

namespace Swashels::speech::fastsine
{
constexpr double pi = 3.14159265358979323846;

// sin(a) for |a| <= π/2 (to a^15).
inline double sinNear (double a) noexcept
{
    const double z = a * a, z2 = z * z, z4 = z2 * z2;
    const double p01 = 1.0 - z * (1.0 / 6.0);
    const double p23 = 1.0 / 120.0 - z * (1.0 / 5040.0);
    const double p45 = 1.0 / 362880.0 - z * (1.0 / 39916800.0);
    const double p67 = 1.0 / 6227020800.0 - z * (1.0 / 1307674368000.0);
    return a * ((p01 + z2 * p23) + z4 * (p45 + z2 * p67));
}

// cos(a) for |a| <= π/2 (to a^16).
inline double cosNear (double a) noexcept
{
    const double z = a * a, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const double p01 = 1.0 - z * 0.5;
    const double p23 = 1.0 / 24.0 - z * (1.0 / 720.0);
    const double p45 = 1.0 / 40320.0 - z * (1.0 / 3628800.0);
    const double p67 = 1.0 / 479001600.0 - z * (1.0 / 87178291200.0);
    return (p01 + z2 * p23) + z4 * (p45 + z2 * p67) + z8 * (1.0 / 20922789888000.0);
}

// sin(2π p) for a phase p in [0, 1].
inline double sinTurn (double p) noexcept
{
    double x = p > 0.5 ? p - 1.0 : p; // -0.5 .. 0.5
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;
    return sinNear (2.0 * pi * x);
}

// 2^y; a series for the small exponents of vibrato (to x^6 with x = y ln 2),
// the library beyond them.
inline double exp2Near (double y) noexcept
{
    if (y < -0.1 || y > 0.1)
        return std::exp2 (y);
    const double x = y * 0.69314718055994530942, x2 = x * x, x4 = x2 * x2;
    return (1.0 + x) + x2 * (0.5 + x * (1.0 / 6.0)) + x4 * ((1.0 / 24.0 + x * (1.0 / 120.0)) + x2 * (1.0 / 720.0));
}
} // namespace Swashels::speech::fastsine

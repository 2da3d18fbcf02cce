#pragma once

// Sines of phases given in turns (one turn = 2π) by Taylor polynomials, 2^y
// near 0 by a short series, and the shared pieces of the instruments'
// arithmetic: for per-sample oscillators, where a library call per sample
// costs too much. The polynomials are evaluated in pairs (Estrin's scheme)
// so that their steps can run side by side instead of one after the other.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Swashels::fastmath
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

// How far the sine and cosine series run: `usual` (sine to a^13, cosine to
// a^14, errors below 7e-10) for the instruments' oscillators, `fine` (to a^15
// and a^16, below 1e-11) for the robot voice.
enum class Terms { usual, fine };

// sin(a) for |a| <= π/2.
template <Terms terms = Terms::usual>
inline double sinNear (double a) noexcept
{
    const double z = a * a, z2 = z * z, z4 = z2 * z2;
    const double p01 = 1.0 - z * (1.0 / 6.0);
    const double p23 = 1.0 / 120.0 - z * (1.0 / 5040.0);
    const double p45 = 1.0 / 362880.0 - z * (1.0 / 39916800.0);
    double p67 = 1.0 / 6227020800.0;
    if constexpr (terms == Terms::fine)
        p67 -= z * (1.0 / 1307674368000.0);
    return a * ((p01 + z2 * p23) + z4 * (p45 + z2 * p67));
}

// cos(a) for |a| <= π/2.
template <Terms terms = Terms::usual>
inline double cosNear (double a) noexcept
{
    const double z = a * a, z2 = z * z, z4 = z2 * z2;
    const double p01 = 1.0 - z * 0.5;
    const double p23 = 1.0 / 24.0 - z * (1.0 / 720.0);
    const double p45 = 1.0 / 40320.0 - z * (1.0 / 3628800.0);
    const double p67 = 1.0 / 479001600.0 - z * (1.0 / 87178291200.0);
    double c = (p01 + z2 * p23) + z4 * (p45 + z2 * p67);
    if constexpr (terms == Terms::fine)
        c += (z4 * z4) * (1.0 / 20922789888000.0);
    return c;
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

// sin(2π x) for x in [-0.5, 0.5], folded branch-free onto ±π/2.
template <Terms terms = Terms::usual>
inline double sinCentred (double x)
{
    const double ax = std::abs (x);
    return sinNear<terms> (twoPi * std::copysign (std::min (ax, 0.5 - ax), x));
}

// sin(2π p) for a phase p in [0, 1] (1 gives sin 0).
template <Terms terms = Terms::usual>
inline double sinPhase (double p)
{
    return sinCentred<terms> (p > 0.5 ? p - 1.0 : p);
}

// sin(2π t) for |t| < 2^50: t less its nearest integer (rounding by the
// 1.5 × 2^52 trick, in the default rounding mode), then folded.
inline double sinTurns (double t)
{
    constexpr double shifter = 6755399441055744.0;
    const double nearest = (t + shifter) - shifter;
    return sinCentred (t - nearest);
}

// sin and cos of 2π p for a phase p in [0, 1), from the half angle.
inline void sinCosPhase (double p, double& s, double& c)
{
    const double x = p > 0.5 ? p - 1.0 : p;              // half angle π x within ±π/2
    const double hs = sinNear (pi * x);
    const double hc = cosNear (pi * x);
    s = 2.0 * hs * hc;
    c = 1.0 - 2.0 * hs * hs;
}

// A phase in turns wrapped back into [0, 1) after it advanced, whatever the
// increment: one subtraction for the usual step of less than a turn (the
// same result as p - 1 exactly), the floor for a fast modulator that went
// past a whole turn in one sample.
inline double wrapPhase (double p)
{
    if (p >= 1.0)
    {
        p -= 1.0;
        if (p >= 1.0)
            p -= std::floor (p);
    }
    return p;
}

// Coefficient k of the one-pole low-pass y += (x - y) k at `hz`.
inline double onePole (double hz, double sampleRate)
{
    return 1.0 - std::exp (-twoPi * hz / sampleRate);
}

// Per-sample factor of a time constant of `seconds`.
inline double timeConstant (double seconds, double sampleRate)
{
    return std::exp (-1.0 / (seconds * sampleRate));
}

// A band-limited saw from its phase p in [0, 1) and increment d.
inline double polyBlepSaw (double p, double d)
{
    double b = 0.0;
    if (p < d)
    {
        const double t = p / d;
        b = 2.0 * t - t * t - 1.0;
    }
    else if (p > 1.0 - d)
    {
        const double t = (p - 1.0) / d;
        b = t * t + 2.0 * t + 1.0;
    }
    return 2.0 * p - 1.0 - b;
}

// One draw of the 32-bit xorshift (13, 17, 5) as a noise value in -1..1.
inline double noise (uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return 2.0 * (state * (1.0 / 4294967296.0)) - 1.0;
}
} // namespace Swashels::fastmath

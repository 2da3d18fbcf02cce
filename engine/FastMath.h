#pragma once

// Sines of phases given in turns (one turn = 2π) by polynomials accurate to
// about 1e-9, for per-sample oscillators where a libm call per sample costs
// too much, and the shared pieces of the letter instruments' arithmetic.

#include <cmath>
#include <cstdint>

namespace Swashels::fastmath
{
constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;

// sin(a) for |a| <= π/2 (Taylor series to a^13: error below 7e-10).
inline double sinNear (double a)
{
    const double a2 = a * a;
    return a * (1.0 + a2 * (-1.0 / 6.0 + a2 * (1.0 / 120.0 + a2 * (-1.0 / 5040.0 + a2 * (1.0 / 362880.0
               + a2 * (-1.0 / 39916800.0 + a2 * (1.0 / 6227020800.0)))))));
}

// cos(a) for |a| <= π/2 (Taylor series to a^14).
inline double cosNear (double a)
{
    const double a2 = a * a;
    return 1.0 + a2 * (-0.5 + a2 * (1.0 / 24.0 + a2 * (-1.0 / 720.0 + a2 * (1.0 / 40320.0 + a2 * (-1.0 / 3628800.0
               + a2 * (1.0 / 479001600.0 + a2 * (-1.0 / 87178291200.0)))))));
}

// sin(2π p) for a phase p in [0, 1).
inline double sinPhase (double p)
{
    double x = p > 0.5 ? p - 1.0 : p;                   // -0.5 .. 0.5
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;
    return sinNear (twoPi * x);
}

// sin(2π t) for any moderate t.
inline double sinTurns (double t)
{
    double whole = (double) (int64_t) t;
    if (whole > t)
        whole -= 1.0;
    return sinPhase (t - whole);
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

// 2^y for |y| <= 0.05 (series of e^(y ln 2) to the sixth power: error below 1e-13).
inline double exp2Small (double y)
{
    const double x = y * 0.69314718055994530942;
    return 1.0 + x * (1.0 + x * (0.5 + x * (1.0 / 6.0 + x * (1.0 / 24.0 + x * (1.0 / 120.0 + x * (1.0 / 720.0))))));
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

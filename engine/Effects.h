#pragma once

// The effects chain's filters and lines (owned by the engine) and its stages:
// drive, soft clip with bit reduction and DC blocker, tone low-pass with
// ping-pong echo, the sub bus and the three-band equaliser. The reverb is
// Swashels::Space.

#include "engine/Biquad.h"
#include "engine/DelayLine.h"

namespace Swashels
{
// The low, mud and air values (dB) the equaliser's coefficients were made for.
struct EqualiserGains
{
    double low = 0.0;
    double mud = 0.0;
    double air = 0.0;
};

// Low shelf, mud cut and air shelf for each channel.
struct Equaliser
{
    Biquad left[3];     // low, mud, air
    Biquad right[3];

    void setGains (const EqualiserGains& gains, double sampleRate);
    void process (float* l, float* r, int frames);
    void clear()
    {
        for (int band = 0; band < 3; ++band)
        {
            left[band].clearState();
            right[band].clearState();
        }
    }
};

// The tone low-pass of both channels.
struct ToneFilter
{
    Biquad left, right;
    double designedCutoff = -1.0;   // the cut-off and rate the coefficients were made for
    double designedRate = 0.0;

    // Remakes the coefficients only when the cut-off or the rate changed.
    void setCutoff (double hz, double sampleRate);
    void clear() { left.clearState(); right.clearState(); }
};

// The drive curve's constants for one amount: remade only when it changes.
struct DriveShape
{
    double amount = 0.0;    // the amount the constants were made for
    double gain = 1.0;      // 10^(1.6 amount)
    double bias = 0.0;      // 0.35 amount
    double offset = 0.0;    // tanh(bias)
    double scale = 0.0;     // keeps an input of 0.06 at 0.06

    void setAmount (double newAmount);
};

// The low-pass in the echo's feedback.
struct EchoFilter
{
    Biquad filter;
    double glide = 0.0;   // the echo time's per-sample glide, 50 ms time constant

    void prepare (double sampleRate);
    void clear() { filter.clearState(); }
};

// The two echo lines, 2 s each.
struct EchoLines
{
    DelayLine left, right;

    void prepare (double sampleRate);
    void clear() { left.clear(); right.clear(); }
};

namespace effects
{
// Asymmetric tanh drive that keeps an input of 0.06 at 0.06; nothing at 0.
// The first form keeps the curve's constants in `shape` between calls.
void drive (float* l, float* r, int frames, DriveShape& shape, double amount);
void drive (float* l, float* r, int frames, double amount);

// tanh(0.8 x), bit reduction below 16 bits, and the 10 Hz DC blocker, whose
// state follows the signal always but which is heard only while `blockDc`.
void clipBitsAndBlockDc (float* l, float* r, int frames, int bits, bool blockDc,
                         double coefficient, double* dcIn, double* dcOut);

// The echo time in samples: three steps of the step clock, at most 0.95 s.
double echoTarget (double tempo, double stepBeats, double sampleRate);

// Tone low-pass, then the ping-pong echo (first repeat left, then right),
// then the gain 0.9. `echoDelay` glides towards the target (-1 = start there).
// `echoFilter` must be prepared for the rate.
void toneAndEcho (float* l, float* r, int frames, ToneFilter& tone, EchoFilter& echoFilter, EchoLines& lines,
                  double& echoDelay, double cutoff, double echo, double tempo, double stepBeats, double sampleRate);

// 0.9 tanh(1.2 x) / 1.2 of the sub bus into both channels.
void addSub (float* l, float* r, const float* sub, int frames);

// The equaliser when any band is away from 0 dB; recomputes the coefficients
// only when a value changed or `ready` is false.
void equalise (float* l, float* r, int frames, Equaliser& eq, EqualiserGains& gains, bool& ready,
               double low, double mud, double air, double sampleRate);
} // namespace effects
} // namespace Swashels

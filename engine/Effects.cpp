// The effects chain's stages after the reverb, and drive before it.

#include "engine/Effects.h"

#include <algorithm>
#include <cmath>

namespace Swashels
{
void Equaliser::setGains (const EqualiserGains& gains, double sampleRate)
{
    const double sr = sampleRate;
    const double mud = std::max (gains.mud, 0.0);   // a cut only
    for (Biquad* side : { left, right })
    {
        // Each corner is capped at 0.49 times the rate so that w stays below pi. At 6000 Hz the
        // air shelf sits at 2940 Hz instead of 3500 Hz.
        side[0].setLowShelf (std::min (0.49 * sr, 120.0), sr, std::pow (10.0, gains.low / 40.0), 1.4);
        // Mud is negated, so a mud of 6 dB gives A = 10^(-6/40) ≈ 0.708, a 6 dB dip at 400 Hz.
        side[1].setPeak (std::min (0.49 * sr, 400.0), sr, std::pow (10.0, -mud / 40.0), 1.1);
        side[2].setHighShelf (std::min (0.49 * sr, 3500.0), sr, std::pow (10.0, gains.air / 40.0), 1.4);
    }
}

void Equaliser::process (float* l, float* r, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // The bands run in series (low, then mud, then air), and each channel keeps its own
        // history.
        l[i] = (float) left[2].process (left[1].process (left[0].process (l[i])));
        r[i] = (float) right[2].process (right[1].process (right[0].process (r[i])));
    }
}

void ToneFilter::setCutoff (double hz, double sampleRate)
{
    // Comparing exactly with the last design skips the trigonometry on blocks where nothing moved.
    // designedCutoff starts at -1, so the first call designs.
    if (hz == designedCutoff && sampleRate == designedRate)
        return;
    designedCutoff = hz;
    designedRate = sampleRate;

    // A NaN cut-off means fully open (0.49 times the rate). Any cut-off is also kept under that
    // cap and at or above 1 Hz.
    double fc = std::isnan (hz) ? 0.49 * sampleRate : std::min (hz, 0.49 * sampleRate);
    fc = std::max (fc, 1.0);
    left.setLowPass (fc, sampleRate, 2.143038610475213);
    // Right copies left's coefficients but keeps its own history, so one design serves both
    // channels.
    right.b0 = left.b0;
    right.b1 = left.b1;
    right.b2 = left.b2;
    right.a1 = left.a1;
    right.a2 = left.a2;
}

void DriveShape::setAmount (double newAmount)
{
    amount = newAmount;
    // Example for amount 0.5: gain = 10^0.8 ≈ 6.31, bias 0.175, offset ≈ 0.173, and scale = 0.06 /
    // (tanh(0.554) - 0.173) ≈ 0.182. An input of 0 then gives 0 and an input of 0.06 gives 0.06.
    gain = std::pow (10.0, 1.6 * newAmount);
    bias = 0.35 * newAmount;
    offset = std::tanh (bias);
    scale = 0.06 / (std::tanh (0.06 * gain + bias) - offset);
}

void EchoFilter::prepare (double sampleRate)
{
    filter.setLowPass (std::min (0.49 * sampleRate, 3500.0), sampleRate, 2.2440369086039267);
    // This one-pole step covers about 63% of the way to a new echo time in 50 ms; at 48 kHz it is
    // about 4.2e-4.
    glide = 1.0 - std::exp (-1.0 / (0.05 * sampleRate));
}

void EchoLines::prepare (double sampleRate)
{
    // 2 s plus 4 samples, while echoTarget caps the delay at 0.95 s.
    const int size = (int) std::ceil (2.0 * sampleRate) + 4;
    left.resize (size);
    right.resize (size);
}

namespace effects
{
void drive (float* l, float* r, int frames, double amount)
{
    // A fresh shape starts at amount 0, so any positive amount rebuilds the constants on every
    // call.
    DriveShape shape;
    drive (l, r, frames, shape, amount);
}

void drive (float* l, float* r, int frames, DriveShape& shape, double amount)
{
    // A zero, negative or NaN amount leaves the signal untouched.
    if (! (amount > 0.0))
        return;
    if (amount != shape.amount)
        shape.setAmount (amount);
    const double g = shape.gain, b = shape.bias, t0 = shape.offset, k = shape.scale;
    for (float* x : { l, r })
        for (int i = 0; i < frames; ++i)
            x[i] = (float) ((std::tanh (g * x[i] + b) - t0) * k);
}

void clipBitsAndBlockDc (float* l, float* r, int frames, int bits, bool blockDc,
                         double coefficient, double* dcIn, double* dcOut)
{
    // q = 2^(bits-1) steps per unit, and 16 bits or more skip the rounding. At 8 bits q = 128, so
    // 0.3 becomes floor(38.9) / 128 ≈ 0.297.
    const double q = bits <= 15 ? std::ldexp (1.0, std::max (bits, 1) - 1) : 0.0;
    float* channels[2] = { l, r };
    for (int c = 0; c < 2; ++c)
    {
        float* x = channels[c];
        double in = dcIn[c], out = dcOut[c];
        for (int i = 0; i < frames; ++i)
        {
            double v = std::tanh (0.8 * x[i]);
            if (q > 0.0)
                v = std::floor (v * q + 0.5) / q;
            // The blocker computes y = v - previous v + coefficient times previous y.
            const double y = v - in + coefficient * out;
            in = v;
            out = y;
            x[i] = (float) (blockDc ? y : v);
        }
        // The state is written back per channel, so the next block continues the filter where this
        // one stopped.
        dcIn[c] = in;
        dcOut[c] = out;
    }
}

double echoTarget (double tempo, double stepBeats, double sampleRate)
{
    // Three steps: at 120 BPM with quarter-beat steps this is 3 × 0.5 × 0.25 = 0.375 s, or 18000
    // samples at 48 kHz.
    double seconds = 3.0 * 60.0 / tempo * stepBeats;
    if (! (seconds < 0.95))                 // also a tempo of 0 or not a number
        seconds = 0.95;
    return std::max (seconds * sampleRate, 1.0);
}

void toneAndEcho (float* l, float* r, int frames, ToneFilter& tone, EchoFilter& echoFilter, EchoLines& lines,
                  double& echoDelay, double cutoff, double echo, double tempo, double stepBeats, double sampleRate)
{
    tone.setCutoff (cutoff, sampleRate);
    const double target = echoTarget (tempo, stepBeats, sampleRate);
    if (! (echoDelay >= 0.0))   // unset, or not a number after a fault
        echoDelay = target;
    const double fb = 0.7 * echo;
    const double send = 0.8 * echo;
    const double glide = echoFilter.glide;

    double delay = echoDelay;
    for (int i = 0; i < frames; ++i)
    {
        if (delay != target)
        {
            // A one-pole glide per sample, snapped to the target once within 0.001 samples, so the
            // test above stops doing the work.
            delay += (target - delay) * glide;
            if (std::abs (target - delay) < 0.001)
                delay = target;
        }
        const double eL = lines.left.read (delay);
        const double eR = lines.right.read (delay);
        const double yL = tone.left.process (l[i]);
        const double yR = tone.right.process (r[i]);
        // The mono sum of the tone outputs, plus the filtered right-line feedback, enters the left
        // line. The left line's output feeds the right line, so repeats alternate sides.
        lines.left.write ((float) (0.5 * (yL + yR) + fb * echoFilter.filter.process (eR)));
        lines.right.write ((float) eL);
        l[i] = (float) (0.9 * (yL + send * eL));
        r[i] = (float) (0.9 * (yR + send * eR));
    }
    echoDelay = delay;
}

void addSub (float* l, float* r, const float* sub, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        if (sub[i] == 0.0f)     // tanh(0) = 0: the usual case costs nothing
            continue;
        // Small inputs pass at about 0.9x, and large ones level off near 0.75.
        const float v = (float) (0.9 * std::tanh (1.2 * sub[i]) / 1.2);
        l[i] += v;
        r[i] += v;
    }
}

void equalise (float* l, float* r, int frames, Equaliser& eq, EqualiserGains& gains, bool& ready,
               double low, double mud, double air, double sampleRate)
{
    // Non-finite band values count as 0 dB.
    auto finite = [] (double x) { return std::isfinite (x) ? x : 0.0; };
    low = finite (low);
    mud = finite (mud);
    air = finite (air);
    // When all bands are near flat the equaliser is skipped, and ready is cleared so the
    // coefficients are remade when a band returns.
    if (! (std::abs (low) > 0.01 || mud > 0.01 || std::abs (air) > 0.01))
    {
        ready = false;
        return;
    }
    if (! ready || low != gains.low || mud != gains.mud || air != gains.air)
    {
        gains = { low, mud, air };
        eq.setGains (gains, sampleRate);
        ready = true;
    }
    eq.process (l, r, frames);
}
} // namespace effects
} // namespace Swashels

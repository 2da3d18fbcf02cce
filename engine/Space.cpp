// The reverb's lines, their sizing and the per-sample network.

#include "engine/Space.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>

namespace Swashels
{
namespace
{
// Delay lengths in samples at 48 kHz. prepare scales them by the real rate, so at 96 kHz the first
// line is 2894.
constexpr int networkLengths[8] = { 1447, 1811, 2143, 2531, 2957, 3389, 3907, 4523 };
// Allpass lengths, the left chain first and then the right, scaled and rounded by prepare.
constexpr int diffuserLengths[8] = { 142, 107, 379, 277, 165, 130, 402, 300 };
} // namespace

void Space::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const double scale = sampleRate / 48000.0;

    for (int k = 0; k < 8; ++k)
    {
        baseDelay[k] = networkLengths[k] * scale;
        // Each line gets 1.6 times its base length plus 64 samples, leaving room above the base
        // for the odd lines' modulated reads.
        lines[k].resize ((int) std::ceil (networkLengths[k] * scale * 1.6) + 64);
        diffuserLength[k] = (int) std::floor (diffuserLengths[k] * scale + 0.5);
        diffusers[k].resize (diffuserLength[k] + 4);
    }

    // The predelay holds 250 ms though process reads it at 20 ms; the shimmer line holds 200 ms
    // for its 80 ms window plus 2 samples.
    predelay.resize ((int) std::ceil (0.25 * sampleRate));
    shimmerLine.resize ((int) std::ceil (0.2 * sampleRate));
    // Every line is cleared after resizing.
    reset();
}

void Space::reset()
{
    for (auto& line : lines)
        line.clear();
    for (auto& line : diffusers)
        line.clear();
    predelay.clear();
    shimmerLine.clear();
    std::fill (std::begin (damp), std::end (damp), 0.0f);
    shimmerPhase = 0.0;
    shimmerLow = 0.0;
    shimmerFeedback = 0.0;
    lfoPhase = 0.0;
}

void Space::process (float* left, float* right, int frames, double amount, double size, double shimmer)
{
    using namespace fastmath;

    const double a = amount;
    // With no wet level, left and right are left untouched, not even scaled by dry.
    if (! (a > 0.0) || frames <= 0)
        return;

    const double sr = sampleRate;
    if (designedRate != sr)
    {
        designedRate = sr;
        // A new rate forces the size block below to run again.
        designedSize = -1.0;
        dampCoefficient = 1.0 - std::exp (-twoPi * std::min (0.45 * sr, 8000.0) / sr);
        shimmerCut = 1.0 - std::exp (-twoPi * std::min (0.45 * sr, 400.0) / sr);
        for (int j = 0; j < 4; ++j)
        {
            const double rate = 0.9 + 0.13 * (2 * j + 1);
            modStepSin[j] = std::sin (rate * pi / sr);
            modStepCos[j] = std::cos (rate * pi / sr);
        }
    }

    // Delays and gains follow the size at once, without smoothing; they are
    // remade only when it changed.
    if (size != designedSize)
    {
        designedSize = size;
        const double decayTime = 0.6 * std::pow (50.0, size);
        const double m = 0.55 + 0.45 * size;
        for (int k = 0; k < 8; ++k)
        {
            delay[k] = (float) (baseDelay[k] * m);
            gain[k] = (float) std::pow (10.0, -3.0 * delay[k] / (decayTime * sr));
        }
    }

    const double cHi = dampCoefficient;
    const double cLo = shimmerCut;
    const double h = 0.55 * shimmer;
    const double window = 0.08 * sr;
    // Dry falls as the amount rises: amount 1 leaves half the dry signal.
    const double dry = 1.0 - 0.5 * a * a;
    const double pre = std::max (0.02 * sr, 1.0);
    // A modulation depth of 1.2 ms, 57.6 samples at 48 kHz.
    const double depth = 0.0012 * sr;

    // The four modulated lines (1, 3, 5, 7) as rotating phasors, exact at the
    // start of every call: angle (0.9 + 0.13 k) × lfoPhase + k.
    double modSin[4], modCos[4], rotSin[4], rotCos[4];
    for (int j = 0; j < 4; ++j)
    {
        const int k = 2 * j + 1;
        const double rate = 0.9 + 0.13 * k;
        const double angle = rate * lfoPhase + k;
        modSin[j] = std::sin (angle);
        modCos[j] = std::cos (angle);
        rotSin[j] = modStepSin[j];
        rotCos[j] = modStepCos[j];
    }

    float d[8];
    std::copy (std::begin (damp), std::end (damp), d);
    double phase = shimmerPhase, low = shimmerLow, feedback = shimmerFeedback, lfo = lfoPhase;
    const double lfoStep = pi / sr;
    const double phaseStep = 1.0 / window;

    for (int i = 0; i < frames; ++i)
    {
        // Mono input plus the shimmer signal made on the previous sample.
        const double in = 0.5 * ((double) left[i] + (double) right[i]) + feedback;
        predelay.write ((float) in);
        const double y = predelay.read (pre);

        double dL = y;
        for (int j = 0; j < 4; ++j)
        {
            auto& ap = diffusers[j];
            const double v = ap.tap (diffuserLength[j]);
            const double w = dL + 0.62 * v;
            ap.write ((float) w);
            dL = v - 0.62 * w;
        }
        double dR = y;
        for (int j = 4; j < 8; ++j)
        {
            auto& ap = diffusers[j];
            const double v = ap.tap (diffuserLength[j]);
            const double w = dR + 0.62 * v;
            ap.write ((float) w);
            dR = v - 0.62 * w;
        }

        for (int k = 0; k < 8; k += 2)
            taps[k] = lines[k].read (delay[k]);
        for (int j = 0; j < 4; ++j)
        {
            taps[2 * j + 1] = lines[2 * j + 1].read (delay[2 * j + 1] + modSin[j] * depth);
            const double s = modSin[j] * rotCos[j] + modCos[j] * rotSin[j];
            modCos[j] = modCos[j] * rotCos[j] - modSin[j] * rotSin[j];
            modSin[j] = s;
        }

        float x[8];
        std::copy (std::begin (taps), std::end (taps), x);
        // An in-place Hadamard butterfly over the eight taps. It is unnormalised; the 0.35355339
        // (1/√8) applied at the write keeps the mix from growing.
        for (int stride = 1; stride < 8; stride *= 2)
            for (int start = 0; start < 8; start += 2 * stride)
                for (int p = start; p < start + stride; ++p)
                {
                    const float u = x[p], v = x[p + stride];
                    x[p] = u + v;
                    x[p + stride] = u - v;
                }
        std::copy (std::begin (x), std::end (x), mixed);

        for (int k = 0; k < 8; ++k)
        {
            // Each line's feedback is low-passed at the damping cutoff, then written back with
            // 0.35 of its side's diffused input.
            d[k] += (float) (cHi * (gain[k] * 0.35355339 * mixed[k] - d[k]));
            lines[k].write ((float) (d[k] + 0.35 * (k < 4 ? dL : dR)));
        }

        // Alternating signs over even and odd taps draw two different outputs from the same lines.
        const double wetL = 0.45 * ((double) taps[0] - taps[2] + taps[4] - taps[6] + 0.5 * taps[1]);
        const double wetR = 0.45 * ((double) taps[1] - taps[3] + taps[5] - taps[7] + 0.5 * taps[2]);

        if (h > 0.0)
        {
            const double s = 0.5 * (wetL + wetR);
            // The mono wet signal is high-passed by subtracting its low-pass, then written into
            // the shimmer line.
            low += cLo * (s - low);
            shimmerLine.write ((float) (s - low));
            // The read delay shrinks by one sample per sample, so the heads run at double speed,
            // an octave up. Two heads half a window apart are crossfaded, so a head's jump back on
            // wrap happens where its weight is zero.
            phase -= phaseStep;
            if (phase < 0.0)
                phase += 1.0;
            double p2 = phase + 0.5;
            if (p2 >= 1.0)
                p2 -= 1.0;
            // sin²(π p1) and sin²(π p2) = cos²(π p1): the two windows add to 1.
            const double half = phase > 0.5 ? phase - 1.0 : phase;
            // half lies in -0.5..0.5, so π × half stays within ±π/2 and gives the same squares as
            // π × phase.
            const double sn = sinNear (pi * half), cs = cosNear (pi * half);
            const double tap1 = shimmerLine.read (2.0 + phase * window);
            const double tap2 = shimmerLine.read (2.0 + p2 * window);
            feedback = h * (tap1 * sn * sn + tap2 * cs * cs);
        }
        else
        {
            feedback = 0.0;
        }

        // The dry signal and amount times the wet signal are written back in place.
        left[i] = (float) (left[i] * dry + a * wetL);
        right[i] = (float) (right[i] * dry + a * wetR);
        lfo += lfoStep;
    }

    // State is written back for the next call.
    std::copy (d, d + 8, std::begin (damp));
    shimmerPhase = phase;
    shimmerLow = low;
    shimmerFeedback = feedback;
    lfoPhase = lfo;
}
} // namespace Swashels

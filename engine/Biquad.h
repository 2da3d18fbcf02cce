/*
 * Holds one second-order recursive filter: five normalised coefficients plus the last two inputs
 * and outputs, advanced one sample at a time by process. The set methods design the coefficients
 * from a frequency and a sample rate, and the shelves and the peak also take a linear amplitude A
 * and a divisor qTerm. Every design goes through setCoefficients, which divides by a0, so process
 * never divides. A new design leaves the history alone, so a running filter can be retuned, and
 * clearState zeroes the history without touching the coefficients.
 */
#pragma once

// A second-order filter in direct form I with coefficients already divided
// by a0, and the audio-EQ cookbook designs the effects use.

#include <cmath>

namespace Swashels
{
struct Biquad
{
    // With b0 = 1 and everything else 0, a filter that has no design yet passes its input through
    // unchanged.
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0;
    // x1 and y1 are the previous input and output, and x2 and y2 the ones before them; process
    // shifts them on every call.
    double y1 = 0.0, y2 = 0.0;

    double process (double x)
    {
        // The feedback terms are subtracted, so a1 and a2 keep the denominator's own signs, as
        // setCoefficients stores them.
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    void clearState() { x1 = x2 = y1 = y2 = 0.0; }

    void setCoefficients (double nb0, double nb1, double nb2, double na0, double na1, double na2)
    {
        // For example, na0 = 2 with nb0 = 1 stores b0 = 0.5.
        b0 = nb0 / na0;
        b1 = nb1 / na0;
        b2 = nb2 / na0;
        a1 = na1 / na0;
        a2 = na2 / na0;
    }

    // Low-pass with alpha = sin(w) / qTerm (qTerm = 2Q).
    void setLowPass (double hz, double sampleRate, double qTerm)
    {
        // w is the frequency in radians per sample. At hz = sampleRate / 4, w = pi / 2, cw = 0 and
        // alpha = 1 / qTerm.
        const double w = 2.0 * M_PI * hz / sampleRate;
        const double cw = std::cos (w);
        const double alpha = std::sin (w) / qTerm;
        setCoefficients ((1.0 - cw) / 2.0, 1.0 - cw, (1.0 - cw) / 2.0, 1.0 + alpha, -2.0 * cw, 1.0 - alpha);
    }

    // Shelves and peak take A = 10^(dB / 40) and alpha = sin(w) / qTerm.
    void setLowShelf (double hz, double sampleRate, double A, double qTerm)
    {
        const double w = 2.0 * M_PI * hz / sampleRate;
        const double cw = std::cos (w);
        const double alpha = std::sin (w) / qTerm;
        const double s = 2.0 * std::sqrt (A) * alpha;
        setCoefficients (A * ((A + 1.0) - (A - 1.0) * cw + s),
                         2.0 * A * ((A - 1.0) - (A + 1.0) * cw),
                         A * ((A + 1.0) - (A - 1.0) * cw - s),
                         (A + 1.0) + (A - 1.0) * cw + s,
                         -2.0 * ((A - 1.0) + (A + 1.0) * cw),
                         (A + 1.0) + (A - 1.0) * cw - s);
    }

    void setHighShelf (double hz, double sampleRate, double A, double qTerm)
    {
        const double w = 2.0 * M_PI * hz / sampleRate;
        const double cw = std::cos (w);
        const double alpha = std::sin (w) / qTerm;
        const double s = 2.0 * std::sqrt (A) * alpha;
        setCoefficients (A * ((A + 1.0) + (A - 1.0) * cw + s),
                         -2.0 * A * ((A - 1.0) + (A + 1.0) * cw),
                         A * ((A + 1.0) + (A - 1.0) * cw - s),
                         (A + 1.0) - (A - 1.0) * cw + s,
                         2.0 * ((A - 1.0) - (A + 1.0) * cw),
                         (A + 1.0) - (A - 1.0) * cw - s);
    }

    void setPeak (double hz, double sampleRate, double A, double qTerm)
    {
        const double w = 2.0 * M_PI * hz / sampleRate;
        const double cw = std::cos (w);
        const double alpha = std::sin (w) / qTerm;
        // At A = 1 (0 dB) the numerator and the denominator match, so the peak passes the signal
        // unchanged.
        setCoefficients (1.0 + alpha * A, -2.0 * cw, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * cw, 1.0 - alpha / A);
    }
};
} // namespace Swashels

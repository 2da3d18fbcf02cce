/*
 * Test helpers for the engine's instrument voices: a self-contained rack that renders stereo and
 * sub output into growing buffers, a builder for note-start events, and measurements taken on the
 * rendered samples. A Rack is built first, notes are given to its `voices`, and then `render` is
 * called, possibly repeatedly, to extend `left`, `right` and `sub` in step. The measurement
 * functions only read a sample vector and a window of it. They estimate pitch by autocorrelation
 * or by a scanned spectral peak, find the last non-zero sample, and take the RMS level.
 */
#pragma once

// A prepared instrument rack with its own noise state, and measurements of
// rendered sound (pitch by autocorrelation, last sounding sample).

#include "engine/Voices.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace voicestest
{
struct Rack
{
    // `voices` keeps a pointer to `random` below, so a Rack must stay where it was built: a copy
    // would go on drawing noise from the original's seed.
    Swashels::Voices voices;
    uint32_t random = 1;
    std::vector<float> left, right, sub;

    explicit Rack (double sampleRate = 48000.0)
    {
        voices.random = &random;
        // The noise pointer is set before `prepare`, so that preparing can already use it.
        voices.prepare (sampleRate);
    }

    // Renders `frames` more samples in stretches of `block`, appending them.
    void render (int64_t frames, int block = 512)
    {
        // The scratch buffers are reused for every block, and only their first `n` samples are
        // appended. For example, 1200 frames in blocks of 512 make calls of 512, 512 and 176.
        std::vector<float> l ((size_t) block), r ((size_t) block);
        while (frames > 0)
        {
            const int n = (int) std::min<int64_t> (frames, block);
            voices.render (l.data(), r.data(), n);
            left.insert (left.end(), l.begin(), l.begin() + n);
            right.insert (right.end(), r.begin(), r.begin() + n);
            // The sub channel is read from `voices.sub` after each call, so it must hold at least
            // `n` samples from the block just rendered.
            sub.insert (sub.end(), voices.sub.begin(), voices.sub.begin() + n);
            frames -= n;
        }
    }

    // Rounds to the nearest frame, so 0.5 s at 48 kHz gives 24000.
    int64_t samples (double seconds) const { return std::llround (seconds * voices.sampleRate); }
};

inline Swashels::Voices::NoteStart note (int kind, double frequency, int length, int serial = 1, int offset = 0)
{
    Swashels::Voices::NoteStart n;
    n.kind = kind;
    n.frequency = frequency;
    n.length = length;
    // Amplitude and level are fixed, so tests vary only kind, pitch, length, serial and start
    // offset.
    n.amplitude = 0.3;
    n.serial = serial;
    n.startOffset = offset;
    n.level = 0.8;
    return n;
}

// The fundamental by normalised autocorrelation over lags 0.6 .. 1.6 of the
// expected period, refined by a parabola through the best lag.
inline double measurePitch (const std::vector<float>& x, size_t start, int length, double sampleRate, double expected)
{
    const double period = sampleRate / expected;
    const int lo = (int) (0.6 * period), hi = (int) (1.6 * period) + 1;
    // The slots are filled with -2, below any correlation in [-1, 1]. The vector is indexed by lag
    // up to hi + 1, one step past the search range, so the parabola always has neighbours.
    std::vector<double> r ((size_t) hi + 2, -2.0);
    for (int lag = lo - 1; lag <= hi + 1; ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        // Each lag reads up to `start + length + hi + 1`, so `x` must hold at least that many
        // samples.
        for (int i = 0; i < length; ++i)
        {
            const double a = x[start + (size_t) i], b = x[start + (size_t) (i + lag)];
            xy += a * b;
            xx += a * a;
            yy += b * b;
        }
        r[(size_t) lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt (xx * yy) : 0.0;
    }
    int best = lo;
    for (int lag = lo; lag <= hi; ++lag)
        if (r[(size_t) lag] > r[(size_t) best])
            best = lag;
    const double a = r[(size_t) best - 1], b = r[(size_t) best], c = r[(size_t) best + 1];
    const double denominator = a - 2.0 * b + c;
    // The vertex of a parabola through three neighbouring lags. With a = 0.9, b = 1.0 and c = 0.8,
    // the denominator is -0.3 and the shift is -0.167, so the period becomes best - 0.167.
    const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
    return sampleRate / (best + shift);
}

// The strongest spectral peak between 0.8 and 1.25 times `expected`, for
// sounds whose inharmonic partials mislead an autocorrelation.
inline double measurePeak (const std::vector<float>& x, size_t start, int length, double sampleRate, double expected)
{
    auto magnitude = [&] (double hz)
    {
        double re = 0.0, im = 0.0;
        for (int i = 0; i < length; ++i)
        {
            // A Hann window over the stretch, which needs `length` of at least 2.
            const double w = 0.5 - 0.5 * std::cos (2.0 * M_PI * i / (length - 1));
            const double a = 2.0 * M_PI * hz * i / sampleRate;
            re += w * x[start + (size_t) i] * std::cos (a);
            im += w * x[start + (size_t) i] * std::sin (a);
        }
        return std::sqrt (re * re + im * im);
    };
    double best = expected, bestMagnitude = -1.0;
    // Steps of 0.1 % of `expected`. For 200 Hz this scans 160 to 250 Hz in 0.2 Hz steps, and each
    // step is a full single-frequency transform.
    for (double hz = 0.8 * expected; hz <= 1.25 * expected; hz += 0.001 * expected)
    {
        const double m = magnitude (hz);
        if (m > bestMagnitude)
        {
            bestMagnitude = m;
            best = hz;
        }
    }
    return best;
}

inline int64_t lastSounding (const std::vector<float>& x)
{
    for (int64_t i = (int64_t) x.size() - 1; i >= 0; --i)
        if (x[(size_t) i] != 0.0f)
            return i;
    // An empty or wholly silent vector gives -1.
    return -1;
}

inline double rms (const std::vector<float>& x, size_t start, size_t length)
{
    double sum = 0.0;
    // The sum stops at the end of the vector, but it is still divided by `length` as given.
    for (size_t i = start; i < start + length && i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / (double) length);
}
} // namespace voicestest

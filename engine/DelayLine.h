#pragma once

// A float ring buffer: written one sample at a time, read at a whole or
// fractional delay behind a reference position.

#include <algorithm>
#include <vector>

namespace Swashels
{
struct DelayLine
{
    std::vector<float> buffer;
    int position = 0;

    int size() const { return (int) buffer.size(); }

    // Sizes the line to `samples` zeros (allocates only when it grows).
    void resize (int samples)
    {
        buffer.assign ((size_t) std::max (samples, 1), 0.0f);
        position = 0;
    }

    void clear()
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        position = 0;
    }

    void write (float x)
    {
        buffer[(size_t) position] = x;
        if (++position >= size())
            position = 0;
    }

    // Linear interpolation `delay` samples behind `reference`.
    float readAt (int reference, double delay) const
    {
        const int n = size();
        double r = reference - delay;
        // A delay that is not a number or more than a line long would index
        // outside the buffer: it reads at the reference instead.
        if (! (r >= -n && r < 2.0 * n))
            r = reference;
        if (r < 0.0)
            r += n;
        if (r >= n)
            r -= n;
        int i = std::min ((int) r, n - 1);
        const double f = r - i;
        const float a = buffer[(size_t) i];
        const float b = buffer[(size_t) (i + 1 < n ? i + 1 : 0)];
        return (float) (a + (b - a) * f);
    }

    // Interpolated read behind the next write position.
    float read (double delay) const { return readAt (position, delay); }

    // Whole-sample read `length` samples behind the next write position.
    float tap (int length) const
    {
        int i = position - length;
        if (i < 0)
            i += size();
        return buffer[(size_t) i];
    }
};
} // namespace Swashels

#pragma once

// The wave behind the field: a damped two-dimensional wave on a grid that
// covers the field at twice its vertical resolution. Readers are sources on
// its bottom edge that send out rings (pulse); reads kick the surface at a
// cell (splash); the frame loop steps it at a fixed 120 Hz (step).

#include <vector>

namespace SwashelsUI
{
class WaveField
{
public:
    static constexpr int maxSources = 32;
    static constexpr double stepSeconds = 1.0 / 120.0;

    // One reader feeding the wave from the bottom edge.
    struct Source
    {
        int id = 0;          // reader id
        double x = 0.0;      // field units
        double rate = 0.0;   // pulses per second
        double vel = 0.0;    // the reader's start level
        double level = 0.0;  // 0..1, rises while held
        double phase = 0.0;  // 0..1
        bool held = false;
        bool fresh = false;  // first pulse not yet emitted
    };

    WaveField();

    int cols = 175;
    int rows = 32;
    double dx = 25.0 / 3.0;
    double dy = 225.0 / 26.0;
    double accumulator = 0.0;       // time not yet stepped, seconds
    std::vector<float> height;      // cols × rows, row-major, row 0 at the top
    std::vector<float> velocity;    // cols × rows
    std::vector<float> damping;     // cols × rows
    std::vector<Source> sources;    // at most maxSources
    bool active = false;            // holds energy above the rest threshold

    // Adds one outgoing ring (a Ricker wavelet) centred on the bottom edge at x.
    void pulse (double x, double a);
    // Kicks the surface under a field cell (175 × 16 cells); always wakes the wave.
    void splash (int cell, double a);
    // One step of 1/120 s in single precision; decides `active` and clears the
    // grids once the wave is at rest with no source left.
    void step();

    int index (int row, int col) const noexcept { return row * cols + col; }
};
} // namespace SwashelsUI

// A damped wave equation on a 175 × 32 grid, integrated with semi-implicit
// Euler at 120 Hz. The left, right and top edges carry a sponge of extra
// damping so rings leave the field instead of bouncing back; the bottom edge,
// where the readers sit, reflects.

#include "editor/widgets/WaveField.h"

#include <algorithm>
#include <cmath>

namespace SwashelsUI
{
namespace
{
// The field's own geometry: 175 columns of 25/3 units, 16 rows of 225/13 units.
constexpr int fieldCols = 175;
constexpr int fieldRows = 16;
constexpr double fieldCellW = 25.0 / 3.0;
constexpr double fieldCellH = 225.0 / 13.0;

// A pulse is a Ricker wavelet of this radius and width (field units), moving
// outward at this speed (units per second); cells further out than this reach
// are never touched by it.
constexpr double pulseRadius = 45.0;
constexpr double pulseWidth = 14.0;
constexpr double pulseSpeed = 110.0;
constexpr double pulseReach = 101.0;

// Wave speed squared (110²), the per-step height leak and the rest threshold.
constexpr float waveSpeedSquared = 12100.0f;
constexpr float heightLeak = 0.99583334f;
constexpr float restThreshold = 0.004f;

constexpr float baseDamping = 0.55f;
constexpr int spongeCells = 3;
constexpr double spongeStrength = 7.0;
} // namespace

WaveField::WaveField()
{
    const auto size = (size_t) (cols * rows);
    height.assign (size, 0.0f);
    velocity.assign (size, 0.0f);
    damping.assign (size, baseDamping);

    for (int j = 0; j < rows; ++j)
    {
        for (int c = 0; c < cols; ++c)
        {
            const int d = std::min ({ c, j, cols - 1 - c });

            if (d <= spongeCells)
            {
                const double fall = 1.0 - 0.25 * d;
                damping[(size_t) index (j, c)] += (float) (spongeStrength * fall * fall);
            }
        }
    }

    sources.reserve (maxSources + 1);
}

void WaveField::pulse (double x, double a)
{
    const double sy = (rows - 0.5) * dy;
    const int firstRow = std::max (0, (int) ((sy - pulseReach) / dy));
    const int firstCol = std::max (0, (int) ((x - pulseReach) / dx));
    const int lastCol = std::min (cols - 1, (int) ((x + pulseReach) / dx) + 1);
    const double velocityScale = a * -pulseSpeed / pulseWidth;

    for (int k = firstRow; k < rows; ++k)
    {
        for (int c = firstCol; c <= lastCol; ++c)
        {
            const double ddx = (c + 0.5) * dx - x;
            const double ddy = (k + 0.5) * dy - sy;
            const double d = std::sqrt (ddx * ddx + ddy * ddy);
            const double u = (d - pulseRadius) / pulseWidth;

            if (std::abs (u) <= 4.0)
            {
                const double u2 = u * u;
                const double envelope = std::exp (-u2);
                const auto i = (size_t) index (k, c);
                height[i] += (float) ((1.0 - 2.0 * u2) * a * envelope);
                velocity[i] += (float) ((-6.0 * u + 4.0 * u2 * u) * velocityScale * envelope);
            }
        }
    }
}

void WaveField::splash (int cell, double a)
{
    active = true;

    if (cell < 0 || cell >= fieldCols * fieldRows)
        return;

    const int row = cell / fieldCols;
    const int col = cell % fieldCols;
    const double cx = (col + 0.5) * fieldCellW / dx - 0.5;
    const double cy = (row + 0.5) * fieldCellH / dy - 0.5;
    const int k0 = std::max (0, (int) cy - 4);
    const int k1 = std::min (rows - 1, (int) cy + 4);
    const int c0 = std::max (0, (int) cx - 4);
    const int c1 = std::min (cols - 1, (int) cx + 4);

    for (int k = k0; k <= k1; ++k)
    {
        for (int c = c0; c <= c1; ++c)
        {
            const double rx = (c - cx) / 1.1;
            const double ry = (k - cy) / 1.1;
            const double r2 = rx * rx + ry * ry;
            velocity[(size_t) index (k, c)] += (float) (a * (1.0 - r2) * std::exp (-r2));
        }
    }
}

void WaveField::step()
{
    const auto invDx2 = (float) (1.0 / (dx * dx));
    const auto invDy2 = (float) (1.0 / (dy * dy));
    const auto dt = (float) stepSeconds;
    const float* h = height.data();
    float* v = velocity.data();
    const float* damp = damping.data();

    for (int k = 0; k < rows; ++k)
    {
        const float* row = h + k * cols;
        const float* up = h + std::max (0, k - 1) * cols;
        const float* down = h + std::min (rows - 1, k + 1) * cols;

        for (int c = 0; c < cols; ++c)
        {
            const float centre = row[c];
            const float left = row[std::max (0, c - 1)];
            const float right = row[std::min (cols - 1, c + 1)];
            const float lap = (left + right - 2.0f * centre) * invDx2
                            + (up[c] + down[c] - 2.0f * centre) * invDy2;
            const int i = k * cols + c;
            v[i] += (lap * waveSpeedSquared - damp[i] * v[i]) * dt;
        }
    }

    float m = 0.0f;

    for (size_t i = 0; i < height.size(); ++i)
    {
        height[i] = height[i] * heightLeak + velocity[i] * dt;
        m = std::max (m, std::abs (height[i]) + 0.01f * std::abs (velocity[i]));
    }

    active = m > restThreshold;

    if (! active && sources.empty())
    {
        std::fill (height.begin(), height.end(), 0.0f);
        std::fill (velocity.begin(), velocity.end(), 0.0f);
    }
}
} // namespace SwashelsUI

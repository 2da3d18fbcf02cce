/*
 * Two free functions reach straight into a FieldView's members. play applies one read event, and
 * advance moves the view's clock and recomputes each cell's brightness level from 0 to 15. play
 * checks the event's flags in the order ended, started, changed, and otherwise treats it as an
 * ordinary read; the first flag that is set decides, and the rest are not examined. Sources,
 * rings, glow, tau and holdUntil written by play are consumed by later advance calls. The wave
 * moves in fixed substeps of WaveField::stepSeconds, with leftover time carried to the next call.
 */
#pragma once

// A stand-in for the editor content's frame loop, as far as it drives the
// field view: playing one due read event onto the view, and one frame of
// animation (rings, wave, source pruning, cell levels). The tests and the UI
// benchmark use it to drive the real views with synthetic events at known
// times; the content's own frame loop does the same work on the same members.

#include "editor/widgets/FieldView.h"

#include <algorithm>
#include <cmath>

namespace standin
{
// Plays one due event onto the view. A late event (more than a second behind
// the audio clock) keeps only its cell change or reader end.
inline void play (SwashelsUI::FieldView& v, const Swashels::ReadEvent& e, bool late = false)
{
    auto& wave = v.wave;
    const int cells = v.field.cells;
    // This guards every per-cell array index. An event whose cell is out of range still updates
    // rings, lastInput and the listener, but no cell.
    const bool validCell = e.cell >= 0 && e.cell < cells;

    // Ended events run even when late. The reader's wave sources are released, so they decay
    // instead of vanishing, and the reader is removed from the sung voices.
    if (e.ended)
    {
        for (auto& s : wave.sources)
            if (s.id == e.reader)
                s.held = false;

        auto& voices = v.sung.voices;
        const auto before = voices.size();
        voices.erase (std::remove (voices.begin(), voices.end(), e.reader), voices.end());

        // The hold fires only when this erase empties a non-empty voice list. Each sung cell then
        // stays lit 0.25 s past the clock.
        if (before > 0 && voices.empty())
            for (int cell : v.sung.cells)
                v.holdUntil[(size_t) cell] = v.clock + 0.25;

        if (v.onRead)
            v.onRead (e);
        return;
    }

    if (e.started)
    {
        if (late)
            return;

        // x is the column centre scaled by 25/3; for example, column 2 gives 2.5 * 25 / 3 ≈ 20.83.
        const double x = (e.column + 0.5) * 25.0 / 3.0;

        // Released sources within 1.5 * wave.dx of the new position are silenced at once; held
        // sources nearby are left alone.
        for (auto& s : wave.sources)
            if (! s.held && std::abs (s.x - x) < 1.5 * wave.dx)
                s.level = 0.0;

        SwashelsUI::WaveField::Source source;
        source.id = e.reader;
        source.x = x;
        // The rate doubles every 48 notes above note 60: note 60 gives 0.6, and note 108 gives
        // 1.2.
        source.rate = 0.6 * std::pow (2.0, (e.readerNote - 60) / 48.0);
        source.vel = e.level;
        source.held = true;
        source.fresh = true;
        wave.sources.push_back (source);

        // Sources are appended, so the front one is the oldest, and it is the one dropped when the
        // count goes over maxSources.
        if ((int) wave.sources.size() > SwashelsUI::WaveField::maxSources)
            wave.sources.erase (wave.sources.begin());
        return;
    }

    if (e.changed)
    {
        if (validCell)
        {
            // The character and its low byte are written even for a late event. dirty is set even
            // when the cell is out of range.
            v.field.text->cellChar[(size_t) e.cell] = e.character;
            v.field.text->cellCode[(size_t) e.cell] = (int) (e.character & 0xFF);

            if (! late)
            {
                v.glow[(size_t) e.cell] = std::max (v.glow[(size_t) e.cell], 0.35f);
                v.tau[(size_t) e.cell] = 0.25f;
            }
        }

        v.dirty = true;
        return;
    }

    // What follows is an ordinary read, and a late one is dropped entirely.
    if (late)
        return;

    // Rings are keyed by reader, so operator[] creates a ring on a reader's first read. Later
    // reads retarget that ring and keep its current radius.
    auto& ring = v.rings[e.reader];
    ring.col = e.column;
    ring.target = e.distance;
    ring.amp = 1.0;
    ring.vel = e.level;

    if (validCell)
    {
        const auto c = (size_t) e.cell;
        // Glow rises to at least 0.75 + 0.25 * level, so level 0.4 gives 0.85. tau is half the
        // duration, but never below 0.07 s.
        v.glow[c] = std::max (v.glow[c], (float) (0.25 * e.level + 0.75));
        v.tau[c] = (float) std::max (0.07, e.duration * 0.5);

        // A positive robotDelay keeps the cell's glow from decaying until clock + robotDelay, and
        // it never shortens an existing hold.
        if (e.robotDelay > 0.0)
            v.holdUntil[c] = std::max (v.holdUntil[c], v.clock + e.robotDelay);

        wave.splash (e.cell, (0.4 * e.level + 0.6) * 10.0);
        wave.active = true;
    }

    v.lastInput = v.clock;

    if (v.onRead)
    {
        // The listener gets a copy whose character is what the view shows for that cell. This
        // happens only when cell is 0 or more.
        auto shown = e;

        if (e.cell >= 0)
            shown.character = v.shownCell (e.cell);

        v.onRead (shown);
    }
}

// One frame of dt seconds with the output at this level (0..1).
inline void advance (SwashelsUI::FieldView& v, double dt, double outputLevel)
{
    auto& wave = v.wave;
    // The output level is scaled by 2.2 and capped at 1, so an output of 0.3 gives 0.66.
    const double lvl = std::min (1.0, 2.2 * outputLevel);
    v.clock += dt;

    // k is the share of the remaining gap that a ring's radius closes this frame. At dt 1/60 s, k
    // ≈ 0.233; a frame of 1/14 s or longer snaps the radius to its target.
    const double k = std::min (1.0, 14.0 * dt);
    const double decay = std::exp (-dt / 0.7);

    for (auto it = v.rings.begin(); it != v.rings.end();)
    {
        auto& ring = it->second;
        ring.radius += (ring.target - ring.radius) * k;
        ring.amp *= decay;
        // erase returns the next iterator, which keeps the loop valid. Rings whose amplitude falls
        // below 0.01 are removed.
        it = ring.amp < 0.01 ? v.rings.erase (it) : std::next (it);
    }

    const double lvlSqrt = lvl < 0.0 ? 0.0 : std::sqrt (std::min (1.0, lvl));
    wave.accumulator += dt;

    // The number of wave steps in a frame depends on accumulated time, so one frame may run none,
    // one or several.
    while (wave.accumulator >= SwashelsUI::WaveField::stepSeconds)
    {
        wave.accumulator -= SwashelsUI::WaveField::stepSeconds;

        if (! wave.sources.empty())
        {
            const auto held = std::count_if (wave.sources.begin(), wave.sources.end(), [] (const auto& s) { return s.held; });
            // n scales pulses by the held count to the power -0.75: one held source gives 1, four
            // give about 0.354, and zero held is treated as one.
            const double n = std::pow ((double) std::max<long> (held, 1), -0.75);

            for (auto& s : wave.sources)
            {
                if (s.fresh)
                {
                    s.fresh = false;
                    // A fresh source pulses once, on the first step after it is added.
                    wave.pulse (s.x, (0.5 * s.vel + 0.5) * 1.1 * n);
                    wave.active = true;
                }

                // A held level closes 1/14.4 of its gap to 1 on each step. A released level
                // shrinks by a factor of e^(-1/480) per step.
                if (s.held)
                    s.level += (1.0 - s.level) / 14.4;
                else
                    s.level *= std::exp (-1.0 / 480.0);

                // Each wrap of phase fires a pulse, but only when its amplitude is above 0.005.
                s.phase += s.rate / 120.0;

                if (s.phase >= 1.0)
                {
                    s.phase -= 1.0;
                    const double a = s.level * 0.75 * s.vel * lvlSqrt * n;

                    if (a > 0.005)
                    {
                        wave.pulse (s.x, a);
                        wave.active = true;
                    }
                }
            }
        }

        // The wave is stepped only while sources exist or it is still active.
        if (! wave.sources.empty() || wave.active)
            wave.step();
    }

    // A released source is pruned once its level times lvlSqrt is below 0.002. At an output of 0,
    // lvlSqrt is 0, so every released source goes.
    wave.sources.erase (std::remove_if (wave.sources.begin(), wave.sources.end(),
                                        [lvlSqrt] (const auto& s) { return ! s.held && s.level * lvlSqrt < 0.002; }),
                        wave.sources.end());
    // When quiet, the wave heights are not read for any cell.
    const bool quiet = ! wave.active && wave.sources.empty();

    const int cols = v.field.cols;
    const int rows = v.field.rows;
    const auto fdt = (float) dt;

    for (int cell = 0; cell < v.field.cells; ++cell)
    {
        const int row = cell / cols;
        const int col = cell % cols;
        double value = 0.0;

        const auto& streak = v.streaks[(size_t) col];
        // d measures how far the streak's head is past this row, cycling over rows plus twice the
        // streak length. For d in [0, length), the cell gains 0.09 * (1 - d / length).
        const float d = std::fmod ((float) v.clock * streak.speed + streak.offset, 2.0f * streak.length + (float) rows)
                      - streak.length - (float) row;

        if (d >= 0.0f && d < streak.length)
            value += (1.0f - d / streak.length) * 0.09f;

        for (const auto& [id, ring] : v.rings)
        {
            double s = (0.2 * ring.vel + 0.25) * ring.amp;
            // Each ring adds a Gaussian of width 19.03 around its radius, windowed from five
            // widths inside the ring to two widths outside. Points inside the ring also get a
            // faint exponential tail.
            const double dist = v.ringDistance (col, row, ring.col) - ring.radius;

            if (dist > -95.15 && dist < 38.06)
            {
                s *= 0.6 * lvl + 0.7;
                value += s * std::exp (-dist * dist / (19.03 * 19.03));

                if (dist < 0.0)
                    value += 0.15 * s * std::exp (dist / 38.06);
            }
        }

        if (! quiet)
        {
            // The wave has two rows per cell row, and the two are averaged. The weight min(1,
            // (rows - row - 0.4) / 3) gives the bottom row 0.2, while rows about three or more
            // above the bottom get the full weight.
            const float h0 = wave.height[(size_t) wave.index (2 * row, col)];
            const float h1 = wave.height[(size_t) wave.index (2 * row + 1, col)];
            const double w = ((h0 + h1) / 2.0 - 0.05) / 0.35;

            if (w > 0.0)
                value += std::min (1.0, (rows - row - 0.4) / 3.0) * 0.58 * std::pow (std::min (1.0, w), 0.7);
        }

        auto& glow = v.glow[(size_t) cell];

        // Glow decays with time constant tau only after the cell's holdUntil has passed.
        if (v.clock >= v.holdUntil[(size_t) cell])
            glow *= std::exp (-fdt / v.tau[(size_t) cell]);

        // The level is rounded from 15 * min(1, value + glow)^0.8. For example, a sum of 0.5 gives
        // 0.574 * 15 = 8.61, which rounds to 9.
        const double lit = std::pow (std::min (1.0, value + glow), 0.8) * 15.0;
        v.levels[(size_t) cell] = (uint8_t) std::min (15.0, std::nearbyint (lit));
    }
}
} // namespace standin

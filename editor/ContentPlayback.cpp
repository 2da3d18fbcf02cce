// Read-event playback and the field's animation, the frame loop's phases from
// draining the processor's queue to the cell levels.

#include "editor/ContentPlayback.h"

#include "core/PluginProcessor.h"
#include "editor/widgets/FieldView.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double aheadSeconds = 2.0;     // further ahead than this: a stale or restarted clock
constexpr double lateSeconds = 1.0;      // later than this: only text changes and reader ends count
constexpr double maxBlockAge = 0.25;     // seconds the estimate runs on past the last block
constexpr double sungHold = 1.0e9;       // holds a sung word's cells until its last reader ends
constexpr double sungRelease = 0.25;     // then they fade from this much later

using Timing = ContentPlayback::Timing;

// An event is an end, else a start, else a cell change, else a read.
enum class Role { ended, started, changed, read };

Role roleOf (const Swashels::ReadEvent& e) noexcept
{
    return e.ended ? Role::ended : e.started ? Role::started : e.changed ? Role::changed : Role::read;
}
} // namespace

// Falls back to the hi-res millisecond counter when no clock is given. Up to four pops into the
// drain buffer throw away whatever the queue held before this object existed; those events never
// reach pending.
ContentPlayback::ContentPlayback (SwashelsProcessor& p, SwashelsUI::FieldView& v, WallClock clock)
    : processor (p), view (v), wallClock (clock ? std::move (clock) : WallClock (&juce::Time::getMillisecondCounterHiRes))
{
    auto& queue = processor.readEvents;

    // Bounded: the producer can add at most a queue's worth while we empty it.
    for (int round = 0; round < 4 && queue.waiting() > 0; ++round)
        queue.pop (view.drain.data(), (int) view.drain.size());

    // Starting from the current drop count keeps drops from before construction from ending
    // readers on the first takeEvents.
    lostSeen = queue.dropped.load (std::memory_order_relaxed);
    // takeEvents can append one full drain before trimming back to maxPending, so this capacity
    // covers that case.
    view.pending.reserve ((size_t) (maxPending + SwashelsUI::FieldView::drainSize));
    modWheelChoice = processor.state.getRawParameterValue ("modWheel");
    rotate = processor.state.getRawParameterValue ("rotate");
}

// Garble follows the mod wheel only while its choice is Scramble, else it is 0; a change of
// rotation alone counts only while garble is above 0. whole reads a missing or non-finite value as
// 0 and rounds the rest, so 0.6 becomes 1.
void ContentPlayback::followScramble()
{
    const auto whole = [] (const std::atomic<float>* value) {
        const auto v = value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
        return std::isfinite (v) ? (int) std::lround (v) : 0;
    };

    // The mod wheel's choice 1 is Scramble.
    const double garble = whole (modWheelChoice) == 1 ? (double) processor.modWheelValue.load (std::memory_order_relaxed) : 0.0;
    const int shift = whole (rotate);

    if (garble != view.garble || (garble > 0.0 && shift != view.shift))
    {
        view.garble = garble;
        view.shift = shift;
        view.dirty = true;
    }
}

// Stamps the current sample position; playChanged drops cell changes timed before it.
void ContentPlayback::textChanged()
{
    textChangedAt = processor.samplesProcessed.load (std::memory_order_relaxed);
}

double ContentPlayback::samplesPerSecond() const
{
    // Keeps the rate at least 1 so the second-based windows in takeEvents never collapse to zero
    // before a rate is known.
    return std::max (processor.getSampleRate(), 1.0);
}

// Estimates the sample position now being heard: the start of the last block plus the wall time
// since it, capped at maxBlockAge. At 48000 Hz, 48000 samples, a 512-sample block and 10 ms since
// it give 48000 - 512 + 480 = 47968.
double ContentPlayback::audioClock() const
{
    const auto samples = (double) processor.samplesProcessed.load (std::memory_order_relaxed);
    const auto blockSize = (double) processor.lastBlockSize.load (std::memory_order_relaxed);
    const auto blockMs = processor.lastBlockMs.load (std::memory_order_relaxed);

    // The audio thread may publish a block after we read the time: that
    // counts as no time since the block, never as negative time.
    const auto since = std::clamp ((wallClock() - blockMs) / 1000.0, 0.0, maxBlockAge);
    return samples - blockSize + since * processor.getSampleRate();
}

// Each frame: end readers if events were dropped, move waiting events into pending, then sort each
// by its time against audioClock. With now at 96000 and 48000 Hz, t = 200000 is thrown away as
// more than 2 s ahead, t = 100000 stays pending, t = 60000 plays as due and t = 40000 as late.
void ContentPlayback::takeEvents()
{
    auto& queue = processor.readEvents;
    auto& pending = view.pending;

    // Events lost to a full queue may have been ends: end every open reader,
    // as if its end had arrived late; readers still sounding show up again
    // with their next read.
    const int lost = queue.dropped.load (std::memory_order_relaxed);

    if (lost != lostSeen)
    {
        lostSeen = lost;
        endOpenReaders();
    }

    const int n = queue.pop (view.drain.data(), std::min (queue.waiting(), (int) view.drain.size()));
    pending.insert (pending.end(), view.drain.begin(), view.drain.begin() + n);

    if (! pending.empty())
    {
        const double now = audioClock();
        const double second = samplesPerSecond();
        size_t kept = 0;

        for (size_t i = 0; i < pending.size(); ++i)
        {
            const auto event = pending[i];
            const auto t = (double) event.time;

            if (t > now + aheadSeconds * second)
                continue;

            // Future events are compacted to the front in arrival order; the resize below drops
            // what is left behind them.
            if (t > now)
                pending[kept++] = event;
            else if (t >= now - lateSeconds * second)
                play (event, Timing::due);
            else
                play (event, Timing::late);
        }

        pending.resize (kept);
    }

    // Over the cap the oldest pending events go first; discard still applies their ends and cell
    // changes, so readers close and cells keep their characters.
    if (pending.size() > (size_t) maxPending)
    {
        const auto excess = pending.size() - (size_t) maxPending;

        for (size_t i = 0; i < excess; ++i)
            discard (pending[i]);

        pending.erase (pending.begin(), pending.begin() + (std::ptrdiff_t) excess);
    }
}

void ContentPlayback::discard (const Swashels::ReadEvent& event)
{
    const auto role = roleOf (event);

    if (role == Role::ended || role == Role::changed)
        play (event, Timing::late);
}

// Ends and cell changes apply however late they are; starts and reads only when due, so a late one
// leaves no trace.
void ContentPlayback::play (const Swashels::ReadEvent& event, Timing timing)
{
    switch (roleOf (event))
    {
        case Role::ended:
            playEnded (event);
            break;
        case Role::started:
            if (timing == Timing::due)
                playStarted (event);
            break;
        case Role::changed:
            playChanged (event, timing);
            break;
        case Role::read:
            if (timing == Timing::due)
                playRead (event);
            break;
    }
}

// Releases the reader's wave sources, which then fade in stepWave, and takes the reader out of the
// sung word's voices and openReaders.
void ContentPlayback::playEnded (const Swashels::ReadEvent& event)
{
    for (auto& source : view.wave.sources)
        if (source.id == event.reader)
            source.held = false;

    auto& sung = view.sung;
    const auto singer = std::find (sung.voices.begin(), sung.voices.end(), event.reader);

    // Only the end of the last singing reader releases the word.
    if (singer != sung.voices.end())
    {
        sung.voices.erase (singer);

        // Once no voices remain, the word's cells stop being held sungRelease seconds from now.
        if (sung.voices.empty())
            for (const int cell : sung.cells)
                view.holdUntil[(size_t) cell] = view.clock + sungRelease;
    }

    openReaders.erase (event.reader);

    // Late ends too: the printout frees the reader's line.
    if (view.onRead)
        view.onRead (event);
}

// x is the centre of the event's column in pixels. Rate is 0.6 at note 60 and doubles every 48
// notes, so note 72 gives about 0.714. Over maxSources, the first source, the oldest pushed, is
// dropped.
void ContentPlayback::playStarted (const Swashels::ReadEvent& event)
{
    auto& wave = view.wave;
    const double x = (event.column + 0.5) * view.field.cellW;

    // A new reader beside a released one silences the old one at once.
    for (auto& source : wave.sources)
        if (! source.held && std::abs (source.x - x) < 1.5 * wave.dx)
            source.level = 0.0;

    SwashelsUI::WaveField::Source source;
    source.id = event.reader;
    source.x = x;
    source.rate = 0.6 * std::pow (2.0, (event.readerNote - 60) / 48.0);
    source.vel = event.level;
    source.held = true;
    source.fresh = true;
    wave.sources.push_back (source);

    if ((int) wave.sources.size() > SwashelsUI::WaveField::maxSources)
        wave.sources.erase (wave.sources.begin());

    openReaders.insert (event.reader);
}

// Both times are sample counts taken from samplesProcessed.
void ContentPlayback::playChanged (const Swashels::ReadEvent& event, Timing timing)
{
    // Cell changes from before a text change were made to the old text's cells.
    if (event.time < textChangedAt)
        return;

    const bool inGrid = event.cell >= 0 && event.cell < view.field.cells;

    if (inGrid)
    {
        const auto cell = (size_t) event.cell;
        view.field.text->cellChar[cell] = event.character;
        // cellCode keeps only the low byte of the character.
        view.field.text->cellCode[cell] = (int) (event.character & 0xFF);

        // A late change still rewrites the cell but gives it no glow.
        if (timing == Timing::due)
        {
            view.glow[cell] = std::max (view.glow[cell], 0.35f);
            view.tau[cell] = 0.25f;
        }
    }

    // Marks the cached grid image stale even for a cell outside the grid.
    view.dirty = true;
}

// Each reader has one ring, keyed by its id and reset on every read. Glow maps level 0 to 0.75 and
// level 1 to 1.0, and decays with half the note's duration, at least 0.07 s.
void ContentPlayback::playRead (const Swashels::ReadEvent& event)
{
    auto& ring = view.rings[event.reader];
    ring.col = event.column;
    ring.target = event.distance;
    ring.amp = 1.0;
    ring.vel = event.level;

    if (event.cell >= 0 && event.cell < view.field.cells)
    {
        const auto cell = (size_t) event.cell;
        const auto lit = (float) (0.25 * event.level + 0.75);
        view.glow[cell] = std::max (view.glow[cell], lit);
        view.tau[cell] = (float) std::max (0.07, event.duration * 0.5);

        // robotDelay holds the cell's glow that much longer from now.
        if (event.robotDelay > 0.0)
            view.holdUntil[cell] = std::max (view.holdUntil[cell], view.clock + event.robotDelay);

        if (event.wordStart >= 0)
        {
            auto& sung = view.sung;

            // A new word lets the old word's cells fade at once and starts its cell and voice
            // lists empty.
            if (event.wordStart != sung.word)
            {
                for (const int c : sung.cells)
                    view.holdUntil[(size_t) c] = std::min (view.holdUntil[(size_t) c], view.clock);

                sung.word = event.wordStart;
                sung.cells.clear();
                sung.voices.clear();
            }

            if (std::find (sung.cells.begin(), sung.cells.end(), event.cell) == sung.cells.end())
                sung.cells.push_back (event.cell);

            if (std::find (sung.voices.begin(), sung.voices.end(), event.reader) == sung.voices.end())
                sung.voices.push_back (event.reader);

            // Every cell of the word is held and lit to at least 0.9 of this read's glow, so
            // earlier cells stay bright while the word grows.
            for (const int c : sung.cells)
            {
                view.holdUntil[(size_t) c] = sungHold;
                view.glow[(size_t) c] = std::max (view.glow[(size_t) c], 0.9f * lit);
            }
        }

        // Splash strength runs from 6 at level 0 to 10 at level 1.
        view.wave.splash (event.cell, (0.4 * event.level + 0.6) * 10.0);
        view.wave.active = true;
    }

    view.lastInput = view.clock;
    openReaders.insert (event.reader);

    if (view.onRead)
    {
        // The printout shows what the field shows, scrambled or not.
        auto shown = event;

        if (event.cell >= 0)
            shown.character = view.shownCell (event.cell);

        view.onRead (shown);
    }
}

// Works on a copy because playEnded erases from openReaders. The built end carries only ended and
// reader, and still goes to onRead.
void ContentPlayback::endOpenReaders()
{
    const auto readers = openReaders;

    for (const int reader : readers)
    {
        Swashels::ReadEvent end;
        end.ended = true;
        end.reader = reader;
        playEnded (end);
    }
}

// Advances the view clock, moves each ring's radius toward its target by k and fades its
// amplitude, dropping it below 0.01. At dt = 1/60, k is about 0.23 and amplitude halves in about
// 0.49 s. The wave runs in fixed steps through an accumulator, so the frame rate does not change
// its speed.
void ContentPlayback::animate (double dt)
{
    auto& wave = view.wave;
    // Output level times 2.2, capped at 1.
    const double lvl = std::min (1.0, 2.2 * (double) processor.outputLevel.load (std::memory_order_relaxed));
    view.clock += dt;

    const double k = std::min (1.0, 14.0 * dt);
    const double decay = std::exp (-dt / 0.7);

    for (auto it = view.rings.begin(); it != view.rings.end();)
    {
        auto& ring = it->second;
        ring.radius += (ring.target - ring.radius) * k;
        ring.amp *= decay;
        it = ring.amp < 0.01 ? view.rings.erase (it) : std::next (it);
    }

    const double lvlSqrt = lvl < 0.0 ? 0.0 : std::sqrt (std::min (1.0, lvl));
    wave.accumulator += dt;

    while (wave.accumulator >= SwashelsUI::WaveField::stepSeconds)
    {
        wave.accumulator -= SwashelsUI::WaveField::stepSeconds;
        stepWave (lvlSqrt);
    }

    // A released source goes once its level, scaled by the square root of the output level, falls
    // under 0.002, so silence removes every released source at once.
    auto& sources = wave.sources;
    sources.erase (std::remove_if (sources.begin(), sources.end(),
                                   [lvlSqrt] (const auto& s) { return ! s.held && s.level * lvlSqrt < 0.002; }),
                   sources.end());

    updateLevels (dt, lvl);
    view.repaint();
}

void ContentPlayback::stepWave (double lvlSqrt)
{
    auto& wave = view.wave;

    if (! wave.sources.empty())
    {
        const auto held = std::count_if (wave.sources.begin(), wave.sources.end(), [] (const auto& s) { return s.held; });
        // Pulses shrink with the number of held sources: four held give 4^-0.75, about 0.35, and
        // none counts as one.
        const double n = std::pow ((double) std::max<std::ptrdiff_t> (held, 1), -0.75);

        for (auto& s : wave.sources)
        {
            if (s.fresh)
            {
                s.fresh = false;
                wave.pulse (s.x, (0.5 * s.vel + 0.5) * 1.1 * n);
                wave.active = true;
            }

            // Per step a held source closes 1/14.4 of its gap to 1, and a released one decays by
            // exp(-1/480).
            if (s.held)
                s.level += (1.0 - s.level) / 14.4;
            else
                s.level *= std::exp (-1.0 / 480.0);

            // Each wrap of the phase emits a pulse; at rate 0.6 that is every 200 steps.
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

    // The wave is stepped only while it has sources or is active.
    if (! wave.sources.empty() || wave.active)
        wave.step();
}

// Sums for each cell a falling streak in its column, every ring, the wave height and the cell's
// glow, then maps the sum to a level from 0 to 15.
void ContentPlayback::updateLevels (double dt, double lvl)
{
    const auto& wave = view.wave;
    const bool quiet = ! wave.active && wave.sources.empty();
    const int cols = view.field.cols;
    const int rows = view.field.rows;
    const auto fdt = (float) dt;

    for (int cell = 0; cell < view.field.cells; ++cell)
    {
        const int row = cell / cols;
        const int col = cell % cols;
        double value = 0.0;

        const auto& streak = view.streaks[(size_t) col];
        const float d = std::fmod ((float) view.clock * streak.speed + streak.offset, 2.0f * streak.length + (float) rows)
                      - streak.length - (float) row;

        // The streak's head cycles through rows plus twice its length; a cell up to length rows
        // behind the head gets up to 0.09, less the further behind.
        if (d >= 0.0f && d < streak.length)
            value += (1.0f - d / streak.length) * 0.09f;

        for (const auto& [id, ring] : view.rings)
        {
            double s = (0.2 * ring.vel + 0.25) * ring.amp;
            const double dist = view.ringDistance (col, row, ring.col) - ring.radius;

            // A ring lights only cells from 95.15 inside to 38.06 outside its radius, with a
            // Gaussian of width 19.03 around it and an extra tail inside it.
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
            // The wave grid has two rows per cell row; their mean counts above 0.05 and is full at
            // 0.4. The bottom rows are weakened: with 16 rows, row 15 gets 0.2 and row 13 about
            // 0.87.
            const float h0 = wave.height[(size_t) wave.index (2 * row, col)];
            const float h1 = wave.height[(size_t) wave.index (2 * row + 1, col)];
            const double w = ((h0 + h1) / 2.0 - 0.05) / 0.35;

            if (w > 0.0)
                value += std::min (1.0, (rows - row - 0.4) / 3.0) * 0.58 * std::pow (std::min (1.0, w), 0.7);
        }

        auto& glow = view.glow[(size_t) cell];

        // Glow fades only once the clock has passed the cell's hold time.
        if (view.clock >= view.holdUntil[(size_t) cell])
            glow *= std::exp (-fdt / view.tau[(size_t) cell]);

        // nearbyint rounds half to even in the default rounding mode.
        const double lit = std::pow (std::min (1.0, value + glow), 0.8) * 15.0;
        // Value and glow together cap at 1, then a 0.8 power scaled to 15: a sum of 0.5 gives
        // 8.61, stored as 9.
        view.levels[(size_t) cell] = (uint8_t) std::min (15.0, std::nearbyint (lit));
    }
}

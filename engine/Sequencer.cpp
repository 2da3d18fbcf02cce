// The step sequencer inside each stretch: Mutate and its restore, the readers'
// walk through their orders on the step clock, and speak, which turns one read
// character into a letter note and a report.

#include "engine/Engine.h"

#include "engine/CharacterClass.h"
#include "engine/CharacterCode.h"
#include "engine/Random.h"
#include "engine/Scales.h"
#include "engine/VelocityCurve.h"
#include "engine/speech/SpokenLetters.h"

#include <algorithm>
#include <cmath>

namespace Swashels
{
namespace
{
// How far symbols sit below letters, in dB, by Voice setting.
const double symbolCut[11] = { 10.0, 8.0, 9.5, 10.0, 7.0, 6.5, 8.5, 0.0, 5.5, 5.0, 5.0 };

// Only the ten ASCII digits count. In speak the spokenLetters test comes first, so a digit that
// has a spelling takes the letter gain and never reaches this check.
bool isDigit (char32_t c)
{
    return c >= U'0' && c <= U'9';
}
} // namespace

// Typed readers look in the text's own orders and all others in the field's. A column outside the
// list yields an empty Order, which readSteps treats as n = 0 (no sound, then an immediate wrap or
// end) instead of indexing out of range.
const Order& Engine::orderOf (const Reader& reader) const
{
    // A function-local static, so the reference handed back stays valid after the call returns.
    static const Order none;
    const auto& orders = reader.asTyped ? field.text->orders : field.orders;
    if (reader.column < 0 || reader.column >= (int) orders.size())
        return none;
    return orders[(size_t) reader.column];
}

Engine::StepSound Engine::stepSound (const Reader& reader, int cell) const
{
    const auto& s = settings;
    const auto& text = *field.text;
    StepSound sound;

    // The stored cell code is flipped and rotated by the settings, then XORed with a per-cell
    // mask, so the same character can sound differently in different cells. The result drives
    // kind, pitch, length and the report.
    int code = flipAndShift (text.cellCode[(size_t) cell], s.xorMask, s.rotate);
    code ^= scrambleMask (cell, s.wheelScramble);
    sound.code = code;

    const int kind = kindOf (code, s.voice);
    sound.kind = kind;

    // Bits 3 and 4 choose the octave: 1 lifts by 12 when range is above 0, 3 drops by 12 only at
    // range 2, and 0 or 2 leave it. Code 26 gives (26 >> 3) & 3 = 3, so -12 at range 2 and 0
    // otherwise; its low three bits, 2, pick the scale degree.
    const int octaveBits = (code >> 3) & 3;
    int octave = 0;
    if (octaveBits == 1 && s.range > 0)
        octave = 12;
    else if (octaveBits == 3 && s.range == 2)
        octave = -12;
    int semis = octave + scaleSteps[s.scale][code & 7];
    // Key lock snaps the absolute note, then subtracts reader.note again, so semis stays an offset
    // from the reader's note as on the unlocked path.
    if (s.keyLock)
        semis = snapToKey (reader.note + semis, s.keyRoot, s.keyMode) - reader.note;
    // Equal temperament with note 69 at 440 Hz: reader.note 57 plus semis 12 gives exactly 440 Hz,
    // and each semitone multiplies by 2^(1/12).
    double f = 440.0 * std::pow (2.0, (reader.note + semis - 69) / 12.0);

    const bool bit4 = (code & 0x10) != 0;
    // Kinds 8 and up are capped at 5 seconds, and bit 4 stretches them by 1.3; lower kinds are
    // uncapped, and bit 4 stretches them by 1.6. With decay 2, a base of 3 s and bit 4 set, a high
    // kind gives 7.8 s, cut to 5.
    if (kind >= 8)
        sound.duration = std::min (s.decay * baseDur[kind] * (bit4 ? 1.3 : 1.0), 5.0);
    else
        sound.duration = s.decay * baseDur[kind] * (bit4 ? 1.6 : 1.0);

    // Kinds 8 and 13 move up an octave and 16 and 17 down one; semis moves with f so the note
    // reported in speak matches what sounds.
    if (kind == 8 || kind == 13)
    {
        f *= 2.0;
        semis += 12;
    }
    else if (kind == 16 || kind == 17)
    {
        f *= 0.5;
        semis -= 12;
    }
    sound.semis = semis;
    sound.frequency = f;

    // At least one column, so the modulo and division below never see zero.
    const int cols = std::max (1, field.cols);
    // The cell's column centre maps onto -1..1 before width scales it. With 4 columns, cell 6 sits
    // in column 2, giving (2.5 / 4 × 2 - 1) = 0.25 × width. Kinds 16 and 17 keep only 15% of that
    // spread.
    double pan = ((cell % cols + 0.5) / cols * 2.0 - 1.0) * s.width;
    if (kind == 16 || kind == 17)
        pan *= 0.15;
    sound.pan = pan;
    return sound;
}

// A non-looping reader that has taken at least one step and is back at its start position is
// finished. In endless length this test never fires; readSteps instead ends such readers after 8
// steps.
bool Engine::endsBeforeStep (const Reader& reader) const
{
    return ! reader.looping && reader.pos == reader.startPos && reader.steps > 0
        && settings.length != endlessLength;
}

void Engine::mutateCells (const Stretch& stretch)
{
    // Cells change at random only while drift is above zero; the negated form also returns for
    // NaN.
    const double drift = settings.drift;
    if (! (drift > 0.0))
        return;

    auto& text = *field.text;
    const int cells = std::min ((int) text.cellChar.size(), (int) text.cellCode.size());
    const int glyphCount = (int) text.glyphs.size();
    const double dur = stretch.frames / sampleRate;
    // The per-second rate is a power curve of drift, kept between calls so pow runs only when
    // drift changes. Drift 0.5 gives 400 × 0.0625 + 40 × 0.25 = 35 changes per second.
    if (drift != mutateDrift)
    {
        mutateDrift = drift;
        mutatePerSecond = 400.0 * std::pow (drift, 4.0) + 40.0 * drift * drift;
    }
    // The rate is scaled by the stretch's length in seconds and by the field size relative to 2000
    // cells. At 35 per second, 2000 cells and a 0.01 s stretch give x = 0.35: zero changes, plus
    // one more with probability 0.35.
    const double x = mutatePerSecond * dur * field.cells / 2000.0;
    int count = (int) std::floor (x);
    // Always drawn, so the sequence of draws does not depend on the amount.
    if (x - count > randomDraw (mutateRandom))
        ++count;

    for (int i = 0; i < count; ++i)
    {
        // Both draws are taken even when the loop then skips, so every counted change moves the
        // stream on by two.
        const double u1 = randomDraw (mutateRandom);
        const double u2 = randomDraw (mutateRandom);
        if (cells <= 0 || glyphCount <= 0)
            continue;
        // The min keeps the index inside the arrays should the scaled draw reach the count itself.
        const int cell = std::min ((int) (u1 * cells), cells - 1);
        const char32_t glyph = text.glyphs[(size_t) std::min ((int) (u2 * glyphCount), glyphCount - 1)];
        text.cellChar[(size_t) cell] = glyph;
        // The code is the glyph's low eight bits; stepSound transforms it further when the cell is
        // read.
        text.cellCode[(size_t) cell] = (int) (glyph & 0xFF);

        // Cells changed while the wheel is up are stacked for restoreCells, which brings them back
        // last first. Past maxWheelMutated, further changes are not stacked and come back only
        // through the gradual restore once drift is zero.
        if (settings.wheelMutate > 0.0 && (int) wheelMutated.size() < maxWheelMutated)
            wheelMutated.push_back (cell);

        // Each change is reported with its cell and its new glyph.
        reportChanged (cell, glyph);
    }
}

// The field repeats the text, so a cell's original is the text character at cell modulo the text
// length. Returns true only when something was actually put back, which is what restoreCells
// counts against its budgets.
bool Engine::restoreCell (int cell)
{
    auto& text = *field.text;
    const int length = (int) text.chars.size();
    if (length == 0 || cell < 0 || cell >= (int) text.cellChar.size() || cell >= (int) text.cellCode.size())
        return false;
    const char32_t original = text.chars[(size_t) (cell % length)];
    if (text.cellChar[(size_t) cell] == original)
        return false;
    text.cellChar[(size_t) cell] = original;
    text.cellCode[(size_t) cell] = (int) (original & 0xFF);

    reportChanged (cell, original);
    return true;
}

void Engine::restoreCells (const Stretch& stretch)
{
    const double wheel = settings.wheelMutate;
    const int frames = stretch.frames;

    // Cells the wheel changed come back as it goes down, last changed first.
    if (! wheelMutated.empty() && (wheel <= 0.001 || wheel < lastWheelMutate - 1e-6))
    {
        // There are two budgets. With the wheel at rest, the stack drains at 8 × count per second
        // plus 64 per call (count 100, 512 frames at 48 kHz: trunc(8.53) + 64 = 72). While the
        // wheel moves down, the share restored matches the drop: going from 0.8 to 0.6 with 100
        // cells returns ceil(0.2 × 100 / 0.8) = 25.
        const double count = (double) wheelMutated.size();
        double budget = wheel <= 0.001
                          ? std::trunc (count * 8.0 * frames / sampleRate) + 64.0
                          : std::ceil ((lastWheelMutate - wheel) * count / std::max (lastWheelMutate, 1e-6));
        while (budget >= 1.0 && ! wheelMutated.empty())
        {
            const int cell = wheelMutated.back();
            wheelMutated.pop_back();
            budget -= 1.0;
            restoreCell (cell);
        }
    }
    // Stored every call, so the next call measures only the movement since this one.
    lastWheelMutate = wheel;

    // While drift runs, nothing is restored gradually. The flag records that cells may differ, so
    // the sweep starts once drift reaches zero.
    if (settings.drift > 0.0)
    {
        textDirty = true;
        return;
    }
    if (! textDirty)
        return;

    // Gradual restore: about an eighth of a second for the whole field.
    const int cells = (int) field.text->cellChar.size();
    // Without text or cells there is nothing to compare, so the flag is dropped.
    if (field.text->chars.empty() || cells == 0)
    {
        textDirty = false;
        return;
    }
    // Eight fields' worth of cells per second, and at least 64 per call: 2000 cells with 512
    // frames at 48 kHz give trunc(170.7) + 1 = 171.
    int budget = std::max ((int) std::trunc (8.0 * cells * frames / sampleRate) + 1, 64);
    // The cursor persists between calls, so each sweep resumes where the last one stopped; it
    // restarts at 0 when the cell count has shrunk below it.
    if (healCursor < 0 || healCursor >= cells)
        healCursor = 0;
    int looked = 0;
    // At most one lap per call. Only cells actually restored use budget, so cells already original
    // cost just a comparison.
    while (looked < cells && budget > 0)
    {
        const int cell = healCursor;
        healCursor = (healCursor + 1) % cells;
        ++looked;
        if (restoreCell (cell))
            --budget;
    }
    // The flag drops only after a whole lap that left budget unused. A lap cut short, or one whose
    // last restore spent the final unit, leaves it set for another pass.
    if (looked == cells && budget > 0)
        textDirty = false;
}

void Engine::readSteps (const Stretch& stretch)
{
    const auto& s = settings;
    const double now = stretch.now;
    const double step = stretch.step;
    // The next grid point at or after now minus 2 ms. With a 0.125 s step, now 1.003 gives 1.125,
    // while now 1.001 gives 1.0, a point just behind now.
    const double gridNow = std::ceil ((now - 0.002) / step - 1e-9) * step;
    // Time since the grid point before gridNow: 0.003 s in the 1.003 example.
    const double sincePrev = now - (gridNow - step);
    // How late a first press may come and still sound at once: a quarter step, but never more than
    // 30 ms.
    const double late = std::min (0.25 * step, 0.03);
    const bool locked = s.timing == 1;
    const bool endless = s.length == endlessLength;

    for (auto& reader : readers)
    {
        // Finished readers and those marked sung take no steps here.
        if (reader.done || reader.sung)
            continue;

        // unsetTime marks a reader not yet placed on the clock. In free timing it starts now. In
        // locked timing it starts now when playAtOnce is set or the press came within `late` after
        // a grid point, and on gridNow otherwise. In the 1.003 example, sincePrev 0.003 ≤ 0.03, so
        // it plays at once and is marked off the grid.
        if (reader.nextStep <= unsetTime)
        {
            if (! locked)
            {
                reader.nextStep = now;
                reader.offGrid = false;
            }
            else if (s.playAtOnce)
            {
                reader.nextStep = now;
                reader.offGrid = true;
            }
            else if (gridNow - now > 1e-9 && sincePrev >= 0.0 && sincePrev <= late)
            {
                // Pressed just after a grid point: play at once rather than wait a step.
                reader.nextStep = now;
                reader.offGrid = true;
            }
            else
            {
                // gridNow may lie slightly before now (the 1.001 case); that step then plays at
                // offset 0.
                reader.nextStep = gridNow;
                reader.offGrid = false;
            }
        }

        // Caps the steps one reader may take within this stretch at maxStepsPerStretch.
        int taken = 0;
        while (! reader.done)
        {
            // Steps due at or after the stretch end wait for a later call with nextStep unchanged.
            if (reader.nextStep >= stretch.end)
                break;
            // Rounded to the nearest sample from the stretch start. A due time just before now
            // gives a negative offset, clamped to 0 below.
            const double sampleOffset = std::floor ((reader.nextStep - now) * sampleRate + 0.5);
            if (sampleOffset >= stretch.frames || taken >= maxStepsPerStretch)
                break;
            // Checked before sounding, so a reader that has come back to its start ends without
            // playing that cell again.
            if (endsBeforeStep (reader))
            {
                reader.done = true;
                break;
            }
            const int offset = (int) std::max (0.0, sampleOffset);

            const Order& order = orderOf (reader);
            const int n = (int) order.cells.size();
            // The order may have shrunk since the last step, so a position outside it restarts at
            // 0.
            if (reader.pos < 0 || reader.pos >= n)
                reader.pos = 0;
            // An empty order still counts the step but makes no sound, and speak is not called.
            if (n > 0)
                speak (reader, offset);

            // Absolute sample time of the step: the clock plus its offset within the stretch.
            reader.lastStepAt = clock + offset;
            reader.steps += 1;
            ++taken;
            // A grouped reader publishes the position after this one. It claims the group voice
            // only while voiceOwner still names it for its slot.
            if (reader.grouped)
            {
                readOnPos = reader.pos + 1;
                const int v = reader.voiceSlot;
                if (v >= 0 && v < robotVoiceCount && voiceOwner[(size_t) v] == reader.id)
                {
                    groupVoice = v;
                    groupReader = reader.id;
                    groupNote = reader.note;
                }
            }
            // done is set before the position moves on below; the while loop stops at its next
            // test.
            if (reader.endAfterStep)
                reader.done = true;

            double factor = 1.0;
            if (n <= 0)
            {
                // An empty order wraps at once.
                if (reader.looping && ! endless)
                    reader.pos = reader.startPos;
                else if (! reader.looping)
                    reader.done = true;
            }
            else
            {
                // fromStart counts how far the next position lies after startPos, going round the
                // order. With n 8, startPos 5 and next 1: ((1 - 5) % 8 + 8) % 8 = 4.
                const int next = reader.pos + 1 >= n ? 0 : reader.pos + 1;
                const int fromStart = (((next - reader.startPos) % n) + n) % n;
                if (endless)
                {
                    // In endless length a non-looping reader stops after 8 steps. A looping one
                    // walks on forever, and returning to startPos uses spacing factor 1 rather
                    // than the stored spacing.
                    if (! reader.looping && reader.steps >= 8)
                        reader.done = true;
                    else
                    {
                        reader.pos = next;
                        factor = next == reader.startPos ? 1.0 : order.spacing[(size_t) next];
                    }
                }
                else
                {
                    // The loop covers at most the length setting's count of cells. With n 8, loop
                    // 4 and startPos 5, the reader plays 5, 6, 7, 0; next 1 then has fromStart 4,
                    // equal to loop, so it wraps to 5 or ends. fromStart 0 means the whole order
                    // came round.
                    const int loop = std::min (n, lengths[s.length]);
                    if (fromStart > 0 && fromStart < loop)
                    {
                        reader.pos = next;
                        factor = order.spacing[(size_t) next];
                    }
                    else if (reader.looping)
                    {
                        reader.pos = reader.startPos;
                        factor = 1.0;
                    }
                    else
                    {
                        reader.done = true;
                    }
                }
            }

            // spread blends the cell's spacing with a plain step: spread 0 gives x = 1, spread 1
            // gives the spacing factor itself, and 0.5 gives halfway.
            const double x = factor * s.spread + (1.0 - s.spread);
            if (! locked)
            {
                // Free timing keeps the interval between 4 ms and four steps.
                reader.nextStep += std::max (0.004, std::min (x * step, 4.0 * step));
            }
            else
            {
                // Locked timing rounds to whole steps from 1 to 4. Above spread 0.25 a random
                // multiplier may replace this, with chance a^1.5 (spread 0.625 gives a = 0.5,
                // about 0.35). The thresholds then give 0.5 step 25%, 2 steps 30%, 3 steps 15%, 4
                // steps 8% and 1 step 22% of the time.
                double m = std::clamp (std::floor (x + 0.5), 1.0, 4.0);
                const double a = std::clamp ((s.spread - 0.25) / 0.75, 0.0, 1.0);
                // Always drawn, so the sequence of draws does not depend on the amount.
                if (std::pow (a, 1.5) > randomDraw (scatterRandom))
                {
                    const double u = randomDraw (scatterRandom);
                    m = u < 0.25 ? 0.5 : u < 0.55 ? 2.0 : u < 0.7 ? 3.0 : u < 0.78 ? 4.0 : 1.0;
                }
                reader.nextStep += m * step;
                // Played at 1.003 with a 0.125 s step, the reader is due at 1.128. ceil((1.128 -
                // 0.0625 - 0.002) / 0.125) = 9 puts it on 1.125.
                if (reader.offGrid)
                {
                    // A step played between grid points lands back on the grid.
                    reader.nextStep = std::ceil ((reader.nextStep - 0.5 * step - 0.002) / step - 1e-9) * step;
                    reader.offGrid = false;
                }
            }
        }
    }
}

void Engine::speak (Reader& reader, int offset)
{
    const auto& s = settings;
    const auto& text = *field.text;
    const Order& order = orderOf (reader);
    // readSteps brought reader.pos inside the order and calls this only for a non-empty one.
    const int cell = order.cells[(size_t) reader.pos];
    const char32_t character = text.cellChar[(size_t) cell];
    const int lookahead = lookaheadSamples();

    ReadEvent event;
    // The report time adds lookaheadSamples() to the step's absolute sample time.
    event.time = clock + offset + lookahead;
    event.column = reader.column;
    event.note = reader.note;
    event.reader = reader.id;
    event.readerNote = reader.note;
    event.distance = order.dist[(size_t) reader.pos];
    event.level = reader.level;

    // With Stop on Key Up the sound waits a moment, so a release that catches
    // the step can still take it back.
    const int hold = (s.timing == 1 && s.stopOnRelease && reader.steps > 0 && ! (reader.grouped && s.readOn))
                       ? (int) std::llround (0.005 * sampleRate)
                       : 0;

    // hold is 5 ms (240 samples at 48 kHz) only in locked timing with stopOnRelease, after the
    // reader's first step, and not for a grouped reader while readOn is set. It delays both the
    // note start and the report.
    bool makeReport = true;
    int word = -1;

    // A space sounds nothing; its report carries only the reader fields set above.
    if (character != U' ')
    {
        const StepSound sound = stepSound (reader, cell);
        bool playNote = true;
        int noteOffset = offset;

        // robotTakes' result decides. 1: the robot voiced the step, so no note, and the report
        // moves to robotOnset when that is known. 2: no note and no report. Anything else plays
        // the note, which in natural mode waits for the robot.
        if (robotSpeaks())
        {
            // A unit started ahead for this position is already on its way.
            const bool startedAhead = reader.aheadPos >= 0 && reader.aheadPos == reader.pos;
            // startedAhead has already read aheadPos, so an ahead start counts for this step only.
            reader.aheadPos = -1;
            const int taken = robotTakes (reader, cell, character, sound.code, sound.frequency, sound.pan, offset,
                                          word, startedAhead);
            if (taken == 1)
            {
                playNote = false;
                if (reader.robotOnset >= 0)
                    event.time = reader.robotOnset;
            }
            else if (taken == 2)
            {
                playNote = false;
                makeReport = false;
            }
            else if (s.robotNatural && reader.robotEnd > clock + offset)
            {
                // The letter waits for the robot to finish speaking.
                noteOffset = (int) std::min<int64_t> (reader.robotEnd - clock, int64_t (1) << 30);
                // noteOffset is robotEnd measured from the stretch start, limited to 2^30 so it
                // fits an int; the report time follows it.
                event.time = clock + noteOffset + lookahead;
            }
            // Only a letter the robot took keeps its word index, so only those can report a whole
            // word below.
            if (taken != 1)
                word = -1;
        }
        else
        {
            reader.aheadPos = -1;
        }

        // The mix gain is chosen by class: characters spokenLetters spells take the letter mix,
        // digits the number mix, and the rest the symbol mix. Kind 1 is then lowered. Symbols lose
        // symbolCut[voice] dB (10 dB at voice 0, × 0.316). Kind 2 at voice 0 is scaled by 0.562,
        // about -5 dB.
        const bool spelled = ! speech::spokenLetters (character).empty();
        const bool digit = isDigit (character);
        double g = spelled ? s.mixLetters : digit ? s.mixNumbers : s.mixSymbols;
        if (sound.kind == 1)
            g *= s.voice == 0 ? 0.7 : 0.4;
        if (! spelled && ! digit)
            g *= std::pow (10.0, -symbolCut[s.voice] / 20.0);
        if (s.voice == 0 && sound.kind == 2)
            g *= 0.562;

        // A gain of zero or less skips the note but still updates the pad codes and the report.
        if (playNote && g > 0.0)
        {
            Voices::NoteStart note;
            note.kind = sound.kind;
            note.code = sound.code;
            // Frequency stays below 0.45 of the rate. Length is rounded to samples with a floor of
            // 48: 0.5 s at 48 kHz gives 24000.
            note.frequency = std::min (sound.frequency, 0.45 * sampleRate);
            note.length = std::max (48, (int) std::floor (sound.duration * sampleRate + 0.5));
            // Amplitude is the mix gain × 0.32 × the velocity curve at the reader's level × the
            // kind's gain. Kinds 8 and 13 are lowered further above 523.3 Hz; at twice that pitch
            // the factors are 2^-0.38206 ≈ 0.77 and 2^-0.28239 ≈ 0.82.
            double amplitude = g * 0.32 * velocityGain (reader.level) * kindGain[sound.kind];
            if (sound.kind == 8)
                amplitude *= std::pow (std::max (sound.frequency / 523.3, 1.0), -0.38206);
            else if (sound.kind == 13)
                amplitude *= std::pow (std::max (sound.frequency / 523.3, 1.0), -0.28239);
            note.amplitude = amplitude;
            note.pan = sound.pan;
            // The note starts hold samples after the step, or after the robot in natural mode.
            note.startOffset = noteOffset + hold;
            // serial ties the note to its reader, so Voices::startNote can cut that reader's
            // previous sustained note.
            note.serial = reader.serial;
            // Bit 5 of the code lowers codeFactor to 0.55, which the kinds use in their brightness
            // and level terms.
            note.codeFactor = (sound.code & 0x20) != 0 ? 0.55 : 1.0;
            note.level = reader.level;
            note.decay = s.decay;
            voices.startNote (note);
        }

        // lastCodes is a sliding window. It fills from the front; once full it shifts left by one
        // place and puts the newest code last. The pad with the reader's id turns these codes into
        // its wave table.
        if (reader.codeCount < (int) reader.lastCodes.size())
            reader.lastCodes[(size_t) reader.codeCount++] = sound.code;
        else
        {
            std::copy (reader.lastCodes.begin() + 1, reader.lastCodes.end(), reader.lastCodes.begin());
            reader.lastCodes.back() = sound.code;
        }
        voices.setPadCodes (reader.id, reader.lastCodes.data(), reader.codeCount);

        event.cell = cell;
        event.character = character;
        event.code = sound.code;
        event.kind = sound.kind;
        event.note = reader.note + sound.semis;
        event.duration = sound.duration;
    }

    // Without a listener, or when the robot took the step silently, nothing is reported.
    if (listener == nullptr || ! makeReport)
        return;

    // A word the robot spoke lights up all at once only when robotSays is 0.
    const bool spokeWord = word >= 0 && s.robotSays == 0;

    if (hold > 0 && ! spokeWord)
    {
        // Any earlier pending report of this reader goes out first, so each reader holds at most
        // one.
        deliverPending (reader);
        reader.pending = event;
        // Delivered only once no release or chord change can take the step back.
        const int64_t takeBackReach = (int64_t) (0.025 * sampleRate);
        // The due time is the largest of hold, 8 ms and 25 ms, so in practice 25 ms: 1200 samples
        // at 48 kHz after the step's offset.
        reader.pendingDue = clock + offset
                          + std::max ({ (int64_t) hold, (int64_t) std::llround (0.008 * sampleRate), takeBackReach });
        return;
    }

    if (spokeWord)
    {
        // robotDelay is the time in seconds from the report until the robot's speech ends, never
        // negative.
        if (reader.robotEnd >= 0)
            event.robotDelay = std::max (0.0, (double) (reader.robotEnd + lookahead - event.time) / sampleRate);
        report (event);

        // The rest of the word lights up with its first letter.
        const int length = (int) text.chars.size();
        if (length == 0)
            return;
        // first is this cell's text index, since the field repeats the text; rest counts the
        // following text characters in the same word.
        const int first = cell % length;
        int rest = 0;
        while (first + rest + 1 < length && first + rest + 1 < (int) text.wordOf.size()
               && text.wordOf[(size_t) (first + rest + 1)] == word)
            ++rest;
        const int cols = std::max (1, field.cols);
        // When the word fits on this row, its letters sit in the next cells. Otherwise each letter
        // is looked up in the typed order of the reader's column at its text index, and -1 marks
        // one not found. With 10 columns, cell 37 with rest 2 fits (7 + 2 < 10), but rest 3 does
        // not.
        const bool fitsOnRow = cell % cols + rest < cols;
        const Order* typed = reader.column >= 0 && reader.column < (int) text.orders.size()
                               ? &text.orders[(size_t) reader.column]
                               : nullptr;
        for (int k = 1; k <= rest; ++k)
        {
            const int index = first + k;
            ReadEvent more = event;
            more.character = text.chars[(size_t) index];
            // These follow-on reports carry the character's raw low byte, without the flip, rotate
            // and scramble applied to the first letter's code.
            more.code = (int) (more.character & 0xFF);
            if (fitsOnRow)
                more.cell = cell + k;
            else
                more.cell = typed != nullptr && index < (int) typed->cells.size() ? typed->cells[(size_t) index] : -1;
            report (more);
        }
        return;
    }

    report (event);
}
} // namespace Swashels

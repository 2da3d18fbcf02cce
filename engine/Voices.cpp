// Letter notes of the 18 sound kinds, the two pad sounds, the lookahead lines
// and the robot mix.

#include "engine/Voices.h"
#include "engine/FastMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Swashels
{
using namespace fastmath;

namespace
{
// Kinds 8, 12, 13, 14, 16 and 17 are cut by a later note from the same reader in startNote; the
// digital kinds, 9 to 11 and 15 are not.
bool isChoking (int kind)
{
    return kind == 8 || kind == 12 || kind == 13 || kind == 14 || kind == 16 || kind == 17;
}

// lo is applied first, so were lo above hi, the result would be hi.
double clampValue (double x, double lo, double hi) { return std::min (std::max (x, lo), hi); }

// An empty bank: every slot silent, so the bank can be summed four at a time.
void clearPartials (Voices::Block& b)
{
    // A silent slot: cos 1 and sin 0 rotate by nothing, zero amplitudes add nothing, and decays of
    // 1 keep them at zero. This lets the sums run over whole groups of four or over all twelve
    // slots.
    b.partials = 0;
    for (int i = 0; i < Voices::Block::maxPartials; ++i)
    {
        b.re[i] = b.im[i] = b.sin[i] = 0.0;
        b.cos[i] = 1.0;
        b.fastAmp[i] = b.slowAmp[i] = 0.0;
        b.fastDecay[i] = b.slowDecay[i] = 1.0;
    }
}

// Pieces shared by every kind.
struct Common
{
    using Rates = Voices::RateConstants;
    double sr;
    // A reference, so noise draws advance the generator chosen in renderEvent.
    uint32_t& rng;
    int length;

    // Each kind object is built afresh from the Event on every renderEvent call, and store copies
    // its changing state back.
    Common (const Voices::Event& e, const Rates& rates, uint32_t& random)
        : sr (rates.sampleRate), rng (random), length (e.length) {}

    // Called once before the next `samples` calls of next().
    void begin (int) {}
};

// Kinds 0..7: (1 - pos / length)^3 with a 1.5 ms attack.
struct DigitalEnvelope : Common
{
    double invLength;
    int attack;
    double invAttack;

    DigitalEnvelope (const Voices::Event& e, const Rates& rates, uint32_t& random)
        : Common (e, rates, random),
          invLength (e.invLength),
          attack (rates.digitalAttack),
          invAttack (rates.invDigitalAttack) {}

    // (1 - pos / length)^3: at pos 500 of 1000 that is 0.125. During the first `attack` samples
    // (72 at 48 kHz) it is also scaled by pos / attack.
    double at (int pos) const
    {
        const double x = 1.0 - pos * invLength;
        double e = x * x * x;
        if (pos < attack)
            e *= pos * invAttack;
        return e;
    }
};

// Kinds 8..17: a linear fade over the last 30 ms of the length.
struct Faded : Common
{
    int fadeLength;
    double invFade;

    Faded (const Voices::Event& e, const Rates& rates, uint32_t& random)
        : Common (e, rates, random),
          fadeLength (rates.fadeLength),
          invFade (rates.invFade) {}

    // Linear to zero over the last fadeLength samples. At 48 kHz that is 1440 samples, so 720
    // samples from the end the factor is 0.5.
    double fade (int pos) const
    {
        const int remaining = length - pos;
        return remaining < fadeLength ? remaining * invFade : 1.0;
    }
};

// Steps a phase by d and passes the sum through wrapPhase.
double advance (double p, double d)
{
    return wrapPhase (p + d);
}

//==============================================================================
struct Warble : DigitalEnvelope
{
    static constexpr bool hasSub = false;
    double p, inc, switchRate;

    Warble (Voices::Event& e, const Rates& rates, uint32_t& r)
        : DigitalEnvelope (e, rates, r), p (e.phase[0]), inc (e.increment), switchRate (rates.warbleSwitch) {}

    // A ±0.4 square wave whose step alternates between inc and 1.5 inc. floor(switchRate × pos)
    // rises 22 times a second, so at 48 kHz each speed lasts about 2182 samples.
    double next (int pos, double&)
    {
        const double v = p < 0.5 ? 0.4 : -0.4;
        const bool up = ((int64_t) std::floor (switchRate * pos) & 1) != 0;
        p = advance (p, up ? 1.5 * inc : inc);
        return at (pos) * v;
    }
    void store (Voices::Event& e) { e.phase[0] = p; }
};

struct Tick : DigitalEnvelope
{
    static constexpr bool hasSub = false;
    double x, y, r, scale;

    Tick (Voices::Event& e, const Rates& rates, uint32_t& rnd)
        : DigitalEnvelope (e, rates, rnd), x (e.simple[0]), y (e.simple[1]), r (e.resonance), scale (e.resonanceScale) {}

    // Noise drives a two-state resonator: x integrates y, and y is pulled back by x and damped by
    // 0.08 y. r from setUpKind sets the resonant frequency.
    double next (int pos, double&)
    {
        const double n = noise (rng);
        x += y * r;
        y += (-0.08 * y + n - x) * r;
        return at (pos) * scale * y;
    }
    void store (Voices::Event& e) { e.simple[0] = x; e.simple[1] = y; }
};

struct Blip : DigitalEnvelope
{
    static constexpr bool hasSub = false;
    double p, inc;

    Blip (Voices::Event& e, const Rates& rates, uint32_t& r)
        : DigitalEnvelope (e, rates, r), p (e.phase[0]), inc (e.increment) {}

    // A pulse high for a quarter of each cycle: 0.25 × 0.6 equals 0.75 × 0.2, so its mean is zero.
    double next (int pos, double&)
    {
        const double v = p < 0.25 ? 0.6 : -0.2;
        p = advance (p, inc);
        return at (pos) * v;
    }
    void store (Voices::Event& e) { e.phase[0] = p; }
};

struct Beep : DigitalEnvelope
{
    static constexpr bool hasSub = false;
    double p, inc, sweep;

    Beep (Voices::Event& e, const Rates& rates, uint32_t& r)
        : DigitalEnvelope (e, rates, r), p (e.phase[0]), inc (e.increment), sweep (rates.beepSweep) {}

    // A triangle wave whose rate starts at 2^0.42 ≈ 1.34 times the note and settles to it; the
    // excess decays with a 6 ms time constant through beepSweep.
    double next (int pos, double&)
    {
        const double v = 0.7 * (4.0 * std::abs (p - 0.5) - 1.0);
        p = advance (p, inc * std::exp2 (0.42 * std::exp (pos * sweep)));
        return at (pos) * v;
    }
    void store (Voices::Event& e) { e.phase[0] = p; }
};

struct Chirp : DigitalEnvelope
{
    static constexpr bool hasSub = false;
    double carrier, modulator, inc, sweep;

    Chirp (Voices::Event& e, const Rates& rates, uint32_t& r)
        : DigitalEnvelope (e, rates, r), carrier (e.phase[0]), modulator (e.phase[1]),
          inc (e.increment), sweep (rates.chirpSweep) {}

    // FM: the modulator runs at 3.01 times the carrier, and the index starts at 4, decaying with a
    // 35 ms time constant.
    double next (int pos, double&)
    {
        const double index = 4.0 * std::exp (pos * sweep);
        const double v = 0.5 * sinTurns (carrier + index * sinPhase (modulator) / twoPi);
        carrier = advance (carrier, inc);
        modulator = advance (modulator, 3.01 * inc);
        return at (pos) * v;
    }
    void store (Voices::Event& e) { e.phase[0] = carrier; e.phase[1] = modulator; }
};

struct Fall : DigitalEnvelope
{
    static constexpr bool hasSub = false;
    double p, f, invLen;

    Fall (Voices::Event& e, const Rates& rates, uint32_t& r)
        : DigitalEnvelope (e, rates, r), p (e.phase[0]), f (e.frequency), invLen (e.invLength) {}

    // The sine glides from 4 f at pos 0 down to f at the end, capped at 0.45 of the rate. Rise
    // below goes from 0.5 f up to 2 f.
    double next (int pos, double&)
    {
        const double v = 0.6 * sinPhase (p);
        const double hz = std::min (0.45 * sr, f * std::exp2 (2.0 * (1.0 - pos * invLen)));
        p = advance (p, hz / sr);
        return at (pos) * v;
    }
    void store (Voices::Event& e) { e.phase[0] = p; }
};

struct Static : DigitalEnvelope
{
    static constexpr bool hasSub = false;
    double hold, held, inc;

    Static (Voices::Event& e, const Rates& rates, uint32_t& r)
        : DigitalEnvelope (e, rates, r), hold (e.simple[0]), held (e.simple[1]), inc (2.0 * e.increment) {}

    // hold gains twice the note's increment per sample, so a new held value is drawn 2 f times a
    // second; the while loop covers steps of 1 or more.
    double next (int pos, double&)
    {
        hold += inc;
        while (hold >= 1.0)
        {
            hold -= 1.0;
            held = std::floor (noise (rng) + 0.5) * 0.45;
        }
        return at (pos) * held;
    }
    void store (Voices::Event& e) { e.simple[0] = hold; e.simple[1] = held; }
};

struct Rise : DigitalEnvelope
{
    static constexpr bool hasSub = false;
    double p, f, invLen;

    Rise (Voices::Event& e, const Rates& rates, uint32_t& r)
        : DigitalEnvelope (e, rates, r), p (e.phase[0]), f (e.frequency), invLen (e.invLength) {}

    double next (int pos, double&)
    {
        const double v = 0.6 * sinPhase (p);
        const double hz = std::min (0.45 * sr, 0.5 * f * std::exp2 (2.0 * pos * invLen));
        p = advance (p, hz / sr);
        return at (pos) * v;
    }
    void store (Voices::Event& e) { e.phase[0] = p; }
};

//==============================================================================
struct Glass : Faded
{
    static constexpr bool hasSub = false;
    Voices::Event& ev;
    double re[4], im[4], amp[4];
    double beatRe, beatIm, n, strike;

    Glass (Voices::Event& e, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), ev (e), beatRe (e.beatRe), beatIm (e.beatIm), n (e.noise), strike (e.envelope)
    {
        for (int k = 0; k < 4; ++k)
        {
            re[k] = e.partialRe[k];
            im[k] = e.partialIm[k];
            amp[k] = e.partialAmp[k];
        }
    }

    // Four rotating partials, each with its own decay, plus a beating partial at f + 0.6 Hz scaled
    // by the first partial's amplitude and low-passed noise under a squared 12 ms strike. A
    // 96-sample ramp opens the sum.
    double next (int pos, double&)
    {
        n += (noise (rng) - n) * ev.noiseCoef;
        double v = 0.18 * amp[0] * beatIm + 0.25 * strike * strike * n;
        for (int k = 0; k < 4; ++k)
        {
            v += ev.partialLevel[k] * amp[k] * im[k];
            const double r = re[k] * ev.partialCos[k] - im[k] * ev.partialSin[k];
            im[k] = re[k] * ev.partialSin[k] + im[k] * ev.partialCos[k];
            re[k] = r;
            amp[k] *= ev.partialDecay[k];
        }
        const double r = beatRe * ev.beatCos - beatIm * ev.beatSin;
        beatIm = beatRe * ev.beatSin + beatIm * ev.beatCos;
        beatRe = r;
        strike *= ev.strikeDecay;
        return std::min (pos * (1.0 / 96.0), 1.0) * fade (pos) * v;
    }

    void store (Voices::Event& e)
    {
        for (int k = 0; k < 4; ++k)
        {
            e.partialRe[k] = re[k];
            e.partialIm[k] = im[k];
            e.partialAmp[k] = amp[k];
        }
        e.beatRe = beatRe;
        e.beatIm = beatIm;
        e.noise = n;
        e.envelope = strike;
    }
};

struct Pluck : Faded
{
    static constexpr bool hasSub = false;
    double p, inc, f, s1, s2, s3, k, env, envF, b, bF, cutScale;

    Pluck (Voices::Event& e, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), p (e.sawPhase[0]), inc (e.increment), f (e.frequency),
          s1 (e.filter[0]), s2 (e.filter[1]), s3 (e.filter[2]), k (e.coefficient),
          env (e.envelope), envF (e.envelopeFactor), b (e.brightness), bF (e.brightnessFactor),
          cutScale (10.0 * e.level * e.codeFactor) {}

    // Three one-pole low-passes on a band-limited saw. The cutoff is remade every 16 samples from
    // the decaying brightness: level 1, codeFactor 1, brightness 1 and f 220 give (10 + 1.5) × 220
    // = 2530 Hz, capped at 9 kHz.
    double next (int pos, double&)
    {
        if ((pos & 15) == 0)
            k = onePole (std::min (0.45 * sr, std::min (9000.0, (cutScale * b + 1.5) * f)), sr);
        const double x = 0.4 * polyBlepSaw (p, inc);
        p = advance (p, inc);
        s1 += (x - s1) * k;
        s2 += (s1 - s2) * k;
        s3 += (s2 - s3) * k;
        const double y = std::min (pos * (1.0 / 96.0), 1.0) * env * fade (pos) * s3;
        env *= envF;
        b *= bF;
        return y;
    }

    void store (Voices::Event& e)
    {
        e.sawPhase[0] = p;
        e.filter[0] = s1; e.filter[1] = s2; e.filter[2] = s3;
        e.coefficient = k; e.envelope = env; e.brightness = b;
    }
};

struct Warm : Faded
{
    static constexpr bool hasSub = false;
    double p0, p1, p2, half, inc, f, s1, s2, k, env, envF, b, bF, cutScale, attack;

    Warm (Voices::Event& e, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), p0 (e.sawPhase[0]), p1 (e.sawPhase[1]), p2 (e.sawPhase[2]), half (e.phase[0]),
          inc (e.increment), f (e.frequency), s1 (e.filter[0]), s2 (e.filter[1]), k (e.coefficient),
          env (e.envelope), envF (e.envelopeFactor), b (e.brightness), bF (e.brightnessFactor),
          cutScale (5.0 * e.codeFactor * (0.6 * e.level + 0.4)), attack (rates.warmAttack) {}

    double next (int pos, double&)
    {
        if ((pos & 15) == 0)
            k = onePole (std::min (0.45 * sr, clampValue ((cutScale * b + 2.2) * f, 250.0, 5000.0)), sr);
        // Three saws at 0.99539, 1 and 1.00463 times the increment, plus a sine an octave down,
        // pass through two low-passes. Their cutoff (cutScale b + 2.2) f is held within 250..5000
        // Hz.
        const double d0 = 0.99539 * inc, d2 = 1.00463 * inc;
        const double x = 0.16 * (polyBlepSaw (p0, d0) + polyBlepSaw (p1, inc) + polyBlepSaw (p2, d2))
                       + 0.3 * sinPhase (half);
        p0 = advance (p0, d0);
        p1 = advance (p1, inc);
        p2 = advance (p2, d2);
        half = advance (half, 0.5 * inc);
        s1 += (x - s1) * k;
        s2 += (s1 - s2) * k;
        const double y = std::min (pos * attack, 1.0) * env * fade (pos) * s2;
        env *= envF;
        b *= bF;
        return y;
    }

    void store (Voices::Event& e)
    {
        e.sawPhase[0] = p0; e.sawPhase[1] = p1; e.sawPhase[2] = p2; e.phase[0] = half;
        e.filter[0] = s1; e.filter[1] = s2;
        e.coefficient = k; e.envelope = env; e.brightness = b;
    }
};

struct Soft : Faded
{
    static constexpr bool hasSub = false;
    double p, inc, env, envF, attack;

    Soft (Voices::Event& e, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), p (e.phase[0]), inc (e.increment), env (e.envelope),
          envF (e.envelopeFactor), attack (rates.softAttack) {}

    double next (int pos, double&)
    {
        double s, c;
        sinCosPhase (p, s, c);
        // 2 s c equals sin 2θ, so this is a sine with 12% of its octave added.
        const double v = 0.5 * (s + 0.12 * 2.0 * s * c);
        p = advance (p, inc);
        const double y = std::min (pos * attack, 1.0) * env * fade (pos) * v;
        env *= envF;
        return y;
    }

    void store (Voices::Event& e) { e.phase[0] = p; e.envelope = env; }
};

// Felt piano (with its tone filter) and music box: a bank of decaying partials
// and a burst of filtered noise. The bank's sum over a stretch is made first,
// with the partials' state in registers: within the stretch each phasor's
// real part follows r[n+1] = 2 cos δ r[n] - r[n-1]; at its end the phasor
// itself moves on by e^(i N δ), so no rounding carries over from stretch to
// stretch. Slots past the last partial hold zero amplitudes.

// (c + i s)^n by repeated squaring.
void rotationPower (double c, double s, int n, double& cn, double& sn)
{
    // Repeated squaring: n 5 is binary 101, so the result is z × z^4, reached after three
    // squarings rather than five multiplications.
    double rc = 1.0, rs = 0.0;
    while (n > 0)
    {
        if ((n & 1) != 0)
        {
            const double t = rc * c - rs * s;
            rs = rc * s + rs * c;
            rc = t;
        }
        const double t = c * c - s * s;
        s = 2.0 * c * s;
        c = t;
        n >>= 1;
    }
    cn = rc;
    sn = rs;
}

// Rotates the first count slots by samples steps. sumBankPairs passes the partial count rounded up
// to four and sumBank passes twelve; silent slots only rotate.
void advancePhasors (Voices::Block& bl, int count, int samples)
{
    for (int q = 0; q < count; ++q)
    {
        double cn, sn;
        rotationPower (bl.cos[q], bl.sin[q], samples, cn, sn);
        const double re = bl.re[q] * cn - bl.im[q] * sn;
        bl.im[q] = bl.re[q] * sn + bl.im[q] * cn;
        bl.re[q] = re;
    }
}

using Pair = double __attribute__ ((vector_size (16)));

// Four partials at a time in two-lane vectors.
void sumBankPairs (Voices::Block& bl, double* bank, int samples)
{
    // The pair path adds into bank, so it clears it first; the quad path writes every entry
    // itself.
    std::fill (bank, bank + samples, 0.0);
    // Groups of four from slot 0. Slots up to the next multiple of four are read, and those past
    // the last partial are silent.
    for (int i = 0; i < bl.partials; i += 4)
    {
        Pair ca, cb, na, nb, ra, rb, ia, ib, fa, fb, sa, sb, fda, fdb, sda, sdb;
        std::memcpy (&ca, bl.cos + i, 16); std::memcpy (&cb, bl.cos + i + 2, 16);
        std::memcpy (&na, bl.sin + i, 16); std::memcpy (&nb, bl.sin + i + 2, 16);
        std::memcpy (&ra, bl.re + i, 16); std::memcpy (&rb, bl.re + i + 2, 16);
        std::memcpy (&ia, bl.im + i, 16); std::memcpy (&ib, bl.im + i + 2, 16);
        std::memcpy (&fa, bl.fastAmp + i, 16); std::memcpy (&fb, bl.fastAmp + i + 2, 16);
        std::memcpy (&sa, bl.slowAmp + i, 16); std::memcpy (&sb, bl.slowAmp + i + 2, 16);
        std::memcpy (&fda, bl.fastDecay + i, 16); std::memcpy (&fdb, bl.fastDecay + i + 2, 16);
        std::memcpy (&sda, bl.slowDecay + i, 16); std::memcpy (&sdb, bl.slowDecay + i + 2, 16);
        const Pair ka = ca + ca, kb = cb + cb;
        // Re(z e^(-iδ)) = re cos + im sin: the real part one sample back, which seeds the two-term
        // recurrence.
        Pair pa = ra * ca + ia * na, pb = rb * cb + ib * nb;   // the real parts one sample back
        for (int j = 0; j < samples; ++j)
        {
            const Pair t = (fa + sa) * ra + (fb + sb) * rb;
            bank[j] += t[0] + t[1];
            const Pair nextA = ka * ra - pa;
            pa = ra;
            ra = nextA;
            const Pair nextB = kb * rb - pb;
            pb = rb;
            rb = nextB;
            fa *= fda;
            sa *= sda;
            fb *= fdb;
            sb *= sdb;
        }
        // Only amplitudes are stored here; re and im are moved on by advancePhasors below.
        std::memcpy (bl.fastAmp + i, &fa, 16); std::memcpy (bl.fastAmp + i + 2, &fb, 16);
        std::memcpy (bl.slowAmp + i, &sa, 16); std::memcpy (bl.slowAmp + i + 2, &sb, 16);
    }
    advancePhasors (bl, (bl.partials + 3) / 4 * 4, samples);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
 // Defined only for x86-64 under GCC or Clang; sumBank tests it to compile the wide path in.
 #define CLATTERMERE_WIDE_BANK 1
using Quad = double __attribute__ ((vector_size (32)));

// All twelve slots at once in four-lane vectors, on processors with AVX2.
// Kept out of line so that it returns through vzeroupper before any SSE code.
__attribute__ ((target ("avx2"), noinline)) void sumBankQuads (Voices::Block& bl, double* bank, int samples)
{
    // Twelve slots held as three four-lane vectors, using the same recurrence as sumBankPairs; it
    // reads and writes the first twelve slots of each array.
    Quad c0, c1, c2, n0, n1, n2, r0, r1, r2, i0, i1, i2, f0, f1, f2, s0, s1, s2, fd0, fd1, fd2, sd0, sd1, sd2;
    std::memcpy (&c0, bl.cos, 32); std::memcpy (&c1, bl.cos + 4, 32); std::memcpy (&c2, bl.cos + 8, 32);
    std::memcpy (&n0, bl.sin, 32); std::memcpy (&n1, bl.sin + 4, 32); std::memcpy (&n2, bl.sin + 8, 32);
    std::memcpy (&r0, bl.re, 32); std::memcpy (&r1, bl.re + 4, 32); std::memcpy (&r2, bl.re + 8, 32);
    std::memcpy (&i0, bl.im, 32); std::memcpy (&i1, bl.im + 4, 32); std::memcpy (&i2, bl.im + 8, 32);
    std::memcpy (&f0, bl.fastAmp, 32); std::memcpy (&f1, bl.fastAmp + 4, 32); std::memcpy (&f2, bl.fastAmp + 8, 32);
    std::memcpy (&s0, bl.slowAmp, 32); std::memcpy (&s1, bl.slowAmp + 4, 32); std::memcpy (&s2, bl.slowAmp + 8, 32);
    std::memcpy (&fd0, bl.fastDecay, 32); std::memcpy (&fd1, bl.fastDecay + 4, 32); std::memcpy (&fd2, bl.fastDecay + 8, 32);
    std::memcpy (&sd0, bl.slowDecay, 32); std::memcpy (&sd1, bl.slowDecay + 4, 32); std::memcpy (&sd2, bl.slowDecay + 8, 32);
    const Quad k0 = c0 + c0, k1 = c1 + c1, k2 = c2 + c2;
    Quad p0 = r0 * c0 + i0 * n0, p1 = r1 * c1 + i1 * n1, p2 = r2 * c2 + i2 * n2;
    for (int j = 0; j < samples; ++j)
    {
        const Quad t = (f0 + s0) * r0 + (f1 + s1) * r1 + (f2 + s2) * r2;
        // Assigns rather than adds, so bank needs no clearing on this path.
        bank[j] = (t[0] + t[1]) + (t[2] + t[3]);
        const Quad q0 = k0 * r0 - p0, q1 = k1 * r1 - p1, q2 = k2 * r2 - p2;
        p0 = r0; p1 = r1; p2 = r2;
        r0 = q0; r1 = q1; r2 = q2;
        f0 *= fd0; f1 *= fd1; f2 *= fd2;
        s0 *= sd0; s1 *= sd1; s2 *= sd2;
    }
    std::memcpy (bl.fastAmp, &f0, 32); std::memcpy (bl.fastAmp + 4, &f1, 32); std::memcpy (bl.fastAmp + 8, &f2, 32);
    std::memcpy (bl.slowAmp, &s0, 32); std::memcpy (bl.slowAmp + 4, &s1, 32); std::memcpy (bl.slowAmp + 8, &s2, 32);
}

bool detectWideBank()
{
    // __builtin_cpu_init runs before the support test; wideBank is set once, during static
    // initialisation.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}

const bool wideBank = detectWideBank();
#endif

void sumBank (Voices::Block& bl, double* bank, int samples)
{
    // Nothing to sum, and the phasors stay where they are.
    if (samples <= 0)
        return;
#if CLATTERMERE_WIDE_BANK
    // The wide path is taken only for more than four partials, since four or fewer fit one group
    // of the pair path; it then advances all twelve phasors.
    if (wideBank && bl.partials > 4)
    {
        sumBankQuads (bl, bank, samples);
        advancePhasors (bl, 12, samples);
        return;
    }
#endif
    sumBankPairs (bl, bank, samples);
}

template <bool piano>
struct Partials : Faded
{
    static constexpr bool hasSub = false;
    Voices::Block& bl;
    double* bank;
    int index = 0;
    double noiseLevel, noiseA, noiseB, noiseCoef, noiseDecay;
    double f, s1, s2, k, b, bF, cutScale;

    Partials (Voices::Event& e, Voices::Block& block, double* bankSum, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), bl (block), bank (bankSum), noiseLevel (block.noiseLevel), noiseA (block.noiseA),
          noiseB (block.noiseB), noiseCoef (block.noiseCoef), noiseDecay (block.noiseDecay), f (e.frequency),
          s1 (e.filter[0]), s2 (e.filter[1]), k (e.coefficient), b (e.brightness), bF (e.brightnessFactor),
          cutScale (18.0 * e.level * e.codeFactor + 5.0) {}

    // The bank is summed for just the samples this call may play. next reads it from index 0,
    // which starts at 0 because the object is built per call.
    void begin (int samples) { sumBank (bl, bank, samples); }

    double next (int pos, double&)
    {
        double v = bank[index++];
        // The noise burst runs through two one-pole low-passes in series. Below 1e-5 it is skipped
        // and draws no more noise.
        if (noiseLevel > 1e-5)
        {
            noiseA += (noise (rng) - noiseA) * noiseCoef;
            noiseB += (noiseA - noiseB) * noiseCoef;
            v += noiseB * noiseLevel;
            noiseLevel *= noiseDecay;
        }
        if constexpr (piano)
        {
            // Piano only: a two-pole low-pass whose cutoff, remade every 16 samples, is cutScale f
            // (0.45 b + 0.55) kept within 900..14000 Hz. b decays with the 1.2 s constant set in
            // setUpKind.
            if ((pos & 15) == 0)
                k = onePole (std::min (0.45 * sr, clampValue (cutScale * f * (0.45 * b + 0.55), 900.0, 14000.0)), sr);
            s1 += (v - s1) * k;
            s2 += (s1 - s2) * k;
            v = s2;
            b *= bF;
        }
        // A 48-sample ramp opens the note.
        return std::min (pos * (1.0 / 48.0), 1.0) * fade (pos) * v;
    }

    void store (Voices::Event& e)
    {
        bl.noiseLevel = noiseLevel;
        bl.noiseA = noiseA;
        bl.noiseB = noiseB;
        e.filter[0] = s1; e.filter[1] = s2; e.coefficient = k; e.brightness = b;
    }
};

struct Harp : Faded
{
    static constexpr bool hasSub = false;
    Voices::Block& bl;
    int write, excite;
    double state, excited, strength;

    Harp (Voices::Event& e, Voices::Block& block, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), bl (block), write (block.writeIndex), excite (block.excite),
          state (block.loopState), excited (block.noiseA), strength ((0.5 * e.level + 0.5) * 0.9) {}

    // A plucked string. For one period (excite), low-passed noise is added into the loop. Each
    // sample reads the line `delay` samples back with linear interpolation, averages that into
    // state with loopCoef, scales it by loopGain and writes it back.
    double next (int pos, double&)
    {
        double x = 0.0;
        if (excite > 0)
        {
            excited += (noise (rng) - excited) * bl.exciteCoef;
            x = strength * excited;
            --excite;
        }
        // Read and write positions wrap by adding lineSize or masking with lineSize - 1.
        double r = write - bl.delay;
        if (r < 0.0)
            r += Voices::Block::lineSize;
        const int i = (int) r;
        const double frac = r - i;
        const float a = bl.line[i];
        const float c = bl.line[(i + 1) & (Voices::Block::lineSize - 1)];
        const double read = a + (c - a) * frac;
        state += (read - state) * bl.loopCoef;
        const double out = state * bl.loopGain + x;
        bl.line[write] = (float) out;
        write = (write + 1) & (Voices::Block::lineSize - 1);
        return fade (pos) * 0.7 * out;
    }

    void store (Voices::Event&)
    {
        bl.writeIndex = write;
        bl.excite = excite;
        bl.loopState = state;
        bl.noiseA = excited;
    }
};

struct Hum : Faded
{
    static constexpr bool hasSub = false;
    // The oscillator is the phasor z = e^(2πi p), rotated each sample by the
    // vibrato's increment; the 3.8 Hz vibrato is a rotating phasor too. Both
    // are set exactly from the stored state at the start of every stretch.
    double zr, zi, stepR, stepI, baseAngle, vibSin, vibCos, rotSin, rotCos;
    double n, nk, s1, s2, k, env, envF, attack;

    Hum (Voices::Event& e, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), n (e.noise), nk (e.noiseCoef), s1 (e.filter[0]), s2 (e.filter[1]), k (e.coefficient),
          env (e.envelope), envF (e.envelopeFactor), attack (rates.humAttack)
    {
        // The stored phasor is renormalised at each stretch, so drift in its length from the
        // per-sample rotations cannot build up.
        const double magnitude = std::sqrt (e.simple[0] * e.simple[0] + e.simple[1] * e.simple[1]);
        zr = e.simple[0] / magnitude;
        zi = e.simple[1] / magnitude;
        baseAngle = e.stepAngle;
        stepR = e.stepCos;
        stepI = e.stepSin;
        // The vibrato phase is rebuilt from the event's position: the fractional part of the 3.8
        // Hz cycles elapsed, in radians.
        const double angle = twoPi * std::fmod (3.8 * e.pos / sr, 1.0);
        vibSin = std::sin (angle);
        vibCos = std::cos (angle);
        rotSin = rates.vibratoSin;
        rotCos = rates.vibratoCos;
    }

    double next (int pos, double&)
    {
        // 0.4 sin θ + 0.2 sin(2θ + 0.6) + 0.1 sin(3θ + 1.1) = Im z (0.4 + z (A + B z)).
        constexpr double ar = 0.2 * 0.82533561490967829, ai = 0.2 * 0.56464247339503535;
        constexpr double br = 0.1 * 0.45359612142557731, bi = 0.1 * 0.89120736006143534;
        n += (noise (rng) - n) * nk;
        const double wr = ar + br * zr - bi * zi, wi = ai + br * zi + bi * zr;
        const double vr = 0.4 + zr * wr - zi * wi, vi = zr * wi + zi * wr;
        // Im(z v), plus a little low-passed noise.
        const double x = zr * vi + zi * vr + 0.12 * n;

        // Advance by 2π f 2^(0.012 sin(2π 3.8 pos / sr)) / sr: the base step
        // times e^(ib) for the small extra angle b.
        const double y = 0.012 * 0.69314718055994530942 * vibSin;
        // y = ln 2 × 0.012 sin, so 2^(0.012 sin) - 1 = e^y - 1, taken to fourth order; b is that
        // fraction of the base angle.
        const double b = baseAngle * (y * (1.0 + y * (0.5 + y * (1.0 / 6.0 + y * (1.0 / 24.0)))));
        const double b2 = b * b;
        // Cosine and sine of the small angle from their Taylor series, to b^6 and b^5.
        const double cb = 1.0 - b2 * (0.5 - b2 * (1.0 / 24.0 - b2 * (1.0 / 720.0)));
        const double sb = b * (1.0 - b2 * (1.0 / 6.0 - b2 * (1.0 / 120.0)));
        const double rr = stepR * cb - stepI * sb, ri = stepR * sb + stepI * cb;
        const double nzr = zr * rr - zi * ri;
        zi = zr * ri + zi * rr;
        zr = nzr;
        // The vibrato phasor turns by 2π × 3.8 / sr per sample.
        const double vs = vibSin * rotCos + vibCos * rotSin;
        vibCos = vibCos * rotCos - vibSin * rotSin;
        vibSin = vs;

        s1 += (x - s1) * k;
        s2 += (s1 - s2) * k;
        const double out = std::min (pos * attack, 1.0) * env * fade (pos) * s2;
        env *= envF;
        return out;
    }

    void store (Voices::Event& e)
    {
        e.simple[0] = zr; e.simple[1] = zi; e.noise = n; e.filter[0] = s1; e.filter[1] = s2; e.envelope = env;
    }
};

// The saw bass filter's gains a1, a2, a3 for its coefficient g.
void sawBassGains (double g, double* a)
{
    // Gains of the trapezoidal two-integrator low-pass in SawBass::next for cutoff term g and
    // damping 0.45: a1 = 1 / (1 + g (g + 0.45)), a2 = g a1, a3 = g a2.
    a[0] = 1.0 / (1.0 + g * (g + 0.45));
    a[1] = g * a[0];
    a[2] = g * a[1];
}

struct SawBass : Faded
{
    static constexpr bool hasSub = true;
    double p0, p1, sub, inc, f, ic1, ic2, g, a1, a2, a3, env, envF, b, bF, cutScale, attack;

    SawBass (Voices::Event& e, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), p0 (e.sawPhase[0]), p1 (e.sawPhase[1]), sub (e.phase[0]), inc (e.increment),
          f (e.frequency), ic1 (e.filter[0]), ic2 (e.filter[1]), g (e.coefficient),
          a1 (e.filterGains[0]), a2 (e.filterGains[1]), a3 (e.filterGains[2]), env (e.envelope),
          envF (e.envelopeFactor), b (e.brightness), bF (e.brightnessFactor),
          cutScale (22.0 * e.level * e.codeFactor), attack (rates.sawBassAttack) {}

    double next (int pos, double& w)
    {
        if ((pos & 15) == 0)
        {
            // g = tan(π fc / sr), with fc = (cutScale b + 2) f kept between 40 Hz and 0.4 of the
            // rate; g and its gains are remade every 16 samples.
            g = std::tan (pi * clampValue ((cutScale * b + 2.0) * f, 40.0, 0.4 * sr) / sr);
            double a[3];
            sawBassGains (g, a);
            a1 = a[0];
            a2 = a[1];
            a3 = a[2];
        }
        // Two saws detuned to 0.99654 and 1.00347 times the increment.
        const double d0 = 0.99654 * inc, d1 = 1.00347 * inc;
        const double x = 0.9 * (polyBlepSaw (p0, d0) + polyBlepSaw (p1, d1));
        p0 = advance (p0, d0);
        p1 = advance (p1, d1);
        // v2 is the low-pass output; ic1 and ic2 are the integrators' states, each updated as 2 v
        // - ic.
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        // The envelope never falls below 0.55 before the fade. A sine at the note's frequency goes
        // to the sub bus through w.
        const double e = std::min (pos * attack, 1.0) * (0.55 + 0.45 * env) * fade (pos);
        w = e * 0.4 * sinPhase (sub);
        sub = advance (sub, inc);
        env *= envF;
        b *= bF;
        return e * v2;
    }

    void store (Voices::Event& e)
    {
        e.sawPhase[0] = p0; e.sawPhase[1] = p1; e.phase[0] = sub;
        e.filter[0] = ic1; e.filter[1] = ic2; e.coefficient = g; e.envelope = env; e.brightness = b;
        e.filterGains[0] = a1; e.filterGains[1] = a2; e.filterGains[2] = a3;
    }
};

struct MetalBass : Faded
{
    static constexpr bool hasSub = true;
    double p, inc, m, env, envF, b, bF, depth, attack;

    MetalBass (Voices::Event& e, const Rates& rates, uint32_t& r)
        : Faded (e, rates, r), p (e.phase[0]), inc (e.increment), m (e.feedback), env (e.envelope),
          envF (e.envelopeFactor), b (e.brightness), bF (e.brightnessFactor),
          depth (5.0 * e.level * e.codeFactor), attack (rates.metalBassAttack) {}

    double next (int pos, double& w)
    {
        // Carrier and modulator run at the same frequency from the same start.
        m = sinTurns (p + 0.6 * m / twoPi);
        // Feedback FM: the modulator feeds back on itself at 0.6, then drives the carrier with
        // index depth b + 2. Both use phase p.
        const double v = 1.65 * sinTurns (p + (depth * b + 2.0) * m / twoPi);
        const double e = std::min (pos * attack, 1.0) * (0.55 + 0.45 * env) * fade (pos);
        w = e * 0.4 * sinPhase (p);
        p = advance (p, inc);
        env *= envF;
        b *= bF;
        return e * v;
    }

    void store (Voices::Event& e)
    {
        e.phase[0] = p; e.phase[1] = p; e.feedback = m; e.envelope = env; e.brightness = b;
    }
};
} // namespace

//==============================================================================
void Voices::RateConstants::make (double rate)
{
    // At 48 kHz: digitalAttack is 72 samples and fadeLength 1440. The other attack values are
    // per-sample ramp steps; warmAttack 1/960, for example, reaches full level after 20 ms.
    sampleRate = rate;
    digitalAttack = (int) std::floor (0.0015 * rate + 0.5);
    // A zero-length attack stores 0 here; DigitalEnvelope::at never uses it, since pos < 0 never
    // holds.
    invDigitalAttack = digitalAttack > 0 ? 1.0 / digitalAttack : 0.0;
    fadeLength = std::max (1, (int) std::floor (0.03 * rate + 0.5));
    invFade = 1.0 / fadeLength;
    warbleSwitch = 22.0 / rate;
    beepSweep = -1.0 / (0.006 * rate);
    chirpSweep = -1.0 / (0.035 * rate);
    warmAttack = 1.0 / (0.02 * rate);
    softAttack = 1.0 / (0.05 * rate);
    humAttack = 1.0 / (0.03 * rate);
    sawBassAttack = 1.0 / (0.003 * rate);
    metalBassAttack = 1.0 / (0.002 * rate);
    vibratoSin = std::sin (twoPi * 3.8 / rate);
    vibratoCos = std::cos (twoPi * 3.8 / rate);
}

void Voices::prepare (double newSampleRate)
{
    // A non-positive rate falls back to 48 kHz.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 48000.0;
    rates.make (sampleRate);
    releaseCoefficient = timeConstant (0.045, sampleRate);
    padFall = timeConstant (0.3, sampleRate);
    padRise = 1.0 / (0.35 * sampleRate);
    // -1 forces renderPads to recompute its glide on its first call.
    padGlideFrames = -1;
    // Just under 1: 1 - 20π / sr, about 0.99869 at 48 kHz.
    dcCoefficient = 1.0 + (-62.83185307179586 / sampleRate);

    // The working buffers are sized here, maxFrames long, so render does not allocate them.
    sub.assign (maxFrames, 0.0f);
    bank.assign (maxFrames, 0.0);
    events.reserve (eventCapacity);
    pads.reserve (maxPads);
    if ((int) blocks.size() != blockCount)
        blocks.resize (blockCount);
    freeBlocks.reserve (blockCount);

    // Lookahead lines hold 250 ms plus 4 samples; applyLookahead delays by at most size - 2.
    const int lineLength = (int) std::ceil (0.25 * sampleRate) + 4;
    delayLeft.resize (lineLength);
    delayRight.resize (lineLength);
    delaySub.resize (lineLength);

    reverb.prepare (sampleRate);
    reset();
}

void Voices::reset()
{
    // Everything is cleared, including now, so reset also restarts the sample clock.
    resetKeepingTime();
    now = 0;
}

void Voices::resetKeepingTime()
{
    events.clear();
    pads.clear();
    reverb.reset();
    dcIn[0] = dcIn[1] = dcOut[0] = dcOut[1] = 0.0;
    delayLeft.clear();
    delayRight.clear();
    delaySub.clear();
    delayNow = 0;
    freeBlocks.clear();
    // Rebuilt in descending order, so startNote's back() hands out block 0 first.
    for (int i = (int) blocks.size() - 1; i >= 0; --i)
        freeBlocks.push_back (i);
}

void Voices::removeAt (int i)
{
    if (i < 0 || i >= (int) events.size())
        return;
    // The event's block goes back to the free list before the event is erased.
    if (events[(size_t) i].block >= 0)
        freeBlocks.push_back (events[(size_t) i].block);
    events.erase (events.begin() + i);
}

//==============================================================================
void Voices::startNote (const NoteStart& note)
{
    // Kinds outside 0..17, and frequencies that are not finite and positive, are ignored.
    if (note.kind < 0 || note.kind > 17 || ! (note.frequency > 0.0) || ! std::isfinite (note.frequency))
        return;

    // Kinds 12 to 15 keep their state in a Block; with none free, the note is dropped.
    const bool needsBlock = note.kind >= 12 && note.kind <= 15;
    if (needsBlock && freeBlocks.empty())
        return;

    // A negative offset starts the note at once.
    const int offset = std::max (note.startOffset, 0);

    // A reader's new sustained note cuts its previous one.
    if (isChoking (note.kind))
        for (auto& e : events)
            if (isChoking (e.kind) && e.serial == note.serial && e.releaseAt < 0)
                e.releaseAt = now + offset;

    // The choke above sets releaseAt only on notes not already releasing, so an earlier release
    // time is kept.
    Event e;
    e.kind = note.kind;
    e.length = std::max (note.length, 1);
    e.delay = offset;
    e.serial = note.serial;
    e.start = now + offset;
    // Frequency is capped at half the rate, so the increment is at most half a cycle per sample.
    e.frequency = std::min (note.frequency, 0.5 * sampleRate);
    e.increment = e.frequency / sampleRate;
    e.invLength = 1.0 / e.length;
    e.gain = note.amplitude;
    const double pan = clampValue (note.pan, -1.0, 1.0);
    // cos and sin of (pan + 1) π/4, written as two cosines so that the centre
    // gives both channels the very same gain.
    e.panLeft = std::cos ((1.0 + pan) * pi / 4.0);
    // Hard right (pan 1) gives cos(π/2) = 0 on the left and cos 0 = 1 on the right; the centre
    // gives cos(π/4) ≈ 0.707 on both.
    e.panRight = std::cos ((1.0 - pan) * pi / 4.0);
    e.level = clampValue (note.level, 0.0, 1.0);
    e.codeFactor = note.codeFactor;

    if (needsBlock)
    {
        e.block = freeBlocks.back();
        freeBlocks.pop_back();
    }

    // setUpKind fills the kind's constants, and for block kinds the block, before the event is
    // stored.
    setUpKind (e, note.decay);

    events.push_back (e);
    // Past maxEvents, the oldest event, at index 0, is removed and its block freed.
    if ((int) events.size() > maxEvents)
        removeAt (0);
}

void Voices::setUpKind (Event& e, double decay)
{
    const double sr = sampleRate;
    const double f = e.frequency;
    // decay ≤ 0 means 1; otherwise it scales the decay times and is held within 0.3..2.5.
    const double D = decay > 0.0 ? clampValue (decay, 0.3, 2.5) : 1.0;
    const double L = e.level;
    const double c = e.codeFactor;
    // Lp mixes level with the code factor: level 1 and codeFactor 0.55 give 1 × (0.22 + 0.6) =
    // 0.82.
    const double Lp = L * (0.4 * c + 0.6);
    // m is the note number, 69 at 440 Hz; it sets the piano's stiffness and decay, the music box's
    // decay and the harp's loop time.
    const double m = 12.0 * std::log2 (f / 440.0) + 69.0;
    // Partials at or above min(0.45 sr, 15 kHz) are not added.
    const double partialLimit = std::min (0.45 * sr, 15000.0);

    switch (e.kind)
    {
        case 1:
            // r = 2 sin(π fc / sr) with fc = min(4 f, 7000); resonanceScale lifts the output as r
            // falls.
            e.resonance = 2.0 * std::sin (pi * std::min (4.0 * f, 7000.0) / sr);
            e.resonanceScale = 0.5 * std::pow (0.6 / e.resonance, 0.6);
            break;
        case 8:
        {
            const double ratio[4] = { 1.0, 2.76, 5.4, 8.93 };
            const double tau[4] = { 0.9, 0.4, 0.15, 0.06 };
            const double G = 0.45 * L + 0.55;
            const double levels[4] = { 0.36 * G, 0.13 * G * c, 0.045 * G * c, 0.015 * G * c };
            for (int k = 0; k < 4; ++k)
            {
                const double hz = ratio[k] * f;
                e.partialCos[k] = std::cos (twoPi * hz / sr);
                e.partialSin[k] = std::sin (twoPi * hz / sr);
                e.partialDecay[k] = timeConstant (tau[k] * D, sr);
                // Partials at or above 9 kHz still rotate but get level 0; partials 2 to 4 also
                // scale with codeFactor.
                e.partialLevel[k] = hz >= 9000.0 ? 0.0 : levels[k];
            }
            e.beatCos = std::cos (twoPi * (f + 0.6) / sr);
            e.beatSin = std::sin (twoPi * (f + 0.6) / sr);
            e.noiseCoef = onePole (std::min (0.45 * sr, 3000.0), sr);
            e.strikeDecay = timeConstant (0.012, sr);
            break;
        }
        case 9:
            e.envelopeFactor = timeConstant (0.2 * D, sr);
            e.brightnessFactor = timeConstant (0.09, sr);
            break;
        case 10:
            e.envelopeFactor = timeConstant (0.4 * D, sr);
            e.brightnessFactor = timeConstant (0.25, sr);
            break;
        case 11:
            e.envelopeFactor = timeConstant (0.6 * D, sr);
            break;
        case 12:
        {
            Block& b = blocks[(size_t) e.block];
            clearPartials (b);
            // Stiffness grows with pitch: 0.00025 at note 60, doubling every 18 notes, held within
            // 4e-5..0.004. It stretches partial n to n f sqrt(B n² + 1).
            const double B = std::min (std::max (std::exp2 ((m - 60.0) / 18.0) * 0.00025, 4e-5), 0.004);
            // h sets how fast upper partials fall, as e^(-(n-1) h); a larger Lp lowers it, down to
            // 0.1.
            const double h = std::max (0.62 - 0.38 * Lp, 0.1);
            // Decay falls with pitch: 7.5 s at note 48, halving every 16 notes, held within
            // 0.9..14 s, then times D.
            const double T = D * clampValue (7.5 * std::exp2 (-(m - 48.0) / 16.0), 0.9, 14.0);
            // add drops a partial once the block is full or when its frequency is not below
            // partialLimit. The fast share decays at 0.22 of the slow time.
            auto add = [&] (double hz, double amp, double fastShare, double time)
            {
                if (b.partials >= Block::maxPartials || ! (hz < partialLimit))
                    return;
                const int i = b.partials++;
                b.re[i] = 1.0;
                b.im[i] = 0.0;
                b.cos[i] = std::cos (twoPi * hz / sr);
                b.sin[i] = std::sin (twoPi * hz / sr);
                b.fastAmp[i] = amp * fastShare;
                b.slowAmp[i] = amp * (1.0 - fastShare);
                b.fastDecay[i] = timeConstant (0.22 * time, sr);
                b.slowDecay[i] = timeConstant (time, sr);
            };
            const double f1 = f * std::sqrt (B + 1.0);
            // The first two harmonics each get a slightly detuned twin (1.00045 and 1.0009) so
            // that they beat; harmonics 3 to 8 follow, up to ten slots in all.
            add (f1, 1.0, 0.55, T);
            add (1.00045 * f1, 0.55, 0.6, 1.1 * T);
            const double f2 = 2.0 * f * std::sqrt (4.0 * B + 1.0);
            const double a2 = std::pow (2.0, -1.05) * std::exp (-h);
            add (f2, a2, 0.7, T / 1.4);
            add (1.0009 * f2, a2 * 0.55, 0.6, 1.1 * T / 1.4);
            for (int n = 3; n <= 8; ++n)
                add (n * f * std::sqrt (B * n * n + 1.0), std::pow ((double) n, -1.05) * std::exp (-(n - 1) * h),
                     0.7, T / (0.4 * std::pow (n - 1.0, 1.3) + 1.0));
            b.noiseLevel = (0.65 * Lp + 0.35) * 0.12;
            b.noiseCoef = onePole (std::min (0.45 * sr, std::min (2200.0 * Lp + 600.0, 6000.0)), sr);
            b.noiseDecay = timeConstant (0.012, sr);
            b.noiseA = b.noiseB = 0.0;
            e.brightnessFactor = timeConstant (1.2, sr);
            break;
        }
        case 13:
        {
            Block& b = blocks[(size_t) e.block];
            clearPartials (b);
            // Decay is 3.2 s at note 72, halving every 24 notes, held within 1..6 s, then times D.
            const double T = D * clampValue (3.2 * std::exp2 (-(m - 72.0) / 24.0), 1.0, 6.0);
            const double H = std::min (0.55 * Lp + 0.45, 1.0);
            const double ratio[4] = { 1.0, 2.0, 6.27, 17.55 };
            const double fast[4] = { 0.186, 0.024, 0.044 * H, 0.0 };
            const double slow[4] = { 0.434, 0.056, 0.176 * H, 0.07 * H };
            const double time[4] = { T, 0.6 * T, 0.16 * T, 0.04 * T };
            for (int k = 0; k < 4; ++k)
            {
                const double hz = ratio[k] * f;
                // Partials at or above partialLimit are skipped, so `partials` counts only those
                // added.
                if (! (hz < partialLimit))
                    continue;
                const int i = b.partials++;
                b.re[i] = 1.0;
                b.im[i] = 0.0;
                b.cos[i] = std::cos (twoPi * hz / sr);
                b.sin[i] = std::sin (twoPi * hz / sr);
                b.fastAmp[i] = fast[k];
                b.slowAmp[i] = slow[k];
                b.fastDecay[i] = timeConstant (0.22 * time[k], sr);
                b.slowDecay[i] = timeConstant (time[k], sr);
            }
            b.noiseLevel = (0.6 * Lp + 0.4) * 0.05;
            b.noiseCoef = onePole (std::min (0.45 * sr, 7000.0), sr);
            b.noiseDecay = timeConstant (0.003, sr);
            b.noiseA = b.noiseB = 0.0;
            break;
        }
        case 14:
        {
            Block& b = blocks[(size_t) e.block];
            std::fill (std::begin (b.line), std::end (b.line), 0.0f);
            b.writeIndex = 0;
            // P is the period in samples. The noise burst lasts one period: 218 samples for 220 Hz
            // at 48 kHz.
            const double P = sr / f;
            b.excite = (int) std::min (P, 1.0e9);
            b.exciteCoef = onePole (std::min (0.45 * sr, clampValue ((8.0 * Lp + 2.5) * f, 300.0, 12000.0)), sr);
            // Loop gain per pass such that after D T f passes, that is D T seconds, the string has
            // fallen to 0.001 (-60 dB). T is 6.5 s at note 48, halving every 16 notes, held within
            // 0.9..11 s.
            b.loopGain = std::pow (0.001, 1.0 / (D * clampValue (6.5 * std::exp2 (-(m - 48.0) / 16.0), 0.9, 11.0) * f));
            b.loopCoef = 0.5;
            b.loopState = 0.0;
            b.noiseA = 0.0;
            b.delay = clampValue (P - 1.0, 2.0, 4092.0);
            break;
        }
        case 15:
            e.stepAngle = twoPi * f / sr;
            e.stepCos = std::cos (e.stepAngle);
            e.stepSin = std::sin (e.stepAngle);
            e.simple[0] = 1.0;      // the phasor e^(2πi p) at p = 0
            e.simple[1] = 0.0;
            e.envelopeFactor = timeConstant (0.5 * D, sr);
            // The noise low-pass sits at min(3 f, 6 kHz) and the tone low-pass at min(6 f, 1.8
            // kHz), both also kept below 0.45 of the rate.
            e.noiseCoef = onePole (std::min (0.45 * sr, std::min (3.0 * f, 6000.0)), sr);
            e.coefficient = onePole (std::min (0.45 * sr, std::min (6.0 * f, 1800.0)), sr);
            break;
        case 16:
            // Gains for the event's current coefficient; SawBass::next remakes both at position 0,
            // since 0 & 15 is 0.
            sawBassGains (e.coefficient, e.filterGains);
            e.envelopeFactor = timeConstant (0.32 * D, sr);
            e.brightnessFactor = timeConstant (0.07 * D, sr);
            break;
        case 17:
            e.envelopeFactor = timeConstant (0.28 * D, sr);
            e.brightnessFactor = timeConstant (0.05 * D, sr);
            break;
        default:
            break;
    }
}

//==============================================================================
template <class Kind>
bool Voices::play (Kind& kind, Event& e, int first, int frames, float* left, float* right)
{
    // Gains for left, right and the sub bus.
    const double gl = e.gain * e.panLeft, gr = e.gain * e.panRight, gs = e.gain;
    // An event's own release coefficient wins; otherwise the 45 ms default from prepare applies.
    const double rc = e.releaseCoef > 0.0 ? e.releaseCoef : releaseCoefficient;
    double rg = e.releaseGain;
    int fadeFrom = frames;
    // fadeFrom is the sample in this stretch where release starts. releaseAt 100 samples after now
    // with 512 frames gives 100, a time already past gives 0, and a time beyond the stretch gives
    // frames.
    if (e.releaseAt >= 0)
        fadeFrom = (int) std::max<int64_t> (std::min<int64_t> (e.releaseAt - now, frames), 0);

    float* subBus = sub.data();
    int pos = e.pos;
    const int length = e.length;
    bool alive = true;
    // begin gets the number of samples that can play this call; Partials uses it to sum its bank.
    kind.begin (std::max (0, std::min (frames - first, length - pos)));

    for (int i = first; i < frames && pos < length; ++i, ++pos)
    {
        double w = 0.0;
        double y = kind.next (pos, w);
        if (i >= fadeFrom)
        {
            rg *= rc;
            // Below 1e-4 (-80 dB) the event stops.
            if (rg < 1e-4)
            {
                alive = false;
                break;
            }
            y *= rg;
            w *= rg;
        }
        left[i] += (float) (gl * y);
        right[i] += (float) (gr * y);
        if constexpr (Kind::hasSub)
            subBus[i] += (float) (gs * w);
    }

    kind.store (e);
    e.pos = pos;
    e.releaseGain = rg;
    // false means finished, and render then removes the event.
    return alive && pos < length;
}

bool Voices::renderEvent (Event& e, int first, int frames, float* left, float* right)
{
    // A shared generator when one is attached; otherwise the engine's own.
    uint32_t& rng = random != nullptr ? *random : ownRandom;
    const RateConstants& sr = rates;
    Block* block = e.block >= 0 ? &blocks[(size_t) e.block] : nullptr;

    switch (e.kind)
    {
        case 0:  { Warble k (e, sr, rng);    return play (k, e, first, frames, left, right); }
        case 1:  { Tick k (e, sr, rng);      return play (k, e, first, frames, left, right); }
        case 2:  { Blip k (e, sr, rng);      return play (k, e, first, frames, left, right); }
        case 3:  { Beep k (e, sr, rng);      return play (k, e, first, frames, left, right); }
        case 4:  { Chirp k (e, sr, rng);     return play (k, e, first, frames, left, right); }
        case 5:  { Fall k (e, sr, rng);      return play (k, e, first, frames, left, right); }
        case 6:  { Static k (e, sr, rng);    return play (k, e, first, frames, left, right); }
        case 7:  { Rise k (e, sr, rng);      return play (k, e, first, frames, left, right); }
        case 8:  { Glass k (e, sr, rng);     return play (k, e, first, frames, left, right); }
        case 9:  { Pluck k (e, sr, rng);     return play (k, e, first, frames, left, right); }
        case 10: { Warm k (e, sr, rng);      return play (k, e, first, frames, left, right); }
        case 11: { Soft k (e, sr, rng);      return play (k, e, first, frames, left, right); }
        case 12: { Partials<true> k (e, *block, bank.data(), sr, rng);  return play (k, e, first, frames, left, right); }
        case 13: { Partials<false> k (e, *block, bank.data(), sr, rng); return play (k, e, first, frames, left, right); }
        case 14: { Harp k (e, *block, sr, rng); return play (k, e, first, frames, left, right); }
        case 15: { Hum k (e, sr, rng);       return play (k, e, first, frames, left, right); }
        case 16: { SawBass k (e, sr, rng);   return play (k, e, first, frames, left, right); }
        case 17: { MetalBass k (e, sr, rng); return play (k, e, first, frames, left, right); }
        // An unknown kind ends at once.
        default: return false;
    }
}

//==============================================================================
void Voices::render (float* left, float* right, int frames)
{
    if (frames <= 0)
        return;
    // sub and bank are maxFrames long, so a longer call renders only maxFrames.
    frames = std::min (frames, maxFrames);

    std::fill (left, left + frames, 0.0f);
    std::fill (right, right + frames, 0.0f);
    std::fill (sub.begin(), sub.begin() + frames, 0.0f);

    // Walked from the back, so removeAt(i) does not shift events still to be visited.
    for (int i = (int) events.size() - 1; i >= 0; --i)
    {
        Event& e = events[(size_t) i];
        // An event starting after this stretch only counts down its delay.
        if (e.delay >= frames)
        {
            e.delay -= frames;
            continue;
        }
        // first is the event's start sample within this stretch; in later stretches it starts at
        // 0.
        const int first = e.delay;
        e.delay = 0;
        if (! renderEvent (e, first, frames, left, right))
            removeAt (i);
    }

    renderPads (left, right, frames);
    // Events and pads go through the lookahead delay together with the sub bus.
    applyLookahead (left, right, frames);

    // Robot signals are added after the lookahead, without delay.
    if (robotLeft != nullptr && robotRight != nullptr)
        for (int i = 0; i < frames; ++i)
        {
            left[i] += robotLeft[i];
            right[i] += robotRight[i];
        }

    now += frames;
}

//==============================================================================
void Voices::startPad (int id, double frequency, double amplitude)
{
    Pad pad;
    pad.id = id;
    pad.frequency = frequency;
    pad.amplitude = amplitude;
    // Two oscillators, one a little below and one a little above the frequency.
    pad.incrementA = frequency * 0.9976921765270234 / sampleRate;
    pad.incrementB = frequency * 1.0023131618421728 / sampleRate;

    // A pad with the same id is replaced by the fresh one, phases and envelope included.
    for (auto& p : pads)
        if (p.id == id)
        {
            p = pad;
            return;
        }

    // At the limit, the first released pad makes room; if none is released, the oldest goes.
    if ((int) pads.size() >= maxPads)
    {
        auto released = std::find_if (pads.begin(), pads.end(), [] (const Pad& p) { return ! p.held; });
        pads.erase (released != pads.end() ? released : pads.begin());
    }
    pads.push_back (pad);
}

void Voices::releasePads (int id)
{
    for (auto& p : pads)
        if (p.id == id)
            p.held = false;
}

void Voices::setPadCodes (int id, const int* codes, int count)
{
    if (codes == nullptr || count <= 0)
        return;

    Pad* pad = nullptr;
    // If several pads share the id, the last one is used.
    for (auto& p : pads)
        if (p.id == id)
            pad = &p;
    if (pad == nullptr)
        return;

    double table[32];
    double mean = 0.0;
    for (int i = 0; i < 32; ++i)
    {
        // Codes repeat to fill 32 entries and map 0..255 onto -1..1 (0 to -1, 255 to 1). The mean
        // is then removed and the peak set to 1, unless the table is nearly flat. Codes 0 and 255
        // give -1 and 1 alternating.
        table[i] = codes[i % count] / 127.5 - 1.0;
        mean += table[i];
    }
    mean /= 32.0;
    double peak = 0.0;
    for (double& x : table)
    {
        x -= mean;
        peak = std::max (peak, std::abs (x));
    }
    const double scale = peak > 0.001 ? 1.0 / peak : 1.0;
    for (int i = 0; i < 32; ++i)
        pad->target[i] = (float) (table[i] * scale);
}

void Voices::renderPads (float* left, float* right, int frames)
{
    const double sr = sampleRate;
    if (frames != padGlideFrames)
    {
        padGlideFrames = frames;
        // Glide per stretch, scaled so that the per-second rate does not depend on block size: 512
        // frames at 48 kHz give 0.04, and 1024 frames give 1 - 0.96² = 0.0784.
        padGlide = 1.0 - std::pow (0.96, frames * 48000.0 / (512.0 * sr));
    }
    const double glide = padGlide;
    const double rise = padRise;
    const double fall = padFall;
    const bool warm = padSound;

    for (auto& pad : pads)
    {
        for (int i = 0; i < 32; ++i)
            pad.table[i] += (float) ((pad.target[i] - pad.table[i]) * glide);

        const double f = pad.frequency;
        // The cutoff is 3 or 5 times the pitch, at most 4.5 kHz, and its coefficient is recomputed
        // only when it changes.
        const double cutoff = std::min (4500.0, f * (warm ? 3.0 : 5.0));
        if (cutoff != pad.filterCutoff)
        {
            pad.filterCutoff = cutoff;
            pad.filterCoefficient = onePole (cutoff, sr);
        }
        const double k = pad.filterCoefficient;
        const double incA = pad.incrementA;
        const double incB = pad.incrementB;
        const double scale = pad.amplitude * padLevel;
        double env = pad.envelope, pA = pad.phaseA, pB = pad.phaseB, subP = pad.subPhase;
        double fl = pad.filterLeft, fr = pad.filterRight;
        const bool held = pad.held;
        const float* table = pad.table;

        for (int i = 0; i < frames; ++i)
        {
            // Held pads rise linearly to 1 in 0.35 s; released ones fall with a 0.3 s time
            // constant.
            env = held ? std::min (env + rise, 1.0) : env * fall;
            pA = advance (pA, incA);
            pB = advance (pB, incB);
            double l, r;
            if (warm)
            {
                // The warm sound is two detuned saws sharing a sine an octave down; otherwise the
                // wave table from setPadCodes is read with linear interpolation.
                subP = advance (subP, 0.5 * incA);
                const double s = 0.6 * sinPhase (subP);
                l = 0.6 * (polyBlepSaw (pA, incA) + s);
                r = 0.6 * (polyBlepSaw (pB, incB) + s);
            }
            else
            {
                const double xa = pA * 32.0, xb = pB * 32.0;
                // Limited before the conversion: a phase that is not a
                // number must not index outside the table.
                const int ia = (int) std::min (31.0, xa), ib = (int) std::min (31.0, xb);
                // Interpolates between adjacent entries, with entry 31 wrapping to entry 0.
                l = table[ia] + (table[(ia + 1) & 31] - table[ia]) * (xa - ia);
                r = table[ib] + (table[(ib + 1) & 31] - table[ib]) * (xb - ib);
            }
            fl += (l - fl) * k;
            fr += (r - fr) * k;
            left[i] += (float) (env * fl * scale);
            right[i] += (float) (env * fr * scale);
        }

        pad.envelope = env;
        pad.phaseA = pA;
        pad.phaseB = pB;
        pad.subPhase = subP;
        pad.filterLeft = fl;
        pad.filterRight = fr;
    }

    // Released pads below 1e-4 are removed after rendering.
    pads.erase (std::remove_if (pads.begin(), pads.end(), [] (const Pad& p) { return ! p.held && p.envelope < 1e-4; }),
                pads.end());
}

//==============================================================================
void Voices::applyLookahead (float* left, float* right, int frames)
{
    // With no lookahead the stored delay is zeroed, so turning it on later clears the lines.
    if (lookahead < 1)
    {
        delayNow = 0;
        return;
    }

    const int size = delayLeft.size();
    // Limited to size - 2 samples: 12002 at 48 kHz.
    const int delay = std::min (lookahead, size - 2);
    // A new delay clears all three lines, so audio in flight is dropped rather than played at the
    // wrong time.
    if (delay != delayNow)
    {
        delayLeft.clear();
        delayRight.clear();
        delaySub.clear();
        delayNow = delay;
    }

    // Each sample comes out exactly `delay` samples after it went in.
    auto run = [&] (DelayLine& line, float* x)
    {
        float* b = line.buffer.data();
        int p = line.position;
        for (int i = 0; i < frames; ++i)
        {
            int from = p - delay;
            if (from < 0)
                from += size;
            const float out = b[from];
            b[p] = x[i];
            if (++p >= size)
                p = 0;
            x[i] = out;
        }
        line.position = p;
    };
    run (delayLeft, left);
    run (delayRight, right);
    // The sub bus is delayed alike, so it stays aligned with left and right.
    run (delaySub, sub.data());
}
} // namespace Swashels

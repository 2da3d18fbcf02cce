// The segment builder: tokens become one to three segments per phone with
// durations shaped by stress and neighbours, coarticulated formants, an
// intonation contour over the vowels, fitting to a target length and a tail;
// and the onset tightening that fits the part before the first vowel.

#include "engine/speech/Voice.h"

#include "engine/speech/LoudnessDb.h"
#include "engine/speech/Phones.h"
#include "engine/speech/WholeSamples.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Swashels::speech
{
namespace
{
// The values are compared with Phone::kind, and their order matters: tests such as "nextKind >=
// approximant" need every consonant class at or above approximant and both vowel kinds below it.
// kindAt's -1 for a missing phone or a pause falls below all of them, so reordering would change
// which neighbours count as consonants.
enum Kind
{
    vowel = 0,
    diphthong = 1,
    approximant = 2,
    nasal = 3,
    fricative = 4,
    stop = 5,
    affricate = 6,
    aspirate = 7
};

// Diphthongs count as vowels everywhere here: for the intonation ordinals, as nuclei, and when
// fitting to a target length.
bool isVowelKind (int kind) { return kind == vowel || kind == diphthong; }

// A null phone, as at either end of the tokens or at a pause, never matches, and names must agree
// exactly with the phone table.
bool named (const Phone* phone, const char* name) { return phone != nullptr && std::strcmp (phone->name, name) == 0; }

// length × num / den without overflow or rounding.
int64_t scaled (int64_t length, int64_t num, int64_t den)
{
    // The quotient truncates toward zero, so scaled (1000, 2, 3) gives 666; callers use it to
    // rescale lengths by a ratio of two sample counts.
    return (int64_t) ((__int128) length * num / den);
}

// Semitone offsets at the start and end of one vowel; the zeroed default is a flat contour, a
// pitch factor of 2^0 = 1.
struct Contour
{
    double start = 0.0, end = 0.0;
};

// Pitch offsets in semitones of the vowel with this ordinal among n vowels:
// a rise to the stressed peak, a fall after it, and the ending on the last.
Contour intonation (int ordinal, int n, int peakOrdinal, double amount, int ending)
{
    // A lilt of zero or below, or no vowels at all, gives a flat contour.
    if (amount <= 0.0 || n == 0)
        return {};

    Contour c;
    // A lone vowel falls from 0.3 to -0.3 before the ending and the amount are applied.
    if (n == 1)
        c = { 0.3, -0.3 };
    else if (ordinal < peakOrdinal)
    {
        // Before the peak the offsets climb in equal steps from -0.3 toward 0.8, each vowel
        // starting where the last ended: with peakOrdinal 2, vowel 0 runs -0.3 to 0.25 and vowel 1
        // runs 0.25 to 0.8. Here peakOrdinal is at least 1, so e is never zero.
        const double e = peakOrdinal;
        const double j = ordinal;
        c = { 1.1 * j / e - 0.3, 1.1 * (j + 1.0) / e - 0.3 };
    }
    else if (ordinal == peakOrdinal)
        c = { 1.0, peakOrdinal == n - 1 ? -0.3 : 0.5 };
    else
    {
        // The peak starts at 1.0 and ends at 0.5, or at -0.3 when it is the last vowel. After it
        // the offsets fall in equal steps from 0.3 to -0.8, and e is at least 1 because the peak
        // cannot be last here. With n = 4 and the peak at 1, vowel 2 runs 0.3 to -0.25 and vowel 3
        // runs -0.25 to -0.8.
        const double e = n - 1 - peakOrdinal;
        const double j = ordinal - peakOrdinal - 1;
        c = { 0.3 - 1.1 * j / e, 0.3 - 1.1 * (j + 1.0) / e };
    }

    // Only the last vowel takes the ending. 3 raises its end by 0.5, 2 replaces the contour with a
    // rise from at most 0 to 1.4, and 1 lowers its end by 0.5. Any other value leaves the contour
    // as shaped.
    if (ordinal == n - 1)
    {
        if (ending == 3)
            c.end += 0.5;
        else if (ending == 2)
            c = { std::min (c.start, 0.0), 1.4 };
        else if (ending == 1)
            c.end -= 0.5;
    }
    // build passes twice the lilt as amount, so a lilt of 1 puts a non-final peak at 2 semitones.
    return { c.start * amount, c.end * amount };
}

// Only these six fields come from the arguments; every other field keeps its Segment default until
// the caller sets length, levels and pitch.
Segment withFormants (double f1, double f2, double f3, double b1, double b2, double b3)
{
    Segment g;
    g.f1 = (float) f1;
    g.f2 = (float) f2;
    g.f3 = (float) f3;
    g.b1 = (float) b1;
    g.b2 = (float) b2;
    g.b3 = (float) b3;
    return g;
}

// Fricatives, releases and aspiration before an approximant take their band-passed noise shape
// from the phone through here.
void setNoise (Segment& g, const Phone& phone)
{
    g.band1Freq = phone.band1Freq;
    g.band1Level = phone.band1Level;
    g.band2Freq = phone.band2Freq;
    g.band2Level = phone.band2Level;
    g.hissLevel = phone.hissLevel;
}
} // namespace

// Each phone token becomes one to three segments in order, and a null phone is a pause of
// token.pause milliseconds. A positive targetLength then rescales the nuclei, and a tail always
// ends the list, so even no tokens yield one segment.
void Voice::build (std::vector<Segment>& out, const Token* tokens, int64_t count, double targetLength,
                   const Settings& utteranceSettings) const
{
    out.clear();
    // A null token array or a negative count is treated as empty, leaving only the tail.
    if (tokens == nullptr || count < 0)
        count = 0;

    const double rate = sampleRate;
    // A non-finite speed falls back to 1, and speed is floored at 0.25, so no length exceeds four
    // times its milliseconds. samples divides by speed: at 48000 Hz, 95 ms is 4560 samples at
    // speed 1 and 2280 at speed 2.
    const double speed = std::isfinite (utteranceSettings.speed) ? utteranceSettings.speed : 1.0;
    const double s = std::max (speed, 0.25);
    // formantScale multiplies every formant frequency built here but no bandwidth; a non-finite
    // value leaves them unscaled.
    const double k = std::isfinite (utteranceSettings.formantScale) ? utteranceSettings.formantScale : 1.0;
    const auto samples = [rate, s] (double ms) { return std::max<int64_t> (0, wholeSamples (ms * rate / (1000.0 * s))); };

    // Outside the tokens phoneAt gives null and kindAt gives -1, as for a pause, so neighbour
    // tests at the edges see silence. Only isPause tells a real pause from the ends.
    const auto phoneAt = [tokens, count] (int64_t i) -> const Phone* { return i >= 0 && i < count ? tokens[i].phone : nullptr; };
    const auto kindAt = [&phoneAt] (int64_t i) { const Phone* p = phoneAt (i); return p != nullptr ? p->kind : -1; };
    const auto isPause = [tokens, count] (int64_t i) { return i >= 0 && i < count && tokens[i].phone == nullptr; };
    // The next phone after i that is neither a stop nor HH, across pauses.
    const auto nextOpen = [tokens, count] (int64_t i) -> const Phone*
    {
        // Pauses are skipped too, so a stop before a pause still takes its shape from the next
        // vowel, approximant, nasal, fricative or affricate.
        for (int64_t j = i + 1; j < count; ++j)
            if (const Phone* p = tokens[j].phone; p != nullptr && p->kind != stop && p->kind != aspirate)
                return p;
        return nullptr;
    };

    // Vowel analysis.
    int n = 0;
    // n counts vowels in the same order in which the main loop numbers them with vowelOrdinal.
    // peakOrdinal is the first vowel with stress 1, or the first vowel when none has it.
    int peakOrdinal = -1;
    for (int64_t i = 0; i < count; ++i)
        if (isVowelKind (kindAt (i)))
        {
            if (peakOrdinal < 0 && tokens[i].stress == 1)
                peakOrdinal = n;
            ++n;
        }
    if (peakOrdinal < 0)
        peakOrdinal = 0;

    // A non-finite lilt gives amount 0, so there is no contour at all.
    const double amount = 2.0 * (std::isfinite (utteranceSettings.lilt) ? utteranceSettings.lilt : 0.0);
    const int ending = utteranceSettings.ending;
    // offset is the semitone offset at which consonants and pauses sound. It starts at the first
    // vowel's start so the onset leads into it, and each vowel leaves it at its own end.
    double offset = n > 0 ? intonation (0, n, peakOrdinal, amount, ending).start : 0.0;
    int vowelOrdinal = 0;

    // One token adds at most three segments (closure, release, aspiration) and the tail adds one,
    // so stopping at this limit keeps the finished list at or below segmentCapacity - 5.
    const size_t limit = segmentCapacity - 8;

    for (int64_t i = 0; i < count && out.size() < limit; ++i)
    {
        const Token& token = tokens[i];
        const Phone* phone = token.phone;
        // flat is 2^(offset/12) for every non-vowel segment of this token; an offset of 1.2
        // semitones gives about 1.072.
        const float flat = (float) std::exp2 (offset / 12.0);

        if (phone == nullptr)
        {
            // A pause takes neutral formants scaled by k and holds the current pitch, and its
            // length is divided by speed like every other length.
            Segment g = withFormants (500.0 * k, 1500.0 * k, 2500.0 * k, 70.0, 100.0, 150.0);
            g.length = samples (token.pause);
            g.transition = 16.0f;
            g.pitchStart = g.pitchEnd = flat;
            out.push_back (g);
            continue;
        }

        const int kind = phone->kind;
        const bool isVowel = isVowelKind (kind);
        const Phone* prev = phoneAt (i - 1);
        const Phone* next = phoneAt (i + 1);
        const int prevKind = kindAt (i - 1);
        const int nextKind = kindAt (i + 1);
        // A pause or either end of the tokens counts as a word edge; final also holds when the
        // token carries a boundary.
        const bool initial = i == 0 || isPause (i - 1);
        const bool final = i == count - 1 || token.boundary || isPause (i + 1);
        const double f1 = phone->f1 * k, f2 = phone->f2 * k, f3 = phone->f3 * k;
        // The decibel value becomes an amplitude factor, so +6 dB gives about 2.0 and 0 dB gives
        // 1. It scales voicing only for vowels, approximants and nasals.
        const double lift = std::pow (10.0, loudnessDb (phone->name) / 20.0);

        // d is in milliseconds, and the factors below multiply. A 100 ms unstressed vowel at a
        // boundary gets 100 * 0.62 * 1.25 = 77.5 ms, and stress values other than 0 and 2 leave d
        // unchanged.
        double d = phone->duration;
        if (token.stress == 0)
            d *= isVowel ? 0.62 : 0.8;
        else if (token.stress == 2)
            d *= 0.85;
        if (kind == approximant && (prevKind == fricative || prevKind == stop))
            d *= 1.25;
        if (isVowel && token.boundary)
            d *= 1.25;
        // An R between a vowel and a consonant inside a word shrinks to 0.3. The kind test rejects
        // -1 and the vowels, so only a real consonant after the R counts.
        if (named (phone, "R") && isVowelKind (prevKind) && nextKind >= approximant && ! token.boundary)
            d *= 0.3;
        // A vowel before R plus a consonant, and an unstressed vowel between nasals, are
        // lengthened by 0.3. An unstressed vowel before such an R ends at 0.62 * 1.3 = 0.806 of
        // its duration.
        if (isVowel && named (next, "R") && kindAt (i + 2) >= approximant)
            d *= 1.3;
        if (isVowel && token.stress == 0 && prevKind == nasal && nextKind == nasal)
            d *= 1.3;

        if (isVowel)
        {
            // vowelOrdinal advances only here, matching the earlier count, so the last vowel gets
            // the ending.
            const Contour contour = intonation (vowelOrdinal++, n, peakOrdinal, amount, ending);
            Segment g = withFormants (f1, f2, f3, 70.0, 100.0, 150.0);
            g.length = samples (d);
            // Voicing is the loudness factor itself, so a vowel listed above 0 dB drives voicing
            // above 1.
            g.voicing = (float) lift;
            g.nucleus = true;
            // A diphthong glides to its own End values. A plain vowel before a nasal ends 70 % of
            // the way to the nasal's f2 and f3, with NG taking fixed values: a vowel f2 of 1200
            // before a nasal f2 of 1700 ends at 1550, times k. Other vowels leave the End fields
            // unset, and controlTick treats f1End above 0 as moving.
            if (kind == diphthong)
            {
                g.f1End = (float) (phone->f1End * k);
                g.f2End = (float) (phone->f2End * k);
                g.f3End = (float) (phone->f3End * k);
            }
            else if (nextKind == nasal)
            {
                // The vowel already moves toward the nasal's place.
                const bool ng = named (next, "NG");
                const double nasalF2 = ng ? 2200.0 : next->f2;
                const double nasalF3 = ng ? 2400.0 : next->f3;
                g.f1End = (float) (phone->f1 * k);
                g.f2End = (float) ((phone->f2 + 0.7 * (nasalF2 - phone->f2)) * k);
                g.f3End = (float) ((phone->f3 + 0.7 * (nasalF3 - phone->f3)) * k);
            }

            // transition is how many milliseconds controlTick takes to glide the formants from
            // where they were. The tests run in order, and other approximants, the start and a
            // pause all fall back to 10.
            float transition = 10.0f;
            if (isVowelKind (prevKind))
                transition = 60.0f;
            else if (named (prev, "L"))
                transition = 25.0f;
            else if (named (prev, "W") || named (prev, "Y"))
                transition = 60.0f;
            else if (named (prev, "R"))
                transition = 70.0f;
            else if (prevKind == nasal)
                transition = 80.0f;
            else if (prevKind == stop || prevKind == affricate)
                transition = 40.0f;
            else if (prevKind == fricative || prevKind == aspirate)
                transition = 30.0f;
            g.transition = transition;
            // offset keeps the contour's end, so the consonants that follow continue at that
            // pitch.
            g.pitchStart = (float) std::exp2 (contour.start / 12.0);
            g.pitchEnd = (float) std::exp2 (contour.end / 12.0);
            offset = contour.end;
            out.push_back (g);
            continue;
        }

        if (kind == approximant)
        {
            // Only W and Y are glides. They get a wider b1 and full voicing, and tightenOnset uses
            // g.glide to keep them at least 75 ms.
            const bool glide = named (phone, "W") || named (phone, "Y");
            const bool isR = named (phone, "R");
            const bool afterStop = prevKind == stop;

            // A syllable-final R after a vowel becomes an extra nucleus of a fixed 95 ms that
            // ignores d. It is stretched with the vowels and counts as the first nucleus in
            // tightenOnset, but it takes no contour and leaves offset alone.
            if (isR && token.boundary && isVowelKind (prevKind))
            {
                // A syllable-final R after a vowel is sung as an r-coloured vowel.
                Segment g = withFormants (450.0 * k, 1300.0 * k, 1650.0 * k, 80.0, 120.0, 150.0);
                g.length = samples (95.0);
                g.voicing = 0.7f;
                g.nucleus = true;
                g.transition = 60.0f;
                g.pitchStart = g.pitchEnd = flat;
                out.push_back (g);
                continue;
            }

            double a2 = f2, a3 = f3;
            // An L with no vowel after it, including at the end or before a pause, takes fixed f2
            // and f3; an R after P or B takes a fixed f2.
            if (named (phone, "L") && ! isVowelKind (nextKind))
            {
                a2 = 950.0 * k; // dark L
                a3 = 2600.0 * k;
            }
            if (isR && (named (prev, "P") || named (prev, "B")))
                a2 = 1350.0 * k;

            Segment g = withFormants (f1, a2, a3, glide ? 90.0 : 60.0, 120.0, 150.0);
            g.voicing = (float) ((glide ? 1.0 : (afterStop ? 0.75 : 0.55)) * lift);
            g.glide = glide;
            g.pitchStart = g.pitchEnd = flat;

            // After a voiceless stop a non-glide approximant is split: the first 45 % is unvoiced
            // breath through the same shape, and the rest is voiced, so 80 ms gives 36 then 44 ms.
            // prev is non-null here because only a real phone has kind stop.
            if (afterStop && prev->voiced == 0 && ! glide)
            {
                Segment devoiced = g;
                devoiced.length = samples (0.45 * d);
                devoiced.voicing = 0.0f;
                devoiced.aspiration = 0.85f;
                devoiced.transition = 10.0f;
                out.push_back (devoiced);
                g.length = samples (0.55 * d);
                g.transition = 10.0f;
            }
            else if (afterStop)
            {
                // After a voiced stop, or for a glide after any stop, the whole length stays
                // voiced with a 15 ms transition; elsewhere the transition is 40 ms.
                g.length = samples (d);
                g.transition = 15.0f;
            }
            else
            {
                g.length = samples (d);
                g.transition = 40.0f;
            }
            out.push_back (g);
            continue;
        }

        if (kind == nasal)
        {
            // A word-final NG takes fixed formants and narrower bandwidths, and every nasal is
            // quieter at a word start.
            const bool finalNg = named (phone, "NG") && token.boundary;
            Segment g = finalNg ? withFormants (f1, 2200.0 * k, 2450.0 * k, 110.0, 90.0, 150.0)
                                : withFormants (f1, f2, f3, 110.0, 150.0, 250.0);
            g.voicing = (float) ((initial ? 0.4 : 0.5) * lift);
            // The lengths are chosen in order: word-initial 0.8 of d whatever follows, before a
            // stop or affricate 0.7, word-final NG 1.15, and d otherwise.
            if (initial)
                g.length = samples (0.8 * d);
            else if (nextKind == stop || nextKind == affricate)
                g.length = samples (0.7 * d);
            else if (finalNg)
                g.length = samples (1.15 * d);
            else
                g.length = samples (d);
            g.transition = 40.0f;
            g.pitchStart = g.pitchEnd = flat;
            out.push_back (g);
            continue;
        }

        if (kind == fricative)
        {
            Segment g = withFormants (f1, f2, f3, 70.0, 100.0, 150.0);
            g.length = samples (d);
            // A voiced fricative keeps some voicing, with both voicing and frication lower at a
            // boundary. A voiceless one sets only frication, so its voicing stays at the Segment
            // default.
            if (phone->voiced != 0)
            {
                g.voicing = token.boundary ? 0.5f : 0.6f;
                g.frication = token.boundary ? 0.7f : 1.0f;
            }
            else
                g.frication = 1.0f;
            setNoise (g, *phone);
            g.transition = 25.0f;
            g.pitchStart = g.pitchEnd = flat;
            out.push_back (g);
            continue;
        }

        if (kind == stop || kind == affricate)
        {
            const bool isAffricate = kind == affricate;
            const bool voiced = phone->voiced != 0;
            const bool isP = named (phone, "P");
            const bool isB = named (phone, "B");

            Segment closure = withFormants (f1, f2, f3, 150.0, 100.0, 150.0);
            // The closure is 12 ms at a word start whatever d is, 45 ms for an affricate, d + 12
            // for P and d otherwise. A voiced closure keeps a trace of voicing that fades with the
            // 25 ms fall, for which controlTick has a precomputed step.
            closure.length = initial ? samples (12.0) : isAffricate ? samples (45.0) : isP ? samples (d + 12.0) : samples (d);
            closure.voicing = voiced ? 0.05f : 0.0f;
            closure.voicingFall = 25.0f;
            closure.transition = 35.0f;
            closure.pitchStart = closure.pitchEnd = flat;
            out.push_back (closure);

            Segment release = withFormants (f1, f2, f3, 70.0, 100.0, 150.0);
            setNoise (release, *phone);
            // a scales the release noise: 1.6 for affricates, 1.3 for voiced and 3.2 for voiceless
            // stops, raised for B and P and cut to 0.4 at a word end. A voiceless word-final P
            // gives 3.2 * 1.5 * 0.4 = 1.92, so its frication is 1.344.
            double a = isAffricate ? 1.6 : voiced ? 1.3 : 3.2;
            if (isB)
            {
                a *= 1.8;
                release.hissLevel = 0.08f;
            }
            if (isP)
            {
                a *= 1.5;
                release.hissLevel = 0.07f;
            }
            if (final && ! isAffricate)
                a *= 0.4;
            // For K and G the first band follows 1.15 times the unscaled f2 of the next open
            // phone, clamped to 1400..3000 Hz, and the second sits 1.75 times higher. An f2 of
            // 1800 gives 2070 and 3622.5 Hz, and with no open phone the table bands stay.
            if (named (phone, "K") || named (phone, "G"))
                if (const Phone* open = nextOpen (i))
                {
                    // A velar's burst takes the colour of the vowel it opens into.
                    release.band1Freq = (float) std::clamp (1.15 * open->f2, 1400.0, 3000.0);
                    release.band2Freq = (float) (1.75 * release.band1Freq);
                }
            // An affricate's release lasts d minus 40 ms, which samples clamps at 0 for a shorter
            // d; stop bursts last 12 ms for P and 8 ms otherwise.
            release.length = isAffricate ? samples (d - 40.0) : isP ? samples (12.0) : samples (8.0);
            if (voiced)
                release.voicing = 0.3f;
            else
                release.aspiration = 0.3f;
            release.frication = (float) (0.7 * a);
            // fixed keeps the release out of both kinds of length fitting and makes controlTick
            // jump straight to its formants. burst makes controlTick restart the burst envelope
            // instead of gliding frication.
            release.fixed = true;
            release.burst = ! isAffricate;
            release.transition = 35.0f;
            release.pitchStart = release.pitchEnd = flat;
            out.push_back (release);

            // The aspiration takes the shape of the next open phone, or of the stop itself if
            // there is none. P aspirates harder and longer, and a word-final stop gets half the
            // level over 18 ms.
            if (! voiced)
            {
                const Phone* open = nextOpen (i);
                const Phone& shape = open != nullptr ? *open : *phone;
                Segment aspiration = withFormants (shape.f1 * k, shape.f2 * k, shape.f3 * k, 70.0, 100.0, 150.0);
                double level = isP ? 0.95 : 0.45;
                if (final)
                {
                    level *= 0.5;
                    aspiration.length = samples (18.0);
                }
                else
                    aspiration.length = isAffricate ? samples (12.0) : isP ? samples (55.0) : samples (28.0);
                // Before an approximant a stop's aspiration becomes 25 ms at 0.8, replacing the
                // final values, and stops other than P add their own noise bands at frication 0.4.
                if (! isAffricate && nextKind == approximant)
                {
                    aspiration.length = samples (25.0);
                    level = 0.8;
                    if (! isP)
                    {
                        aspiration.frication = 0.4f;
                        setNoise (aspiration, *phone);
                    }
                }
                aspiration.aspiration = (float) level;
                aspiration.transition = 40.0f;
                aspiration.pitchStart = aspiration.pitchEnd = flat;
                out.push_back (aspiration);
            }
            continue;
        }

        // HH: breath through the shape of what comes next; with nothing after
        // it the tract stays where the previous phone left it.
        Segment g;
        // With nothing open ahead, HH keeps the shape the previous segment ended on, using its End
        // values when it moves, tested as controlTick tests them. HH with nothing before or after
        // it falls back to the neutral shape.
        if (const Phone* open = nextOpen (i))
            g = withFormants (open->f1 * k, open->f2 * k, open->f3 * k, 70.0, 100.0, 150.0);
        else if (! out.empty())
        {
            const Segment& last = out.back();
            const bool moves = last.f1End > 0.0f;
            g = withFormants (moves ? last.f1End : last.f1, moves ? last.f2End : last.f2, moves ? last.f3End : last.f3,
                              70.0, 100.0, 150.0);
        }
        else
            g = withFormants (500.0 * k, 1500.0 * k, 2500.0 * k, 70.0, 100.0, 150.0);
        g.length = samples (d);
        g.aspiration = 0.9f;
        g.transition = 25.0f;
        g.pitchStart = g.pitchEnd = flat;
        out.push_back (g);
    }

    // Fitting to the target length: vowels take up what the consonants leave.
    if (targetLength > 0.0)
    {
        // targetLength is in seconds, and the fit runs only with at least one nucleus, splitting
        // the lengths into nuclei and the rest.
        int64_t nuclei = 0, others = 0;
        for (const auto& g : out)
            (g.nucleus ? nuclei : others) += g.length;

        if (nuclei > 0)
        {
            // least is the smallest total the nuclei may shrink to: 30 ms, or their own total if
            // that is less. When the rest fits, the nuclei share target - others; at 48000 Hz a
            // 0.5 s target with nuclei of 12000 and others of 9000 scales each nucleus by 15000 /
            // 12000.
            const int64_t target = wholeSamples (std::min (targetLength * rate, 1.0e15));
            const int64_t least = std::min (nuclei, wholeSamples (0.03 * rate));
            int64_t total = target - others;

            // Otherwise loose consonants are scaled toward room. None is cut below its floor (20
            // ms for aspiration, 40 ms for voicing or frication, 3 ms for silence), and none is
            // lengthened to reach it; floors ignore speed. A voiced 3000-sample consonant with
            // others 6000 and room 3360 would scale to 1680 but stays at 1920 at 48000 Hz.
            if (others > target - least)
            {
                const int64_t room = std::max<int64_t> (target - least, 0);
                const int64_t floor20 = wholeSamples (20.0 * rate / 1000.0);
                const int64_t floor40 = wholeSamples (40.0 * rate / 1000.0);
                const int64_t floor3 = wholeSamples (3.0 * rate / 1000.0);
                int64_t shrunk = 0;
                for (auto& g : out)
                {
                    if (g.nucleus)
                        continue;
                    if (! g.fixed)
                    {
                        const int64_t floor = g.aspiration > 0.0f ? floor20
                                            : g.voicing > 0.0f    ? floor40
                                            : g.frication > 0.0f  ? floor40
                                                                  : floor3;
                        g.length = std::max (scaled (g.length, room, others), std::min (g.length, floor));
                    }
                    shrunk += g.length;
                }
                // The nuclei get what the shrunken consonants really leave, but never less than
                // least, so the total can exceed the target.
                total = std::max (target - shrunk, least);
            }

            // All nuclei scale by one ratio, keeping their relative lengths.
            for (auto& g : out)
                if (g.nucleus)
                    g.length = scaled (g.length, total, nuclei);
        }
    }

    // Tail: lets the levels fall where the utterance ended.
    Segment tail = out.empty() ? withFormants (500.0 * k, 1500.0 * k, 2500.0 * k, 70.0, 100.0, 150.0)
                               : withFormants (out.back().f1, out.back().f2, out.back().f3, 70.0, 100.0, 150.0);
    // The tail copies the last segment's starting formants, not its End values, and holds its end
    // pitch. It is added after fitting, so it lies outside targetLength.
    const float lastPitch = out.empty() ? 1.0f : out.back().pitchEnd;
    tail.length = samples (60.0);
    tail.pitchStart = tail.pitchEnd = lastPitch;
    tail.transition = 40.0f;
    out.push_back (tail);
}

// Squeezes the segments before the first nucleus toward budget samples, leaving fixed ones alone.
void Voice::tightenOnset (std::vector<Segment>& list, int64_t budget) const
{
    int64_t q = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].nucleus)
        {
            q = (int64_t) i;
            break;
        }
    // q <= 0 covers both no nucleus and a list that starts with one.
    if (q <= 0)
        return;

    int64_t loose = 0, fixedTotal = 0;
    for (int64_t i = 0; i < q; ++i)
        (list[(size_t) i].fixed ? fixedTotal : loose) += list[(size_t) i].length;
    // loose of at least 1 also keeps the division in scaled away from zero.
    if (loose < 1 || budget >= loose + fixedTotal)
        return;

    // room is what budget leaves after the fixed segments, never below 0. With budget 2400, fixed
    // 400 and loose 4000, each loose segment scales by 2000 / 4000.
    const int64_t room = std::max<int64_t> (budget - fixedTotal, 0);
    const auto floorOf = [this] (double ms) { return wholeSamples (ms * sampleRate / 1000.0); };
    // The floors are checked in order, so a voiced glide keeps 75 ms, and a segment already
    // shorter than its floor is not lengthened. At 48000 Hz a 3000-sample frication segment scaled
    // to 1500 stays at 2160. Floors ignore speed, so the onset can stay longer than budget.
    const int64_t glideFloor = floorOf (75.0), breathFloor = floorOf (20.0), soundFloor = floorOf (45.0),
                  silentFloor = floorOf (4.0);
    for (int64_t i = 0; i < q; ++i)
    {
        auto& g = list[(size_t) i];
        if (g.fixed)
            continue;
        const int64_t floor = g.glide ? glideFloor
                            : g.aspiration > 0.0f ? breathFloor
                            : g.voicing > 0.0f    ? soundFloor
                            : g.frication > 0.0f  ? soundFloor
                                                  : silentFloor;
        g.length = std::max (scaled (g.length, room, loose), std::min (g.length, floor));
    }
}
} // namespace Swashels::speech

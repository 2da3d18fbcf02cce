// What the robot scheduling does to a voice: starting queued utterances
// (with onset tightening, accent and the held sung vowel), release, cut,
// cancel, their delayed forms, and retuning.

#include "engine/speech/Voice.h"

#include <algorithm>
#include <cmath>

namespace Swashels::speech
{
namespace
{
// Seconds are turned into samples by samplesIn, so this gives the held vowel a length far longer
// than any real note, which only release or cut brings back down.
constexpr double heldSeconds = 600.0; // a sung vowel lasts until released
// Multiplies the frication of the fixed segments before the first vowel when an utterance carries
// an accent.
constexpr double accentFactor = 1.5;
// Used both as the deferred glide time and, divided by three, as the time constant of an immediate
// retune.
constexpr double retuneGlideSeconds = 0.06;
} // namespace

// Starts every queued utterance whose startOffset equals i; at i == 0 it also starts those with a
// negative offset, so late entries are not lost. If several match, each rebuilds the voice in turn
// and the last one in queue order is left playing.
void Voice::startDue (int i)
{
    const int queued = std::clamp (pendingCount, 0, (int) queueCapacity);
    for (int q = 0; q < queued; ++q)
    {
        const int start = pending[(size_t) q].startOffset;
        if (start == i || (i == 0 && start < 0))
            startUtterance (pending[(size_t) q]);
    }
}

void Voice::startUtterance (const Utterance& utterance)
{
    settings = utterance.settings;
    // A non-finite pitch falls back to 110 Hz, and a negative one becomes 0.
    pitchHz = std::isfinite (utterance.pitchHz) ? std::max (utterance.pitchHz, 0.0) : 110.0;
    glideRatio = 1.0;
    glideTarget = 0.0;

    const int64_t count = std::clamp<int64_t> (utterance.count, 0, maxTokens);
    build (segments, utterance.tokens.data(), count, utterance.targetLength, settings);
    // A negative onset budget means the onset is not tightened.
    if (utterance.onsetBudget >= 0)
        tightenOnset (segments, utterance.onsetBudget);

    int first = -1, last = -1;
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].nucleus)
        {
            if (first < 0)
                first = (int) i;
            last = (int) i;
        }

    // With no vowel, first stays -1, so the loop does not run and the accent has no effect.
    if (utterance.accent)
        for (int i = 0; i < first; ++i)
            if (segments[(size_t) i].fixed)
                segments[(size_t) i].frication = (float) (segments[(size_t) i].frication * accentFactor);

    firstVowel = first;
    cursor = 0;
    position = 0;
    lastSegment = -1;
    heldIndex = -1;
    cutPoint = -1;
    releaseAt = -1;
    cutAt = -1;

    // Singing holds the last vowel; its real length is kept in heldLength so that release or cut
    // can restore it if it has not started yet.
    if (utterance.sing && last >= 0)
    {
        heldIndex = last;
        heldLength = segments[(size_t) last].length;
        segments[(size_t) last].length = samplesIn (heldSeconds);
    }
}

// Also clears sing on queued utterances so they will not hold either. A held vowel already passed
// (h < cursor) keeps its length; the current one ends 25 ms (quick) or 40 ms after the present
// position.
void Voice::release (bool quick)
{
    for (int q = 0; q < std::clamp (pendingCount, 0, (int) queueCapacity); ++q)
        pending[(size_t) q].sing = false;

    const int64_t count = (int64_t) segments.size();
    const int h = heldIndex;
    if (h < 0 || h >= count)
        return;

    auto& held = segments[(size_t) h];
    if (h == cursor)
        held.length = position + samplesIn (quick ? 0.025 : 0.04);
    else if (h > cursor)
        held.length = heldLength;
    // Integer scaling: a 1000-sample segment becomes 900.
    if (quick)
        for (int64_t j = h + 1; j < count; ++j)
            segments[(size_t) j].length = segments[(size_t) j].length * 9 / 10;
    // Marks where a later cut() begins trimming.
    cutPoint = h + 1;
    heldIndex = -1;
}

void Voice::releaseAfter (int delay, bool quick)
{
    // Negative delays become 0; -1, set by startUtterance and cancel, means nothing is scheduled.
    releaseAt = std::max (delay, 0);
    quickRelease = quick;
}

void Voice::cutAfter (int delay)
{
    cutAt = std::max (delay, 0);
}

void Voice::cut()
{
    for (int q = 0; q < std::clamp (pendingCount, 0, (int) queueCapacity); ++q)
        pending[(size_t) q].sing = false;

    const int64_t count = (int64_t) segments.size();
    const int h = heldIndex;
    if (h >= 0 && h < count)
    {
        auto& held = segments[(size_t) h];
        if (h == cursor)
            held.length = position + samplesIn (0.02);
        else if (h > cursor)
            held.length = heldLength;
        // The final segment keeps its length; everything between the held vowel and it is zeroed.
        for (int64_t j = h + 1; j < count - 1; ++j)
            segments[(size_t) j].length = 0;
        heldIndex = -1;
        // This path returns before cutPoint is reset, so a held cut leaves cutPoint as it was.
        return;
    }

    const int c = cutPoint;
    if (c >= 0 && c < count)
    {
        const int64_t end = position + samplesIn (0.015);
        for (int64_t j = std::max<int64_t> (c, cursor); j < count - 1; ++j)
        {
            auto& g = segments[(size_t) j];
            // The current segment can only get shorter (at most 15 ms past position), never
            // longer; later ones are zeroed.
            g.length = j == cursor ? std::min (g.length, end) : 0;
        }
    }
    cutPoint = -1;
}

void Voice::cancel()
{
    pendingCount = 0;
    releaseAt = -1;
    cutAt = -1;
    if (! hasCurrentSegment())
        return;

    const int64_t count = (int64_t) segments.size();
    if (cursor < count - 1)
    {
        auto& current = segments[(size_t) cursor];
        current.length = std::min (current.length, position + samplesIn (0.015));
        for (int64_t j = cursor + 1; j < count - 1; ++j)
            segments[(size_t) j].length = 0;
    }
    heldIndex = -1;
    cutPoint = -1;
}

// A retune only happens if a vowel still lies ahead of the cursor.
void Voice::glideTo (double hz)
{
    glideTarget = 0.0;
    if (! hasCurrentSegment() || ! std::isfinite (hz))
        return;

    bool nucleusFollows = false;
    for (size_t j = (size_t) cursor + 1; j < segments.size() && ! nucleusFollows; ++j)
        nucleusFollows = segments[j].nucleus;
    if (! nucleusFollows)
        return;

    if (segments[(size_t) cursor].nucleus)
    {
        // Inside a vowel the pitch changes when the vowel ends.
        glideTarget = hz;
        glideTime = retuneGlideSeconds;
        return;
    }
    // Keeps the sounding pitch continuous: at 220 Hz with ratio 1, retuning to 110 gives ratio 2,
    // so pitchHz × glideRatio stays 220. The max guards against dividing by zero.
    glideRatio = pitchHz * glideRatio / std::max (hz, 1.0);
    pitchHz = hz;
    // At 48 kHz the divisor is 0.06 × 48000 / 3 = 960, so the coefficient is exp(−1/960), about
    // 0.99896.
    glideCoefficient = std::exp (-1.0 / std::max (retuneGlideSeconds * sampleRate / 3.0, 1.0));
}
} // namespace Swashels::speech

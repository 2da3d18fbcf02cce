// The robot voices stage: the eight formant voices render one stretch each,
// with vibrato that grows on sung notes, panned into the robot bus; and the
// voice operations the engine core calls on them.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace Swashels
{
namespace
{
// Full vibrato depth: a wheel at 1 gives 70 cents, the automatic ramp at most half of it.
constexpr double vibratoFullCents = 70.0;
} // namespace

// The robot bus pointers stay null unless something is rendered; when no voice sounds or a buffer
// is shorter than the stretch, every voice still skips the frames so it keeps time.
void Engine::renderRobotVoices (int frames)
{
    voices.robotLeft = nullptr;
    voices.robotRight = nullptr;
    if (frames <= 0)
        return;
    frames = std::min (frames, maxStretch);

    bool anySounding = false;
    for (const auto& voice : robotVoices)
        anySounding = anySounding || ! voice.isIdle();
    const auto fits = [frames] (const std::vector<float>& buffer) { return (int) buffer.size() >= frames; };
    if (! anySounding || ! fits (robotMono) || ! fits (robotLeft) || ! fits (robotRight))
    {
        for (auto& voice : robotVoices)
            voice.skip (frames);
        return;
    }

    // Sung notes take one beat, then their vibrato grows over the next beat.
    const double wheelCents = vibratoFullCents * settings.wheelVibrato;
    for (int v = 0; v < robotVoiceCount; ++v)
    {
        auto& voice = robotVoices[(size_t) v];
        double cents = wheelCents;
        // At 120 bpm a beat is 0.5 s; 0.75 s after the start x is 0.5, the ramp 0.25, giving 17.5
        // cents unless the wheel asks for more, and after two beats it stays at 35.
        if (settings.autoVibrato && voice.isSinging())
        {
            const double t = (double) (clock - voiceStart[(size_t) v]) / sampleRate;
            const double beat = 60.0 / std::max (settings.tempo, 20.0);
            const double x = (t - beat) / beat;
            const double ramp = x < 0.0 ? 0.0 : 0.5 * std::min (x, 1.0);
            cents = vibratoFullCents * std::max (ramp, settings.wheelVibrato);
        }
        voice.vibratoCents = cents;
    }

    float* const left = robotLeft.data();
    float* const right = robotRight.data();
    float* const mono = robotMono.data();
    std::fill (left, left + frames, 0.0f);
    std::fill (right, right + frames, 0.0f);

    for (int v = 0; v < robotVoiceCount; ++v)
    {
        auto& voice = robotVoices[(size_t) v];
        if (voice.isIdle())
        {
            voice.skip (frames);
            continue;
        }
        std::fill (mono, mono + frames, 0.0f);
        voice.render (mono, frames);

        // Equal-power pan: p = 0 sends about 0.707 to each side, p = 1 everything to the right.
        const double p = std::clamp (voicePan[(size_t) v], -1.0, 1.0);
        const float toLeft = (float) std::sqrt ((1.0 - p) / 2.0);
        const float toRight = (float) std::sqrt ((1.0 + p) / 2.0);
        for (int i = 0; i < frames; ++i)
        {
            left[i] += mono[i] * toLeft;
            right[i] += mono[i] * toRight;
        }
    }

    voices.robotLeft = left;
    voices.robotRight = right;
}

bool Engine::voiceInUtterance (int voice) const
{
    if (voice < 0 || voice >= robotVoiceCount)
        return false;
    const auto& v = robotVoices[(size_t) voice];
    // A voice is in an utterance while it has queued segments or a current one.
    return v.pendingCount > 0 || v.hasCurrentSegment();
}

double Engine::voicePitch (int voice) const
{
    if (voice < 0 || voice >= robotVoiceCount)
        return 0.0;
    const auto& v = robotVoices[(size_t) voice];
    // A gliding voice reports where it is heading, not where it is.
    return v.glideTarget > 0.0 ? v.glideTarget : v.pitchHz;
}

void Engine::voiceGlideTo (int voice, double hz)
{
    if (voice >= 0 && voice < robotVoiceCount)
        robotVoices[(size_t) voice].glideTo (hz);
}

void Engine::voiceRelease (int voice, int delay)
{
    if (voice < 0 || voice >= robotVoiceCount)
        return;
    // A positive delay schedules the release that many samples ahead.
    if (delay > 0)
        robotVoices[(size_t) voice].releaseAfter (delay, false);
    else
        robotVoices[(size_t) voice].release (false);
}

void Engine::voiceCancel (int voice)
{
    if (voice >= 0 && voice < robotVoiceCount)
        robotVoices[(size_t) voice].cancel();
}

// Only the queue is emptied; the current segment is left to finish.
void Engine::voiceDropPending (int voice)
{
    if (voice >= 0 && voice < robotVoiceCount)
        robotVoices[(size_t) voice].pendingCount = 0;
}
} // namespace Swashels

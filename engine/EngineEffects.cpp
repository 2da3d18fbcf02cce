// The engine's effects chain: drive, reverb, soft clip with bits and DC
// blocker, tone and echo, the sub bus and the equaliser, in that order.

#include "engine/Engine.h"

namespace Swashels
{
void Engine::prepareEffects()
{
    echoLines.prepare (sampleRate);
    echoFilter.prepare (sampleRate);
    clearEffects();
    // The bands were designed for the old rate: recompute on the next stretch.
    eqReady = false;
}

// Every filter and delay state of the chain after the reverb, the equaliser's
// included, so that nothing the old sound left (not even a NaN) outlives a
// clear. The reverb and DC blocker are cleared with the voices.
void Engine::clearEffects()
{
    tone.clear();
    echoFilter.clear();
    echoLines.clear();
    echoDelay = -1.0;
    eq.clear();
}

void Engine::renderEffects (float* left, float* right, int frames)
{
    if (frames <= 0)
        return;

    effects::drive (left, right, frames, driveShape, voices.drive);
    voices.reverb.process (left, right, frames, voices.reverbAmount, voices.reverbSize, voices.shimmer);
    effects::clipBitsAndBlockDc (left, right, frames, voices.bits, voices.drive > 0.0,
                                 voices.dcCoefficient, voices.dcIn, voices.dcOut);
    effects::toneAndEcho (left, right, frames, tone, echoFilter, echoLines, echoDelay, settings.tone, settings.echo,
                          settings.tempo, settings.stepBeats, sampleRate);
    effects::addSub (left, right, voices.sub.data(), frames);
    effects::equalise (left, right, frames, eq, eqGains, eqReady, settings.eqLow, settings.eqMud, settings.eqAir,
                       sampleRate);
}
} // namespace Swashels

// The audio callback: follows the host's tempo, transport and loop, runs the
// load handshake, merges the on-screen keys, renders the engine between MIDI
// events at their exact samples, applies Output and meters the result.

#include "core/PluginProcessor.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float quietLevel = 0.0005f;     // below this the load flags are taken at block start
constexpr double meterFallSeconds = 0.3;  // the meter falls by a factor e in this time
} // namespace

void SwashelsProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    buffer.clear();
    const int n = buffer.getNumSamples();

    if (buffer.getNumChannels() < 2)
        return;

    const auto host = readHostPosition (n);

    // Never waits: while prepareToPlay holds the engine, the block stays silent.
    const juce::SpinLock::ScopedTryLockType lock (engineLock);

    if (! lock.isLocked())
        return;

    takePendingText();

    lastBpm = host.bpm;
    engine.settings = readSettings (host.bpm, audioCurves);
    engine.listener = this;

    if (! holdParam->get() && anyKeyHeld())
    {
        for (int key = 0; key < numKeys; ++key)
        {
            if (held[(size_t) key])
            {
                held[(size_t) key] = false;
                releaseKey (key);
            }
        }
    }

    if (host.hasPpq)
        followHostTempo (host);

    // Rewind on a start, on a jump back not already handled as a loop wrap,
    // or else on the editor's restart request.
    const bool wrapBefore = wrapHandled;
    wrapHandled = false;

    if (host.startedNow || (host.jumpedBack && ! wrapBefore) || restartRequested.exchange (false))
        engine.rewind();

    transportRestarted = host.startedNow || host.jumpedBack;

    // Load handshake at block start, only while muted or nearly silent.
    if (muting || outputLevel.load (std::memory_order_relaxed) < quietLevel)
    {
        if (stateLoading.exchange (false))
            muting = true;

        if (stateLoaded.exchange (false))
            finishLoad();
    }

    keyboardState.processNextMidiBuffer (midi, 0, n, true);

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);
    int cur = 0;
    int wrap = host.wrap;

    for (const auto event : midi)
    {
        const int pos = juce::jlimit (0, n, event.samplePosition);

        if (wrap >= 0 && pos >= wrap)
            handleLoopWrap (left, right, cur, wrap);

        render (left, right, cur, pos);
        cur = juce::jmax (cur, pos);

        handleMidi (event.data, event.numBytes);
    }

    if (wrap >= 0 && wrap <= n)
        handleLoopWrap (left, right, cur, wrap);

    render (left, right, cur, n);

    const float output = raw (rOutput);
    if (! (output == outputDb))
    {
        outputDb = output;
        outputGain = output <= -100.0f || ! std::isfinite (output) ? 0.0f : std::pow (10.0f, output * 0.05f);
    }
    buffer.applyGain (outputGain);

    applyLoadFade (buffer);

    sampleCounter += n;
    samplesProcessed.store (sampleCounter, std::memory_order_relaxed);
    lastBlockMs.store (juce::Time::getMillisecondCounterHiRes(), std::memory_order_relaxed);
    lastBlockSize.store (n, std::memory_order_relaxed);
    nonFiniteBlocks.store (engine.nonFiniteBlocks, std::memory_order_relaxed);

    float peak = 0.0f;
    if (! buffer.hasBeenCleared())
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            peak = juce::jmax (peak, buffer.getMagnitude (channel, 0, n));

    if (n != meterFallFrames || engine.sampleRate != meterFallRate)
    {
        meterFallFrames = n;
        meterFallRate = engine.sampleRate;
        meterFall = (float) std::exp (-n / (meterFallSeconds * engine.sampleRate));
    }
    outputLevel.store (juce::jmax (outputLevel.load (std::memory_order_relaxed) * meterFall, peak), std::memory_order_relaxed);
}

// Whether Hold has latched any key: the 128 flags read eight at a time.
bool SwashelsProcessor::anyKeyHeld() const noexcept
{
    static_assert (sizeof (held) % sizeof (uint64_t) == 0);
    uint64_t any = 0;
    for (size_t i = 0; i < sizeof (held); i += sizeof (uint64_t))
    {
        uint64_t word;
        std::memcpy (&word, held.data() + i, sizeof word);
        any |= word;
    }
    return any != 0;
}

SwashelsProcessor::HostPosition SwashelsProcessor::readHostPosition (int numSamples)
{
    HostPosition host;
    const double rate = getSampleRate() > 0.0 ? getSampleRate() : 44100.0;

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;
    if (auto* playHead = getPlayHead())
        position = playHead->getPosition();

    if (position.hasValue())
    {
        if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm > 1.0 && std::isfinite (*bpm))
            host.bpm = *bpm;

        if (const auto sig = position->getTimeSignature(); sig.hasValue() && sig->numerator > 0 && sig->denominator > 0)
        {
            timeSigNum.store (sig->numerator, std::memory_order_relaxed);
            timeSigDen.store (sig->denominator, std::memory_order_relaxed);
        }
    }

    if (! position.hasValue() || ! position->getIsPlaying())
    {
        wasPlaying = false;
        expectedPpq = -1.0;
        return host;
    }

    const auto ppqPosition = position->getPpqPosition();

    if (ppqPosition.hasValue() && std::isfinite (*ppqPosition))
    {
        const double ppq = *ppqPosition;
        host.hasPpq = true;
        host.posSeconds = ppq * 60.0 / host.bpm;
        host.jumpedBack = expectedPpq >= 0.0 && ppq < expectedPpq - 0.01;
        expectedPpq = ppq + numSamples / rate * host.bpm / 60.0;

        if (position->getIsLooping() && numSamples > 0)
        {
            if (const auto loop = position->getLoopPoints();
                loop.hasValue() && loop->ppqEnd > loop->ppqStart && loop->ppqEnd > ppq && expectedPpq > loop->ppqEnd + 1e-9)
            {
                const double at = std::floor (rate * (loop->ppqEnd - ppq) * 60.0 / host.bpm);
                host.wrap = (int) juce::jlimit (0.0, (double) (numSamples - 1), at);
            }
        }
    }

    host.startedNow = ! wasPlaying;
    wasPlaying = true;
    return host;
}

// Keeps the engine's step clock on the host's beat: scales the time left to
// every scheduled step when the tempo changes, then moves the engine time to
// the host position and snaps locked steps back onto the grid.
void SwashelsProcessor::followHostTempo (const HostPosition& host)
{
    constexpr auto unset = Swashels::Engine::unsetTime;

    if (engine.lastBpm > 0.0 && std::abs (engine.lastBpm - host.bpm) > 1e-9)
    {
        const double ratio = engine.lastBpm / host.bpm;
        const double t = engine.engineTime();

        for (auto& reader : engine.readers)
            if (! reader.done && reader.nextStep > unset)
                reader.nextStep *= ratio;

        if (engine.arpNext > unset)
            engine.arpNext *= ratio;

        engine.timeOffset += t * ratio - t;
    }

    engine.lastBpm = host.bpm;

    const double delta = host.posSeconds - engine.engineTime();

    if (std::abs (delta) < 0.001)
        return;

    engine.timeOffset += delta;

    const double step = 60.0 / engine.settings.tempo * engine.settings.stepBeats;
    const bool snap = engine.settings.timing != 0 && step > 0.0;
    const auto moved = [&] (double time)
    {
        time += delta;
        return snap ? std::ceil ((time - 0.002) / step - 1e-9) * step : time;
    };

    for (auto& reader : engine.readers)
        if (! reader.done && reader.nextStep > unset)
            reader.nextStep = moved (reader.nextStep);

    if (engine.arpNext > unset)
        engine.arpNext = moved (engine.arpNext);
}

void SwashelsProcessor::render (float* left, float* right, int from, int to)
{
    if (to > from)
        engine.process (left + from, right + from, to - from);
}

// A host loop wraps inside the block: render up to the wrap, then send the
// reading back to the start there.
void SwashelsProcessor::handleLoopWrap (float* left, float* right, int& cur, int& wrap)
{
    render (left, right, cur, wrap);
    engine.rewind();
    transportRestarted = true;
    wrapHandled = true;
    cur = juce::jmax (cur, wrap);
    wrap = -1;
}

// Load handshake at block end: fade out over the block on a load start, stay
// silent while muted, and clear everything when the load is done.
void SwashelsProcessor::applyLoadFade (juce::AudioBuffer<float>& buffer)
{
    const int n = buffer.getNumSamples();

    if (stateLoading.exchange (false))
    {
        buffer.applyGainRamp (0, n, muting ? 0.0f : 1.0f, 0.0f);
        muting = true;
    }
    else if (stateLoaded.load() && ! muting)
    {
        buffer.applyGainRamp (0, n, 1.0f, 0.0f);
        muting = true;
    }
    else if (muting)
    {
        buffer.clear();
    }

    if (stateLoaded.exchange (false))
        finishLoad();
}

// A load is done: end all sound, release every key and play again.
void SwashelsProcessor::finishLoad()
{
    engine.clearSound();
    releaseAllKeys();

    for (auto& count : soundingCount)
        count.store (0, std::memory_order_relaxed);

    muting = false;
}

// The processor shell: construction, host programs, latency, the text
// surface, saved state and the asynchronous host update. The audio callback
// lives in ProcessBlock.cpp, the MIDI handling in MidiHandling.cpp.

#include "core/PluginProcessor.h"

#include "core/StateFormat.h"
#include "core/SwashelsPresets.h"
#include "engine/speech/LoadWords.h"

#include <cmath>
#include <mutex>

namespace
{
const juce::Identifier fitModeId { "fitMode" };

// Parameter IDs behind rawParams, in the order of SwashelsProcessor::RawParam.
const char* const rawParamIds[SwashelsProcessor::rawParamCount] = {
    "order", "timing", "tempo", "step", "length", "spread", "xor", "rotate", "drift", "voice",
    "padSound", "pad", "scale", "range", "decay", "bits", "drive", "tone", "width", "space",
    "size", "shimmer", "echo", "output", "keyRoot", "keyMode", "modWheel", "chord", "velocity", "robot",
    "robotSays", "robotTiming", "robotLevel", "eqLow", "eqMud", "eqAir", "mixLetters", "mixNumbers", "mixSymbols", "robotLilt"
};

// The playing, key, output and mix settings that a factory preset leaves alone.
const char* const presetIgnoredIds[] = {
    "timing", "followTempo", "stopOnRelease", "hold", "readOn", "modWheel", "chord", "velocity",
    "output", "keyLock", "keyRoot", "keyMode", "autoVibrato", "mixLetters", "mixNumbers", "mixSymbols"
};

std::vector<qel::Preset> factoryPresets()
{
    std::vector<qel::Preset> result;
    for (auto& entry : SwashelsPresets::make())
        result.push_back (std::move (entry.preset));
    return result;
}

// Raises stateLoading on entry and stateLoaded on every way out, so a load
// that stops half-way never leaves the output muted.
class LoadScope
{
public:
    explicit LoadScope (SwashelsProcessor& p) : processor (p) { processor.stateLoading = true; }
    ~LoadScope() { processor.stateLoaded = true; }

private:
    SwashelsProcessor& processor;
    JUCE_DECLARE_NON_COPYABLE (LoadScope)
};
} // namespace

SwashelsProcessor::SwashelsProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      state (*this, nullptr, StateFormat::treeType, Params::createLayout()),
      presets (state, factoryPresets())
{
    for (auto& entry : SwashelsPresets::make())
        presetTexts.push_back (entry.text);

    for (auto* id : presetIgnoredIds)
        presets.ignored.add (id);

    for (int i = 0; i < rawParamCount; ++i)
    {
        rawParams[(size_t) i] = state.getRawParameterValue (rawParamIds[i]);
        jassert (rawParams[(size_t) i] != nullptr);
    }

    auto switchParam = [this] (const char* id)
    {
        auto* p = dynamic_cast<qel::SnappedBool*> (state.getParameter (id));
        jassert (p != nullptr);
        return p;
    };
    followTempoParam = switchParam ("followTempo");
    keyLockParam = switchParam ("keyLock");
    stopOnReleaseParam = switchParam ("stopOnRelease");
    holdParam = switchParam ("hold");
    autoVibratoParam = switchParam ("autoVibrato");
    readOnParam = switchParam ("readOn");

    state.addParameterListener ("robotTiming", this);
    latencyTimer.startTimer (50);

    engine.prepare (44100.0);

    static std::once_flag dictionaryLoaded;
    std::call_once (dictionaryLoaded, [] { Swashels::speech::loadWords(); });

    // No audio thread runs yet: the first text goes straight in.
    engine.field.text = makeTextModel (getText());
    engine.resetForNewText();
    triggerAsyncUpdate();
}

SwashelsProcessor::~SwashelsProcessor()
{
    state.removeParameterListener ("robotTiming", this);
    latencyTimer.stopTimer();
    cancelPendingUpdate();
    delete pendingText.exchange (nullptr);
    freeRetiredText();
}

bool SwashelsProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
void SwashelsProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    {
        const juce::SpinLock::ScopedLockType lock (engineLock);

        engine.prepare (sampleRate, (unsigned) juce::jmax (0, samplesPerBlock));
        sampleCounter = 0;
        sustainDown = false;
        releasedUnderSustain.fill (false);

        for (int key = 0; key < numKeys; ++key)
        {
            held[(size_t) key] = false;
            releaseKey (key);
        }
    }

    // Reported outside the spin lock: the host's listeners run inside this call.
    setLatencySamples (latencyRule());
}

int SwashelsProcessor::latencyRule() const
{
    if (rounded (rRobotTiming) != 4) // "Sing early"
        return 0;

    return (int) std::llround (juce::jmax (getSampleRate(), 1.0) * 0.12);
}

void SwashelsProcessor::parameterChanged (const juce::String&, float)
{
    latencyDirty = true;
}

void SwashelsProcessor::takeLatencyFlag()
{
    if (latencyDirty.load())
        triggerAsyncUpdate();
}

void SwashelsProcessor::handleAsyncUpdate()
{
    freeRetiredText();

    if (latencyDirty.exchange (false))
        setLatencySamples (latencyRule());

    updateHostDisplay (ChangeDetails {}
                           .withProgramChanged (programChangedForHost.exchange (false))
                           .withNonParameterStateChanged (stateChangedForHost.exchange (false)));
}

void SwashelsProcessor::characterRead (const Swashels::ReadEvent& event)
{
    readEvents.push (event);
}

//==============================================================================
int SwashelsProcessor::getNumPrograms()
{
    return presets.getNumPresets() + 1;
}

int SwashelsProcessor::getCurrentProgram()
{
    const juce::ScopedLock lock (stateLock);
    return presets.getCurrent();
}

bool SwashelsProcessor::isPresetEdited() const
{
    const juce::ScopedLock lock (stateLock);
    return presets.isEdited();
}

const juce::String SwashelsProcessor::getProgramName (int index)
{
    return presets.nameOf (index);
}

void SwashelsProcessor::setCurrentProgram (int index)
{
    const juce::ScopedLock lock (stateLock);
    const LoadScope load (*this);

    presets.load (index);
    state.state.setProperty (StateFormat::userPresetId, juce::String(), nullptr);

    if (! keepsText())
    {
        const auto program = juce::jlimit (0, presets.getNumPresets(), index);
        const auto textIndex = (size_t) (program - 1);
        setText (program > 0 && textIndex < presetTexts.size() ? presetTexts[textIndex] : juce::String (defaultText));
    }
}

//==============================================================================
juce::String SwashelsProcessor::getText() const
{
    const juce::ScopedLock lock (stateLock);
    return state.state.getProperty (StateFormat::textId, juce::String (defaultText)).toString();
}

void SwashelsProcessor::setText (const juce::String& newText)
{
    {
        const juce::ScopedLock lock (stateLock);

        if (newText == getText())
            return;

        state.state.setProperty (StateFormat::textId, newText, nullptr);
        ++textVersion;
        applyText (newText);
    }

    stateChangedForHost = true;
    triggerAsyncUpdate();
}

bool SwashelsProcessor::keepsText() const
{
    return static_cast<bool> (getStateProperty (StateFormat::keepTextId, false));
}

int SwashelsProcessor::fitMode() const
{
    return static_cast<int> (getStateProperty (fitModeId, 0));
}

void SwashelsProcessor::setKeepsText (bool keep)
{
    setStateProperty (StateFormat::keepTextId, keep);
    stateChangedForHost = true;
    triggerAsyncUpdate();
}

juce::var SwashelsProcessor::getStateProperty (const juce::Identifier& name, const juce::var& fallback) const
{
    const juce::ScopedLock lock (stateLock);
    return state.state.getProperty (name, fallback);
}

void SwashelsProcessor::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    const juce::ScopedLock lock (stateLock);
    state.state.setProperty (name, value, nullptr);
}

std::unique_ptr<Swashels::Field::Text> SwashelsProcessor::makeTextModel (const juce::String& text) const
{
    // The field's grid and orders never change after construction, so the
    // model is built here while the audio thread reads the installed one.
    return engine.field.makeText (Swashels::Field::decode (text.toStdString()));
}

void SwashelsProcessor::applyText (const juce::String& text)
{
    auto model = makeTextModel (text);

    // Emptied first, so that the audio thread finds room for the model it
    // replaces and takes the new one at its next block.
    freeRetiredText();

    // A model still waiting was never installed: the new one replaces it.
    std::unique_ptr<Swashels::Field::Text> unused (pendingText.exchange (model.release(), std::memory_order_acq_rel));
}

void SwashelsProcessor::takePendingText()
{
    // Only the audio thread fills retiredText, so once it is seen empty it
    // stays empty until filled below; while it is full the new text waits a
    // block, because the audio thread never frees memory.
    if (retiredText.load (std::memory_order_acquire) != nullptr)
        return;

    if (auto* next = pendingText.exchange (nullptr, std::memory_order_acq_rel))
    {
        auto* old = engine.field.text.release();
        engine.field.text.reset (next);
        engine.resetForNewText(); // also drops the engine's last pointer into the old model
        retiredText.store (old, std::memory_order_release);
    }
}

void SwashelsProcessor::freeRetiredText()
{
    delete retiredText.exchange (nullptr, std::memory_order_acq_rel);
}

//==============================================================================
void SwashelsProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);
    StateFormat::write (destData, state.copyState());
}

void SwashelsProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto tree = StateFormat::read (data, sizeInBytes);

    if (! tree.isValid())
        return;

    sanitiseParameters (tree);

    const juce::ScopedLock lock (stateLock);
    const LoadScope load (*this);

    state.replaceState (tree);
    ++textVersion;
    applyText (getText());
}

// Leaves exactly one "PARAM" child per parameter, each with a finite "value":
// foreign children and repeated ids go, a missing or unreadable value (or a
// missing child) becomes the parameter's default. JUCE would otherwise add a
// child without "value" for a missing parameter, which a later save or user
// preset would read as 0. Done on the new tree before it replaces the old, so
// nothing here touches the tree the message thread may be flushing.
void SwashelsProcessor::sanitiseParameters (juce::ValueTree& tree) const
{
    juce::StringArray seen;
    juce::Array<juce::ValueTree> kept;

    // The children to keep are gathered and put back in one go: removing each
    // dropped child in place costs time in the square of a flooded tree's size.
    for (auto child : tree)
    {
        const auto id = child.getProperty (StateFormat::paramId).toString();
        auto* parameter = child.hasType (StateFormat::paramType) ? state.getParameter (id) : nullptr;

        if (parameter == nullptr || seen.contains (id))
            continue;

        seen.add (id);

        if (! StateFormat::finiteNumber (child.getProperty (StateFormat::paramValue)))
            child.setProperty (StateFormat::paramValue, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);

        kept.add (child);
    }

    tree.removeAllChildren (nullptr);

    for (auto& child : kept)
        tree.appendChild (child, nullptr);

    for (auto* p : getParameters())
    {
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p))
        {
            if (seen.contains (parameter->paramID))
                continue;

            juce::ValueTree child (StateFormat::paramType);
            child.setProperty (StateFormat::paramId, parameter->paramID, nullptr);
            child.setProperty (StateFormat::paramValue, parameter->convertFrom0to1 (parameter->getDefaultValue()), nullptr);
            tree.appendChild (child, nullptr);
        }
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SwashelsProcessor();
}

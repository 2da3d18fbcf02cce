#pragma once

// The host-facing processor: owns the engine, the parameter tree with the text
// and the other state properties, the factory preset list, the keyboard state
// of the on-screen keys and the queue of read events for the editor.

#include "core/Params.h"
#include "core/PresetList.h"
#include "core/ReadEventQueue.h"
#include "engine/Engine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class SwashelsProcessor : public juce::AudioProcessor,
                          public Swashels::ReadListener,
                          public juce::AsyncUpdater,
                          public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr const char* defaultText = "the river remembers every stone it has passed over";
    static constexpr int numKeys = 128;
    static constexpr int maxTones = 4;

    // Indices of rawParams, in the order the pointers are cached.
    enum RawParam
    {
        rOrder, rTiming, rTempo, rStep, rLength, rSpread, rXor, rRotate, rDrift, rVoice,
        rPadSound, rPad, rScale, rRange, rDecay, rBits, rDrive, rTone, rWidth, rSpace,
        rSize, rShimmer, rEcho, rOutput, rKeyRoot, rKeyMode, rModWheel, rChord, rVelocity, rRobot,
        rRobotSays, rRobotTiming, rRobotLevel, rEqLow, rEqMud, rEqAir, rMixLetters, rMixNumbers, rMixSymbols, rRobotLilt,
        rawParamCount
    };

    SwashelsProcessor();
    ~SwashelsProcessor() override;

    const juce::String getName() const override { return "CLATTERMERE"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 10.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The engine's report of one read event (audio thread): queued for the
    // editor, or dropped when the queue is full.
    void characterRead (const Swashels::ReadEvent& event) override;
    // Turns the raised host flags into one host-display update (message thread).
    void handleAsyncUpdate() override;
    // "robotTiming" changed, on whatever thread set it (the audio thread in
    // some hosts): only raises latencyDirty, which takeLatencyFlag picks up.
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    // Message thread (a timer every 50 ms): a raised latencyDirty triggers the
    // asynchronous update that reports the latency.
    void takeLatencyFlag();

    // Text surface (message thread, or any thread a host restores state on).
    juce::String getText() const;
    void setText (const juce::String& newText);
    bool keepsText() const;
    int fitMode() const;
    // The keep-text switch: stores "keepText" and tells the host.
    void setKeepsText (bool keep);
    // Any other property of the state tree ("fitMode", "fitFrom", "fitTo", ...),
    // read and written under stateLock so a restore on another thread never
    // races with them.
    juce::var getStateProperty (const juce::Identifier& name, const juce::var& fallback = {}) const;
    void setStateProperty (const juce::Identifier& name, const juce::var& value);

    // The settings made by a library call from one value (decay, tone, the
    // three mix levels, the wheel's tone sweep), each kept with the value it
    // was made from, so that a caller reading settings block after block
    // remakes them only when that value moves.
    struct SettingsCurves
    {
        struct Curve
        {
            double from = std::numeric_limits<double>::quiet_NaN();
            double value = 0.0;
        };
        Curve decay, tone, mixLetters, mixNumbers, mixSymbols, wheelTone;
    };

    // The engine's settings for one block from the parameters. The first form
    // keeps its curves in `curves` (the audio thread passes its own).
    Swashels::EngineSettings readSettings (double hostBpm, SettingsCurves& curves) const;
    Swashels::EngineSettings readSettings (double hostBpm) const;
    // The MIDI notes key sounds under the current Chord, Lock to Key, Key and
    // Key Scale; returns how many (1 to 4).
    int chordTones (int key, std::array<int, maxTones>& tones) const;
    // Whether the sound differs from the current factory preset (the preset
    // list's answer, read under stateLock).
    bool isPresetEdited() const;
    // The latency the current "Robot Timing" calls for, in samples.
    int latencyRule() const;

    juce::MidiKeyboardState keyboardState;
    juce::AudioProcessorValueTreeState state;
    qel::PresetList presets;
    std::atomic<bool> latencyDirty { false };
    std::atomic<int> timeSigNum { 4 };
    std::atomic<int> timeSigDen { 4 };
    std::atomic<bool> stateChangedForHost { false };
    std::atomic<bool> programChangedForHost { true };
    // Raised whenever the text is replaced; the editor rebuilds its model when it moves.
    std::atomic<int> textVersion { 0 };

    // The engine and its lock. The audio thread never waits for it: it only
    // tries to take it for a block, and a block that finds it taken (the
    // engine being prepared) stays silent. Only prepareToPlay takes it on
    // another thread; a new text reaches the engine through pendingText.
    Swashels::Engine engine;
    juce::SpinLock engineLock;

    // Guards the state tree and the text against a host that restores state
    // on a thread of its own. Never taken by the audio thread; taken before
    // engineLock when both are needed.
    juce::CriticalSection stateLock;

    std::vector<juce::String> presetTexts;
    std::array<std::atomic<float>*, rawParamCount> rawParams {};
    qel::SnappedBool* followTempoParam = nullptr;
    qel::SnappedBool* keyLockParam = nullptr;
    qel::SnappedBool* stopOnReleaseParam = nullptr;
    qel::SnappedBool* holdParam = nullptr;
    qel::SnappedBool* autoVibratoParam = nullptr;
    qel::SnappedBool* readOnParam = nullptr;

    // Published after every block for the editor.
    std::atomic<int64_t> samplesProcessed { 0 };
    std::atomic<double> lastBlockMs { 0.0 };
    std::atomic<int> lastBlockSize { 0 };
    std::atomic<float> outputLevel { 0.0f };
    // Engine calls whose output held an infinite or not-a-number sample since
    // construction: each was output as silence and the sound state cleared.
    std::atomic<int64_t> nonFiniteBlocks { 0 };

    // Written by the editor, taken by the audio thread.
    std::atomic<bool> restartRequested { false };
    std::atomic<float> modWheelValue { 0.0f };

    // The load handshake: raised around every preset, program or state load.
    std::atomic<bool> stateLoading { false };
    std::atomic<bool> stateLoaded { false };

    // Chord tones sounding at each MIDI note; the editor lights keys above 0.
    std::array<std::atomic<int>, numKeys> soundingCount {};

    // Read events for the editor's frame loop, which drains it with pop().
    ReadEventQueue readEvents;

private:
    // The text models on their way to and from the audio thread, each a slot
    // of one: applyText puts a new model into pendingText; the audio thread
    // takes it at the start of a block and leaves the model it replaced in
    // retiredText, which the other threads free. Both are owned by the slot.
    std::atomic<Swashels::Field::Text*> pendingText { nullptr };
    std::atomic<Swashels::Field::Text*> retiredText { nullptr };

    std::unique_ptr<Swashels::Field::Text> makeTextModel (const juce::String& text) const;
    void applyText (const juce::String& text);
    // Audio thread, at the start of a block: installs a pending text model.
    void takePendingText();
    // Any thread but the audio thread: frees the model the audio thread replaced.
    void freeRetiredText();
    void sanitiseParameters (juce::ValueTree& tree) const;

    float raw (RawParam p) const noexcept { return rawParams[(size_t) p]->load (std::memory_order_relaxed); }
    int rounded (RawParam p) const noexcept { return juce::roundToInt (raw (p)); }

    // Audio callback pieces (audio thread, under engineLock).
    struct HostPosition
    {
        double bpm = 120.0;
        double posSeconds = 0.0;
        bool hasPpq = false;
        bool jumpedBack = false;
        bool startedNow = false;
        int wrap = -1;
    };
    HostPosition readHostPosition (int numSamples);
    void followHostTempo (const HostPosition& host);
    void render (float* left, float* right, int from, int to);
    void handleLoopWrap (float* left, float* right, int& cur, int& wrap);
    void handleMidi (const juce::uint8* data, int numBytes);
    void handleNoteOn (int key, int velocity);
    void handleNoteOff (int key);
    void releaseKey (int key);
    bool anyKeyHeld() const noexcept;   // some key latched by Hold
    void releaseAllKeys();
    void finishLoad();
    void applyLoadFade (juce::AudioBuffer<float>& buffer);

    // Calls takeLatencyFlag on the message thread.
    struct LatencyTimer : juce::Timer
    {
        explicit LatencyTimer (SwashelsProcessor& p) : processor (p) {}
        void timerCallback() override { processor.takeLatencyFlag(); }
        SwashelsProcessor& processor;
    };
    LatencyTimer latencyTimer { *this };

    SettingsCurves audioCurves;         // readSettings' curves on the audio thread
    float outputDb = 0.0f;              // the Output value outputGain was made for
    float outputGain = 1.0f;
    int meterFallFrames = -1;           // the block length meterFall was made for
    double meterFallRate = 0.0;         // ... and the rate
    float meterFall = 1.0f;
    bool transportRestarted = false;
    bool wrapHandled = false;
    int64_t sampleCounter = 0;
    bool muting = false;
    bool wasPlaying = false;
    double expectedPpq = -1.0;
    double lastBpm = 120.0;
    bool sustainDown = false;
    std::array<bool, numKeys> releasedUnderSustain {};
    std::array<bool, numKeys> held {};
    std::array<std::array<int, maxTones>, numKeys> keyTones {};
    std::array<int, numKeys> toneCount {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwashelsProcessor)
};

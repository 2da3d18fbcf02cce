#pragma once

// The sound engine: held notes become readers that walk the text field on the
// step clock; each read character becomes a letter note, pad colour or robot
// unit, and one call renders a stereo buffer through the effects.

#include "engine/Effects.h"
#include "engine/EngineSettings.h"
#include "engine/Field.h"
#include "engine/ReadEvent.h"
#include "engine/Voices.h"
#include "engine/speech/Token.h"
#include "engine/speech/Voice.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Swashels
{
class Engine
{
public:
    static constexpr int maxStretch = 2048;     // frames rendered in one pass
    static constexpr int maxReaders = 256;
    static constexpr int maxActiveReaders = 10;
    static constexpr int maxStepsPerStretch = 96;
    static constexpr int maxWheelMutated = 16384;
    static constexpr int maxScratchTokens = 512;
    static constexpr int robotVoiceCount = 8;
    static constexpr int voiceTokenCapacity = 128;
    static constexpr int maxCarried = 16;
    static constexpr int maxArpReaders = 32;     // held keys the arpeggio walks through
    static constexpr int maxArpStepsPerStretch = 64;
    static constexpr double unsetTime = -1e30;

    // Record of one arpeggio step (robot timing Arp).
    struct ArpStep
    {
        int64_t time = -1;       // clock of the step
        int reader = -1;         // id of the reader sung
        int voice = -1;          // robot voice
        int prevNote = -1;       // lastArpNote before the step
        int prevCursor = -1;     // unitCursor before the step
        int64_t releasedAt = -1; // clock at which that reader's key was released
        bool takenBack = false;
        int unit = -1;           // unit index sung
        int column = 0;
        int note = 0;            // the reader's note
        int shownNote = 0;       // sung pitch reported to the printout
        double level = 0.85;
    };

    // One sounding chord tone walking its column's order.
    struct Reader
    {
        int id = 0;               // key + 128 × chord tone index
        int note = 60;            // the chord tone's MIDI note
        int column = 0;           // source column
        int pos = 0;              // index of the next cell in the reader's order
        int steps = 0;            // steps taken
        int serial = 0;           // carried by its letter notes
        int voiceSlot = -1;       // robot voice it speaks or sings on
        int aheadPos = -1;        // position whose unit the robot started before the step
        int64_t robotEnd = -1;    // clock at which its robot utterance ends
        int64_t robotOnset = -1;  // clock of the onset of its current robot utterance
        int lastMark = 0;         // punctuation after the unit last spoken
        bool sung = false;        // the robot sings it; it takes no letter steps
        int singLift = 0;         // semitones added to the note when sung
        double level = 0.0;       // velocity level 0..1
        double nextStep = unsetTime; // engine time of the next step
        bool looping = true;      // loops back at the end of its loop; cleared on release
        bool done = false;        // reads no more
        bool held = true;         // its key is down
        bool asTyped = false;     // follows its column's text order
        bool grouped = false;     // member of a read-on group
        int startPos = 0;
        bool endAfterStep = false;
        bool offGrid = false;     // the first step was played between grid points
        int64_t lastStepAt = -1;
        int64_t releasedAt = -1;
        int64_t takenBackAt = -1; // lastStepAt of the step that was taken back
        ReadEvent pending;        // read report held back until pendingDue
        int64_t pendingDue = -1;
        std::array<int, 32> lastCodes {}; // oldest first
        int codeCount = 0;
    };

    // One thing the robot can say: tokens (null when there is none) and the
    // range [first, end) of text characters it stands for.
    struct Unit
    {
        const std::vector<speech::Token>* tokens = nullptr;
        int first = 0;
        int end = 0;
    };

    // Values shared by the stages of one stretch.
    struct Stretch
    {
        double now = 0.0;  // engine time at the stretch start
        double step = 0.0; // step length in seconds
        double end = 0.0;  // engine time at the stretch end
        int frames = 0;
        int lookahead = 0; // samples
    };

    // When a robot utterance sounds: clock values of its first vowel and of its end.
    struct RobotTiming
    {
        int64_t onset = -1;
        int64_t end = -1;
    };

    // What a reader's step on a cell plays, as speak computes it.
    struct StepSound
    {
        int code = 0;
        int kind = 0;
        int semis = 0;          // from the reader's note, register included
        double frequency = 0.0; // Hz, register included
        double duration = 0.0;  // seconds
        double pan = 0.0;       // -1..1
    };

    Engine();
    Engine (const Engine&) = delete;
    Engine& operator= (const Engine&) = delete;

    // The block size is not needed: work buffers are sized for 2048-frame stretches.
    void prepare (double newSampleRate, unsigned blockSize = 0);
    // Overwrites both buffers with the next frames of output.
    void process (float* left, float* right, int frames);
    // Starts a reader for one chord tone.
    void noteOn (int id, int note, double level);
    // Releases the held reader with this id.
    void noteOff (int id);
    // Ends every reader and silences everything (after a preset or state load).
    void clearSound();
    // Undoes a step that fell just before the key release.
    void takeBackCaughtStep (Reader& reader);
    // Sends the reading back to the start of the text; playing readers go on.
    void rewind();
    // The reset that follows swapping a new text into `field`: cancels an
    // arpeggio step started ahead, resets the arpeggio records and rewinds.
    void resetForNewText();

    int lookaheadSamples() const;   // "Sing early" delay in samples, else 0
    double stepSeconds() const;     // 60 / tempo × stepBeats
    double engineTime() const;      // clock / sampleRate + timeOffset
    bool robotSpeaks() const;       // robot on with timing On the beat or Natural
    bool robotSings() const;        // robot on with timing Sing, Sing early or Arp
    static int columnOfNote (int note, int cols);
    const Order& orderOf (const Reader& reader) const;
    StepSound stepSound (const Reader& reader, int cell) const;
    // True when the reader's next step would end it instead of playing.
    bool endsBeforeStep (const Reader& reader) const;

    // Robot scheduling.
    int unitCount() const;
    Unit unitAt (int n) const;
    void singUnit (Reader& reader, int unit, int offset, double targetLength, bool sing, bool useCarried, bool print);
    void printUnit (const Unit& unit, int readerId, int column, double level, int note, int shownNote, int64_t time);
    // 0 leaves the step to the letters, 1 the robot says it, 2 inside a word already said.
    int robotTakes (Reader& reader, int cell, char32_t character, int code, double frequency, double pan,
                    int offset, int& word, bool alreadyStarted);
    // Queues an utterance of at most 160 tokens on a robot voice, placed so that
    // its first vowel falls `offset` samples into the stretch (plus the Sing
    // early lookahead) and not before `earliest` (a clock value; -1 = none).
    RobotTiming startRobot (int voice, const speech::Token* tokens, int count, double pitch,
                            const speech::Settings& sound, double targetLength, int offset, bool sing, bool accent,
                            int64_t earliest);

    EngineSettings settings;
    ReadListener* listener = nullptr;
    Equaliser eq;
    DriveShape driveShape;
    EqualiserGains eqGains;
    bool eqReady = false;
    double sampleRate = 48000.0;
    int64_t clock = 0;
    int readerSerial = 0;
    double timeOffset = 0.0;
    double echoDelay = -1.0;
    double lastBpm = 0.0;
    uint32_t mutateRandom = 1;
    double mutateDrift = 0.0;           // the drift mutatePerSecond was made for
    double mutatePerSecond = 0.0;       // 400 drift^4 + 40 drift^2
    uint32_t scatterRandom = 2;
    std::vector<int> wheelMutated;
    double lastWheelMutate = 0.0;
    bool textDirty = false;
    int healCursor = 0;
    std::vector<speech::Token> scratchTokens;
    Field field;
    Voices voices;
    std::vector<Reader> readers;
    ToneFilter tone;
    EchoFilter echoFilter;
    EchoLines echoLines;
    std::array<speech::Voice, robotVoiceCount> robotVoices;
    const std::vector<speech::Token>* sungUnit = nullptr;
    std::array<speech::Token, maxCarried> carried {};
    int carriedCount = 0;
    int lastCutVoice = -1;
    int64_t lastCutAt = -1;
    std::array<std::vector<speech::Token>, robotVoiceCount> voiceTokens;
    std::array<int64_t, robotVoiceCount> voiceStart {};
    std::array<int, robotVoiceCount> voiceOwner { -1, -1, -1, -1, -1, -1, -1, -1 };
    std::array<double, robotVoiceCount> voicePan {};
    int nextVoice = 0;
    int unitCursor = -1;
    int64_t lastSungOnAt = -1;
    double arpNext = unsetTime;
    int64_t lastNoteOnAt = -1000000;
    int readOnPos = 0;
    int groupStart = 0;
    int groupVoice = -1;
    int groupReader = -1;
    int groupNote = 60;
    bool arpOffGrid = false;
    int lastArpNote = -1;
    ArpStep arpStep;
    ArpStep arpAhead;
    bool arpRestart = false;
    double arpAheadAt = unsetTime;
    std::vector<float> robotMono;
    std::vector<float> robotLeft;
    std::vector<float> robotRight;
    // Calls of process whose output held a sample that was infinite or not a
    // number: each was output as silence, and all sound state was cleared.
    int64_t nonFiniteBlocks = 0;

private:
    void clampSettings();
    void recoverSound();
    void renderStretch (float* left, float* right, int frames);
    void report (const ReadEvent& event);
    void reportEnded (const Reader& reader, int64_t time);
    void reportChanged (int cell, char32_t character); // a cell's character replaced or restored
    void deliverPending (Reader& reader);
    void endReader (Reader& reader);
    void releaseSungVoice (Reader& reader);
    void tryArpTakeBack();
    void startReadOnGroup (Reader& reader, int64_t elapsed);

    // Sequencer stages.
    void mutateCells (const Stretch& stretch);
    void restoreCells (const Stretch& stretch);
    bool restoreCell (int cell);
    void readSteps (const Stretch& stretch);
    void speak (Reader& reader, int offset);

    // Robot scheduling stages (robot timing On the beat, Natural, Sing, Arp).
    void runArp (const Stretch& stretch);
    void robotLookAhead (const Stretch& stretch);
    void startSinging (Reader& reader);
    void glideArp (Reader& reader);

    // The held arpeggio readers, by note (indices into `readers`).
    struct ArpOrder
    {
        std::array<int, maxArpReaders> index {};
        int count = 0;
    };
    void findArpReaders (ArpOrder& order) const;
    bool singArpStep (const ArpOrder& order, double step, int offset, bool ahead, bool replay);
    int takeVoice (Reader& reader);
    void advanceUnitCursor (int count);
    int sungNote (const Reader& reader) const; // shown note: key-locked, lifted, folded into 21..74
    bool voiceBeforeVowel (int voice) const;   // queued, or not yet 3 ms into its first vowel
    int punctuationAfter (int index) const;
    int64_t timeOnset (int voice, const speech::Token* tokens, int count, const speech::Settings& sound,
                       double targetLength, int64_t budget, double& builtTarget);

    // Effects chain: sizes the echo lines, clears the filter and echo states,
    // and renders drive, reverb, bits, tone, echo, sub bus and equaliser.
    void prepareEffects();
    void clearEffects();
    void renderEffects (float* left, float* right, int frames);

    // Robot voice stage and the voice operations the engine core needs.
    void renderRobotVoices (int frames);
    bool voiceInUtterance (int voice) const;
    double voicePitch (int voice) const; // the pitch a retune starts from, Hz
    void voiceGlideTo (int voice, double hz);
    void voiceRelease (int voice, int delay);
    void voiceCancel (int voice);
    void voiceDropPending (int voice);
};
} // namespace Swashels

// The processor shell: programs and their gestures, the text surface, latency,
// host updates, the read-event queue, prepareToPlay, the load fade and the
// values published for the editor.

#include "ProcessorHarness.h"

#include <map>

using namespace harness;

namespace
{
// Records what the processor tells its host.
struct HostSpy : juce::AudioProcessorListener
{
    // Counts are kept per parameter index, so each parameter's change count can be checked against
    // its gesture begins and ends.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override { updates.push_back (details); }

    std::map<int, int> changes, begins, ends;
    std::vector<juce::AudioProcessorListener::ChangeDetails> updates;
};

// This is used only in failure messages. It assumes that every parameter is a
// RangedAudioParameter.
juce::String idAt (SwashelsProcessor& p, int index)
{
    return dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[index])->paramID;
}

struct ShellTest : ::testing::Test
{
    // Each test starts from a fresh processor made by the harness.
    std::unique_ptr<SwashelsProcessor> p = makeProcessor();
};
} // namespace

TEST_F (ShellTest, fixedAnswersAndBus)
{
    EXPECT_EQ (p->getName(), "CLATTERMERE");
    EXPECT_DOUBLE_EQ (p->getTailLengthSeconds(), 10.0);
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_FALSE (p->producesMidi());
    EXPECT_FALSE (p->isMidiEffect());
    EXPECT_TRUE (p->hasEditor());
    EXPECT_EQ (p->getBusCount (true), 0);
    ASSERT_EQ (p->getBusCount (false), 1);
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (p->state.state.getType().toString(), "SWASHELS");
    // rawParams and the six typed pointers must all be bound to real parameters.
    EXPECT_EQ (p->getParameters().size(), 46);

    for (auto* pointer : p->rawParams)
        EXPECT_NE (pointer, nullptr);
    for (auto* param : { p->followTempoParam, p->keyLockParam, p->stopOnReleaseParam, p->holdParam, p->autoVibratoParam, p->readOnParam })
        EXPECT_NE (param, nullptr);
}

TEST_F (ShellTest, programsAreDefaultAndTheFactoryPresets)
{
    // Program 0 is Default and programs 1 to 161 are the factory presets, so presetTexts holds 161
    // entries and program n uses entry n-1. Out-of-range names, high or negative, fall back to
    // "Default".
    EXPECT_EQ (p->getNumPrograms(), 162);
    EXPECT_EQ (p->getProgramName (0), "Default");
    EXPECT_EQ (p->getProgramName (1), "Ship Computer");
    EXPECT_EQ (p->getProgramName (161), "System Failure");
    EXPECT_EQ (p->getProgramName (162), "Default");
    EXPECT_EQ (p->getProgramName (200), "Default");
    EXPECT_EQ (p->getProgramName (-1), "Default");
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->presetTexts.size(), 161u);
}

TEST_F (ShellTest, programLoadSetsItsValuesInGesturesAndLeavesIgnoredOnesAlone)
{
    // These three values are set away from what the preset would bring, so the test can tell
    // loaded values from untouched ones.
    setPlain (*p, "output", -6.0f);
    setPlain (*p, "chord", 2.0f);
    setPlain (*p, "robotLilt", 60.0f);

    HostSpy spy;
    p->addListener (&spy);
    p->setCurrentProgram (141); // Doris On The Line

    struct Case
    {
        const char* id;
        float value;
    };
    const Case expected[] = {
        { "order", 1 }, { "tempo", 100 }, { "step", 0 }, { "length", 7 }, { "spread", 20 }, { "padSound", 1 },
        { "pad", 15 }, { "scale", 5 }, { "range", 0 }, { "decay", 40 }, { "tone", 80 }, { "width", 30 },
        { "space", 30 }, { "size", 55 }, { "echo", 20 }, { "robot", 1 }, { "robotSays", 0 }, { "robotTiming", 1 },
        { "robotLevel", 80 }, { "eqMud", 1.5f }, { "eqAir", 1 }, { "voice", 0 }, { "bits", 16 },
        { "robotLilt", 25 }, // no preset carries it: back to its default
        { "output", -6 }, { "chord", 2 },  // ignored by presets
    };
    for (const auto& c : expected)
        EXPECT_NEAR (plainOf (*p, c.id), c.value, 1e-4) << c.id;

    // Every parameter the load changed had exactly one gesture begin and one gesture end per
    // change. None of the changed parameters is one the presets ignore.
    for (const auto& [index, count] : spy.changes)
    {
        EXPECT_EQ (spy.begins[index], count) << idAt (*p, index);
        EXPECT_EQ (spy.ends[index], count) << idAt (*p, index);
        EXPECT_TRUE (! p->presets.isIgnored (*dynamic_cast<juce::RangedAudioParameter*> (p->getParameters()[index])));
    }
    EXPECT_GT (spy.changes.size(), 10u);

    // Loading the same program again changes nothing and sends no gesture.
    spy.changes.clear();
    spy.begins.clear();
    // All values already match, so a second load of the same program sends no change and no
    // gesture.
    p->setCurrentProgram (141);
    EXPECT_TRUE (spy.changes.empty());
    EXPECT_TRUE (spy.begins.empty());

    EXPECT_EQ (p->getCurrentProgram(), 141);
    // Program 141 takes its text from presetTexts[140], one below.
    EXPECT_EQ (p->getText(), p->presetTexts[140]);
    p->removeListener (&spy);
}

TEST_F (ShellTest, programLoadRaisesTheHandshakeClearsUserPresetAndSetsText)
{
    p->setStateProperty ("userPreset", "Mine");
    p->stateLoading = false;
    p->stateLoaded = false;

    p->setCurrentProgram (73);
    // Loading a program raises both stateLoading and stateLoaded, which the audio callback later
    // consumes.
    EXPECT_TRUE (p->stateLoading.load());
    EXPECT_TRUE (p->stateLoaded.load());
    EXPECT_EQ (p->getStateProperty ("userPreset").toString(), "");
    EXPECT_EQ (p->getText(), "P   ");

    p->setCurrentProgram (0);
    EXPECT_EQ (p->getText(), SwashelsProcessor::defaultText);

    // Program 500 is clamped to 161, the last program, which uses the last preset text.
    p->setCurrentProgram (500); // limited to the last program
    EXPECT_EQ (p->getCurrentProgram(), 161);
    EXPECT_EQ (p->getText(), p->presetTexts.back());
}

TEST_F (ShellTest, keepTextLeavesTheTextAloneOnProgramChanges)
{
    p->setText ("my own words");
    p->setKeepsText (true);
    const int version = p->textVersion;

    // With keep-text on, the text and its version stay unchanged, but the program's parameters
    // still load, so tempo becomes 100.
    p->setCurrentProgram (73);
    EXPECT_EQ (p->getText(), "my own words");
    EXPECT_EQ (p->textVersion.load(), version);
    EXPECT_FLOAT_EQ (plainOf (*p, "tempo"), 100.0f);
}

TEST_F (ShellTest, setTextSwapsTheEngineTextRewindsAndCounts)
{
    p->stateChangedForHost = false;
    const int version = p->textVersion;

    // Setting the current text again neither counts a new version nor flags the host.
    p->setText (p->getText());
    EXPECT_EQ (p->textVersion.load(), version);
    EXPECT_FALSE (p->stateChangedForHost.load());

    // Engine positions are made nonzero so that the rewind on the next block can be seen.
    withEngine (*p, [] (Swashels::Engine& e)
    {
        e.readOnPos = 9;
        e.arpAheadAt = 3.0;
        e.arpStep.time = 100;
        return 0;
    });

    p->setText (juce::String::fromUTF8 ("na\xc3\xafve"));
    EXPECT_EQ (p->textVersion.load(), version + 1);
    EXPECT_TRUE (p->stateChangedForHost.load());
    EXPECT_EQ (p->getText(), juce::String::fromUTF8 ("na\xc3\xafve"));

    // The audio thread takes the new model at the start of its next block.
    EXPECT_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.readOnPos; }), 9);
    process (*p, 64);

    withEngine (*p, [] (Swashels::Engine& e)
    {
        // The block installs the new text and rewinds: readOnPos goes to 0, arpAheadAt goes to
        // unsetTime and the arp step's time goes to -1.
        EXPECT_EQ (e.field.text->chars, U"na\u00efve");
        EXPECT_EQ (e.readOnPos, 0);
        EXPECT_EQ (e.arpAheadAt, Swashels::Engine::unsetTime);
        EXPECT_EQ (e.arpStep.time, -1);
        return 0;
    });

    // Case matters: a text differing only in case is a new text.
    p->setText (juce::String::fromUTF8 ("NA\xc3\xafVE"));
    EXPECT_EQ (p->textVersion.load(), version + 2);
}

// The text reaches the audio thread through a slot of one: of two texts set
// before a block, the block installs the last.
TEST_F (ShellTest, twoTextsBeforeABlockInstallTheLast)
{
    p->setText ("first words");
    p->setText ("second words");
    process (*p, 64);
    EXPECT_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.field.text->chars; }), U"second words");

    // And again after the replaced model has gone back to be freed.
    p->setText ("third words");
    // The message thread is run here, after which a third text still reaches the engine through
    // the same slot.
    p->handleUpdateNowIfNeeded();
    process (*p, 64);
    EXPECT_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.field.text->chars; }), U"third words");
}

// The callback never waits for the engine: while another thread holds it (as
// prepareToPlay does), a block returns at once, silent, and leaves a new
// text waiting for the next block.
TEST_F (ShellTest, aBlockWhileTheEngineIsBusyReturnsSilentAtOnce)
{
    process (*p, 512, noteOn (60));
    p->setText ("waiting words");
    const auto processed = p->samplesProcessed.load();

    juce::AudioBuffer<float> audio (2, 512);
    {
        // The test holds engineLock itself, so processBlock cannot take it.
        const juce::SpinLock::ScopedLockType busy (p->engineLock);
        juce::MidiBuffer midi;
        p->processBlock (audio, midi);
    }
    // The block is silent, the sample counter does not move and the old text stays, so the waiting
    // text is installed by the next block instead.
    EXPECT_EQ (peakOf (audio), 0.0f);
    EXPECT_EQ (p->samplesProcessed.load(), processed);
    EXPECT_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.field.text->chars; }), U"the river remembers every stone it has passed over");

    process (*p, 512);
    EXPECT_EQ (withEngine (*p, [] (Swashels::Engine& e) { return e.field.text->chars; }), U"waiting words");
}

TEST_F (ShellTest, hostUpdateReportsProgramStateAndLatency)
{
    // A fresh processor is used so that its first host update still carries the initial program
    // change.
    auto fresh = std::make_unique<SwashelsProcessor>();
    fresh->setRateAndBufferSizeDetails (48000.0, 512);
    fresh->prepareToPlay (48000.0, 512);

    HostSpy spy;
    fresh->addListener (&spy);
    fresh->handleUpdateNowIfNeeded();
    ASSERT_FALSE (spy.updates.empty());
    EXPECT_TRUE (spy.updates.back().programChanged);
    EXPECT_FALSE (spy.updates.back().nonParameterStateChanged);

    // A text change is reported as non-parameter state, not as a program change.
    fresh->setText ("changed");
    fresh->handleUpdateNowIfNeeded();
    EXPECT_FALSE (spy.updates.back().programChanged);
    EXPECT_TRUE (spy.updates.back().nonParameterStateChanged);

    fresh->setKeepsText (true);
    fresh->handleUpdateNowIfNeeded();
    EXPECT_TRUE (spy.updates.back().nonParameterStateChanged);

    struct Case
    {
        int timing;
        int latency;
    };
    // Only robotTiming 4 adds latency: 5760 samples at 48000 Hz is 0.12 s, and the same 0.12 s at
    // 44100 Hz gives 5292. The case list goes back and forth to check that the latency also drops
    // again.
    for (const auto& c : { Case { 4, 5760 }, Case { 2, 0 }, Case { 3, 0 }, Case { 4, 5760 }, Case { 0, 0 } })
    {
        setPlain (*fresh, "robotTiming", (float) c.timing);
        // The change itself only raises a flag (it may come from the audio
        // thread); the message thread's timer turns it into the update.
        EXPECT_FALSE (fresh->isUpdatePending()) << c.timing;
        // The latency flag is taken and the update is handled here, so each case's latency is read
        // after its own change.
        fresh->takeLatencyFlag();
        fresh->handleUpdateNowIfNeeded();
        EXPECT_EQ (fresh->getLatencySamples(), c.latency) << c.timing;
    }

    setPlain (*fresh, "robotTiming", 4.0f);
    fresh->setRateAndBufferSizeDetails (44100.0, 512);
    // prepareToPlay at a new rate recomputes the latency for that rate.
    fresh->prepareToPlay (44100.0, 512);
    EXPECT_EQ (fresh->getLatencySamples(), 5292);

    fresh->removeListener (&spy);
}

TEST (ReadEventQueueTest, holdsAtMost2047AndDropsTheNewest)
{
    auto queue = std::make_unique<ReadEventQueue>();

    // The queue accepts 2047 events, and push reports failure for any event beyond that.
    for (int i = 0; i < 2047; ++i)
    {
        Swashels::ReadEvent e;
        e.cell = i;
        EXPECT_TRUE (queue->push (e));
    }

    Swashels::ReadEvent dropped;
    dropped.cell = 99999;
    // When the queue is full the new event is dropped and the waiting ones are kept.
    EXPECT_FALSE (queue->push (dropped));
    EXPECT_EQ (queue->waiting(), 2047);

    std::vector<Swashels::ReadEvent> out (3000);
    // pop returns at most the requested count, in push order.
    EXPECT_EQ (queue->pop (out.data(), 1000), 1000);
    EXPECT_EQ (out[0].cell, 0);
    EXPECT_EQ (out[999].cell, 999);

    // Wraps around the ring in order.
    for (int i = 0; i < 500; ++i)
    {
        Swashels::ReadEvent e;
        e.cell = 2047 + i;
        EXPECT_TRUE (queue->push (e));
    }
    // 1047 left plus 500 new gives 1547, read back in order across the ring's wrap.
    EXPECT_EQ (queue->pop (out.data(), 3000), 1547);
    for (int i = 0; i < 1547; ++i)
        ASSERT_EQ (out[(size_t) i].cell, 1000 + i);
}

TEST_F (ShellTest, readEventsQueueUpUntilFullWithoutAnEditor)
{
    for (int i = 0; i < 2048; ++i)
    {
        Swashels::ReadEvent e;
        e.cell = i;
        // Every event goes to the queue while no editor drains it, so the 2048th event is dropped.
        p->characterRead (e);
    }
    EXPECT_EQ (p->readEvents.waiting(), 2047);

    // The engine's own reports arrive through the same queue.
    std::vector<Swashels::ReadEvent> out (2048);
    p->readEvents.pop (out.data(), 2048);
    // After the queue is drained, a played note fills it again from the engine itself.
    process (*p, 512, noteOn (60));
    EXPECT_GT (p->readEvents.waiting(), 0);
}

TEST_F (ShellTest, prepareToPlayReleasesLatchedKeysAndResetsCounters)
{
    setPlain (*p, "hold", 1.0f);
    process (*p, 512, noteOn (60));
    process (*p, 512, noteOff (60));
    process (*p, 512, controller (64, 127));
    ASSERT_EQ (sounding (*p, 60), 1);

    // prepareToPlay releases latched keys, clears held readers and lifts the pedal.
    p->prepareToPlay (48000.0, 512);
    EXPECT_EQ (sounding (*p, 60), 0);
    EXPECT_TRUE (heldReaderIds (*p).empty());

    // Not latched any more: the next press latches again instead of releasing.
    process (*p, 512, noteOn (60));
    EXPECT_EQ (sounding (*p, 60), 1);
    // And the pedal was cleared: a released unlatched key goes at once.
    setPlain (*p, "hold", 0.0f);
    process (*p, 512, noteOn (62));
    process (*p, 512, noteOff (62));
    EXPECT_EQ (sounding (*p, 62), 0);
}

TEST_F (ShellTest, publishedCountersAfterPrepare)
{
    p->prepareToPlay (48000.0, 512);
    const double before = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < 3; ++i)
        process (*p, 512);

    // The counter restarts at prepare, so three 512-sample blocks give 1536. lastBlockMs is a time
    // stamp that lies between the start of the loop and now.
    EXPECT_EQ (p->samplesProcessed.load(), 1536);
    EXPECT_EQ (p->lastBlockSize.load(), 512);
    EXPECT_GE (p->lastBlockMs.load(), before);
    EXPECT_LE (p->lastBlockMs.load(), juce::Time::getMillisecondCounterHiRes());
}

TEST_F (ShellTest, bufferWithOneChannelIsClearedAndNothingElseHappens)
{
    // stateLoaded is raised to check that a rejected block leaves the load handshake unconsumed.
    p->stateLoaded = true;
    juce::AudioBuffer<float> mono (1, 256);
    mono.setSample (0, 10, 0.5f);
    auto midi = noteOn (60);
    p->processBlock (mono, midi);

    // A buffer with one channel is cleared and nothing else runs: the note does not start and the
    // counter stays at 0.
    EXPECT_EQ (peakOf (mono), 0.0f);
    EXPECT_EQ (sounding (*p, 60), 0);
    EXPECT_EQ (p->samplesProcessed.load(), 0);
    EXPECT_TRUE (p->stateLoaded.load());
}

TEST_F (ShellTest, outputGainScalesAndExtraChannelsStaySilent)
{
    process (*p, 512, noteOn (60));
    juce::AudioBuffer<float> reference (2, 48000);
    {
        // The twin plays the same note, so its output at -6 dB should be this processor's output
        // times 10^(-0.3), about 0.501.
        auto twin = makeProcessor();
        process (*twin, 512, noteOn (60));
        setPlain (*twin, "output", -6.0f);
        juce::MidiBuffer none;
        juce::AudioBuffer<float> quad (4, 48000);
        twin->processBlock (quad, none);
        // Channels beyond the stereo pair come out silent.
        EXPECT_EQ (quad.getMagnitude (2, 0, 48000), 0.0f);
        EXPECT_EQ (quad.getMagnitude (3, 0, 48000), 0.0f);

        juce::MidiBuffer none2;
        p->processBlock (reference, none2);
        const float expectedGain = std::pow (10.0f, -6.0f * 0.05f);
        ASSERT_GT (reference.getMagnitude (0, 0, 48000), 1e-3f);
        // Every 97th sample is compared to keep the check short over a 48000-sample block.
        for (int i = 0; i < 48000; i += 97)
            ASSERT_NEAR (quad.getSample (0, i), reference.getSample (0, i) * expectedGain, 1e-6f);
    }
}

TEST_F (ShellTest, loadWhileLoudFadesOutThenClearsEverything)
{
    process (*p, 512, noteOn (60));
    juce::AudioBuffer<float> audio (2, 512);
    // Blocks run until the meter passes 0.01, or 40 blocks have gone by.
    for (int i = 0; i < 40 && p->outputLevel.load() < 0.01f; ++i)
        audio = process (*p, 512);
    ASSERT_GT (p->outputLevel.load(), 0.0005f);

    // Only the start of a load: one block fades out, then silence.
    p->stateLoading = true;
    // One block ramps the sound down and consumes stateLoading. Later blocks stay silent while the
    // load is pending, yet key 60 is still held.
    audio = process (*p, 512);
    EXPECT_FALSE (p->stateLoading.load());
    EXPECT_LT (std::abs (audio.getSample (0, 511)), 0.01f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (peakOf (process (*p, 512)), 0.0f);
    EXPECT_EQ (sounding (*p, 60), 1);

    // The load is done: everything is cleared and play resumes.
    p->stateLoaded = true;
    // Once stateLoaded is consumed, keys and readers are cleared and normal play resumes.
    process (*p, 512);
    EXPECT_FALSE (p->stateLoaded.load());
    EXPECT_EQ (sounding (*p, 60), 0);
    EXPECT_TRUE (withEngine (*p, [] (Swashels::Engine& e) { return e.readers.empty(); }));

    float peak = 0.0f;
    process (*p, 512, noteOn (64));
    for (int i = 0; i < 40; ++i)
        peak = juce::jmax (peak, peakOf (process (*p, 512)));
    EXPECT_GT (peak, 1e-3f);
}

TEST_F (ShellTest, programChangeWhileLoudFadesOutWithinOneBlock)
{
    process (*p, 512, noteOn (60));
    for (int i = 0; i < 40 && p->outputLevel.load() < 0.01f; ++i)
        process (*p, 512);
    ASSERT_GT (p->outputLevel.load(), 0.0005f);

    // A program change raises both flags at once, so one block both fades out and clears, leaving
    // neither flag set.
    p->setCurrentProgram (5);
    const auto faded = process (*p, 512);
    // The ramp from 1 to 0: the last samples are nearly silent.
    EXPECT_LT (faded.getMagnitude (0, 480, 32), 0.01f);
    EXPECT_FALSE (p->stateLoading.load());
    EXPECT_FALSE (p->stateLoaded.load());
    EXPECT_EQ (sounding (*p, 60), 0);
}

TEST_F (ShellTest, meterFallsByAFactorEIn300Milliseconds)
{
    process (*p, 512, noteOn (60));
    for (int i = 0; i < 40 && p->outputLevel.load() < 0.01f; ++i)
        process (*p, 512);

    p->stateLoading = true;
    process (*p, 480); // fades out and mutes
    const float start = p->outputLevel.load();
    // 30 blocks of 480 samples make 14400 samples, which is 0.3 s at 48000 Hz. The meter must fall
    // to e^-1 of its starting value.
    for (int i = 0; i < 30; ++i)
        process (*p, 480); // 14400 silent samples at 48000 Hz

    EXPECT_NEAR (p->outputLevel.load() / start, std::exp (-1.0f), 1e-4f);
    // The pending load is finished so the processor is not left muted.
    p->stateLoaded = true;
}

// The processor used from several threads at once, as hosts do: an audio
// thread calls processBlock while the test thread (the message thread) moves
// parameters, switches programs, edits the text and plays the on-screen keys,
// and a third thread restores saved states. Meant to run under
// ThreadSanitizer as well; the suite name starts with "Threaded" so it can be
// selected on its own.

#include "ProcessorHarness.h"

#include <atomic>
#include <random>
#include <thread>

using namespace harness;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int messageRounds = 300;
} // namespace

TEST (ThreadedProcessor, parametersProgramsTextAndStateChangeWhileAudioRuns)
{
    auto p = makeProcessor (rate, blockSize);

    // A few saved states to restore from the other thread.
    std::vector<juce::MemoryBlock> states;
    for (int program : { 3, 73, 141 })
    {
        p->setCurrentProgram (program);
        juce::MemoryBlock block;
        p->getStateInformation (block);
        states.push_back (block);
    }

    std::atomic<bool> stop { false };
    std::atomic<int> audioBlocks { 0 };
    std::atomic<bool> finiteOutput { true };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        int block = 0;

        while (! stop.load())
        {
            midi.clear();
            if (block % 7 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + block % 50, (juce::uint8) 100), block % blockSize);
            if (block % 7 == 3)
                midi.addEvent (juce::MidiMessage::noteOff (1, 40 + (block - 3) % 50), 5);
            if (block % 11 == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 9);

            p->processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        finiteOutput = false;

            ++block;
            ++audioBlocks;
        }
    });

    std::thread restorer ([&]
    {
        size_t i = 0;
        while (! stop.load())
        {
            const auto& state = states[i++ % states.size()];
            p->setStateInformation (state.getData(), (int) state.getSize());
            std::this_thread::sleep_for (std::chrono::milliseconds (3));
        }
    });

    std::mt19937 random (7);
    std::vector<Swashels::ReadEvent> drain (ReadEventQueue::capacity);
    const auto& parameters = p->getParameters();

    for (int round = 0; round < messageRounds; ++round)
    {
        for (int k = 0; k < 5; ++k)
        {
            auto* parameter = parameters[(int) (random() % (unsigned) parameters.size())];
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost ((float) (random() % 1000) / 999.0f);
            parameter->endChangeGesture();
        }

        switch (round % 6)
        {
            case 0: p->setCurrentProgram ((int) (random() % 162)); break;
            case 1: p->setText (juce::String ("words ") + juce::String (round)); break;
            case 2: p->keyboardState.noteOn (1, 30 + round % 60, 0.8f); break;
            case 3: p->keyboardState.allNotesOff (1); break;
            case 4:
            {
                juce::MemoryBlock block;
                p->getStateInformation (block);
                EXPECT_GT (block.getSize(), 100u);
                break;
            }
            default:
                p->restartRequested = true;
                p->modWheelValue = (float) (round % 10) / 10.0f;
                break;
        }

        // The editor's side: poll the published values and drain the queue.
        EXPECT_FALSE (p->getText().isEmpty());
        (void) p->getCurrentProgram();
        (void) p->keepsText();
        (void) p->textVersion.load();
        (void) p->outputLevel.load();
        (void) p->samplesProcessed.load();
        (void) p->soundingCount[60].load();
        p->readEvents.pop (drain.data(), (int) drain.size());
        p->handleUpdateNowIfNeeded();

        std::this_thread::sleep_for (std::chrono::microseconds (500));
    }

    stop = true;
    audio.join();
    restorer.join();

    EXPECT_GT (audioBlocks.load(), 0);
    EXPECT_TRUE (finiteOutput.load());
    // Not even a silenced one: the engine never made a non-finite sample.
    EXPECT_EQ (p->nonFiniteBlocks.load(), 0);

    // Afterwards the processor still loads and plays.
    p->setStateInformation (states[0].getData(), (int) states[0].getSize());
    process (*p, blockSize);
    EXPECT_EQ (p->getText(), p->presetTexts[2]);
}

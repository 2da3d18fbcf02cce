// The audio callback allocates nothing once prepared: with MIDI inside the
// block, with notes from the keyboard state, with chords, the pedal, the mod
// wheel and a finished load.

#include "ProcessorHarness.h"

#include "AllocationCounter.h"

using namespace harness;

TEST (ProcessorAllocation, processBlockAllocatesNothingAfterPrepare)
{
    auto p = makeProcessor (48000.0, 512);
    p->setCurrentProgram (141); // a robot preset: the robot voice runs too
    setPlain (*p, "chord", 5.0f);
    setPlain (*p, "modWheel", 2.0f);

    FakePlayHead head;
    head.info.setIsPlaying (true);
    head.info.setBpm (110.0);
    head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 3, 4 });
    p->setPlayHead (&head);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    const auto fillMidi = [&midi] (int block)
    {
        midi.clear();
        const int key = 48 + (block * 7) % 36;
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 90), 17);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 200);
        midi.addEvent (juce::MidiMessage::noteOff (1, 48 + ((block + 30) * 7) % 36), 300);
        if (block % 16 == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, block % 32 == 0 ? 127 : 0), 400);
        if (block % 50 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 10, (juce::uint8) 90), 450);
    };

    double ppq = 0.0;
    const auto runBlock = [&] (int block)
    {
        head.info.setPpqPosition (ppq);
        ppq += 512.0 / 48000.0 * 110.0 / 60.0;
        fillMidi (block);
        p->processBlock (audio, midi);
    };

    // Warm up: the first blocks reach every path once.
    for (int block = 0; block < 200; ++block)
        runBlock (block);

    std::size_t allocations = 0;
    for (int block = 200; block < 1200; ++block)
    {
        if (block % 100 == 0)
            p->keyboardState.noteOn (1, 60 + block / 100, 0.7f);
        if (block % 100 == 50)
            p->keyboardState.allNotesOff (1);
        if (block == 600)
        {
            p->stateLoading = true;
            p->stateLoaded = true;
        }

        testsupport::ScopedAllocationCount count;
        runBlock (block);
        allocations += count.count();
    }

    EXPECT_EQ (allocations, 0u);
    p->setPlayHead (nullptr);
}

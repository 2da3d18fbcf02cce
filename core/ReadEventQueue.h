#pragma once

// The lock-free queue that carries the engine's read events from the audio
// thread to the editor: one producer, one consumer, 2048 slots of which at
// most 2047 wait at once. An event that finds the queue full is dropped.

#include "engine/ReadEvent.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

class ReadEventQueue
{
public:
    static constexpr int capacity = 2048;

    // Audio thread. False when the event was dropped because the queue is full.
    bool push (const Swashels::ReadEvent& event) noexcept
    {
        const auto scope = fifo.write (1);

        if (scope.blockSize1 > 0)
        {
            slots[(size_t) scope.startIndex1] = event;
            return true;
        }

        if (scope.blockSize2 > 0)
        {
            slots[(size_t) scope.startIndex2] = event;
            return true;
        }

        dropped.fetch_add (1, std::memory_order_relaxed);
        return false;
    }

    // Message thread (the editor's frame). Copies at most maxCount waiting
    // events, oldest first, in one read of the ring; returns how many.
    int pop (Swashels::ReadEvent* destination, int maxCount) noexcept
    {
        const auto scope = fifo.read (juce::jmax (0, maxCount));

        for (int i = 0; i < scope.blockSize1; ++i)
            destination[i] = slots[(size_t) (scope.startIndex1 + i)];

        for (int i = 0; i < scope.blockSize2; ++i)
            destination[scope.blockSize1 + i] = slots[(size_t) (scope.startIndex2 + i)];

        return scope.blockSize1 + scope.blockSize2;
    }

    // Events waiting to be taken.
    int waiting() const noexcept { return fifo.getNumReady(); }

    // Events dropped so far because the queue was full. The consumer compares
    // it with the count it last saw: a move means readers may have ended
    // without their "ended" event arriving.
    std::atomic<int> dropped { 0 };

    // The ring itself, for a consumer that reads the slots in place.
    juce::AbstractFifo fifo { capacity };
    std::array<Swashels::ReadEvent, capacity> slots {};
};

// Reading a file that comes from outside the program, whole, without letting
// the file decide how long the read blocks or how much memory it takes.

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The bytes of file when it is a regular file (after following links) holding
// at most maxBytes. Nothing for anything else: a missing file, a folder, a
// FIFO, a socket or a device, a file that cannot be opened, or one longer than
// maxBytes. Opening never waits (a FIFO without a writer is refused at once),
// and at most maxBytes + 1 bytes are read whatever size the file reports, so
// a file that grows while it is read is refused too.
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, size_t maxBytes);

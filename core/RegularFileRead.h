// Reading a file that comes from outside the program, whole, without letting
// the file decide how long the read blocks or how much memory it takes.

#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The bytes of file when it is a regular file (after following links) holding
// at most maxBytes. Nothing for anything else: a missing file, a folder, a
// FIFO, a socket or a device, a file that cannot be opened, or one longer than
// maxBytes. Anything but a regular file is refused before it is opened (so
// no device is opened), opening never waits (a FIFO swapped in meanwhile is
// refused at once), and at most maxBytes + 1 bytes are read whatever size the
// file reports, so a file that grows past maxBytes while it is read is
// refused too.
std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, size_t maxBytes);

// Small helpers shared by the kit's interface tests.
#pragma once

#include "kit/InfoSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/stat.h>
#include <fcntl.h>

namespace kittest
{
/** Runs posted calls and change messages. */
inline void pumpMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** The file's modification time with sub-second resolution (0 when absent). */
inline juce::int64 modifiedMs (const juce::File& f)
{
    return qel::detail::InfoSettings::modificationTime (f);
}

/** Sets a file's modification time to seconds + milliseconds since the epoch,
    so tests can make changes a second-resolution clock would not see. */
inline bool setModified (const juce::File& f, juce::int64 seconds, int milliseconds)
{
    const timespec times[2] { { (time_t) seconds, milliseconds * 1000000L }, { (time_t) seconds, milliseconds * 1000000L } };
    return utimensat (AT_FDCWD, f.getFullPathName().toRawUTF8(), times, 0) == 0;
}

/** A kit settings file holding the given name / value pairs, as another
    product (or a hand edit) would leave it. */
inline void writeSettingsFile (const juce::File& f, std::initializer_list<std::pair<const char*, const char*>> values)
{
    juce::String xml ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n");

    for (auto [name, value] : values)
        xml << "  <VALUE name=\"" << name << "\" val=\"" << value << "\"/>\n";

    xml << "</PROPERTIES>\n";
    f.getParentDirectory().createDirectory();
    f.replaceWithText (xml);
}
} // namespace kittest

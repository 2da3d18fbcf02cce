// Small helpers shared by the kit's interface tests.
#pragma once

#include "kit/InfoSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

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
/** Runs one test case of this executable in a fresh process (disabled cases
    included), for what happens only once per process. The child inherits the
    environment except GoogleTest's sharding, so the case is never sharded
    away. Returns the child's exit code; its output goes to output. */
inline juce::uint32 runInFreshProcess (const juce::String& testName, juce::String& output)
{
    struct Saved
    {
        const char* name;
        juce::String value;
        bool set;
    };

    std::vector<Saved> saved;

    for (const char* name : { "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE" })
    {
        const char* value = std::getenv (name);
        saved.push_back ({ name, value != nullptr ? juce::String (value) : juce::String(), value != nullptr });
        unsetenv (name);
    }

    juce::ChildProcess child;
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const bool started = child.start (juce::StringArray { self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + testName });

    for (const auto& s : saved)
        if (s.set)
            setenv (s.name, s.value.toRawUTF8(), 1);

    if (! started)
    {
        output = "could not start " + self;
        return 255;
    }

    output = child.readAllProcessOutput();

    if (! output.contains ("[  PASSED  ] 1 test"))
        return 254; // the case did not run, or did not pass

    return child.getExitCode();
}
} // namespace kittest

// Starting a desktop helper: the program gets its arguments exactly as given
// (no shell), and once the call returns no child of the editor is left, so
// nothing can linger as a defunct process after the program ends.

#include "kit/Launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <unistd.h>

namespace
{
// The parent of a process, from /proc; 0 once it is gone.
int parentOf (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trim();
    return afterName.isEmpty() ? 0 : afterName.fromFirstOccurrenceOf (" ", false, false).getIntValue();
}

// This process's children, running or ended but not yet reaped. (Other
// tests of the process may have left some; only new ones count.)
std::set<int> ourChildren()
{
    std::set<int> children;
    for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
        if (const auto pid = entry.getFileName().getIntValue(); pid > 0 && parentOf (pid) == (int) ::getpid())
            children.insert (pid);
    return children;
}

bool noNewChild (const std::set<int>& before)
{
    for (auto pid : ourChildren())
        if (before.count (pid) == 0)
            return false;
    return true;
}
} // namespace

TEST (LaunchDetached, TheProgramGetsItsArgumentsAndIsNoChildOfOurs)
{
    const juce::TemporaryFile scratch;
    const auto report = scratch.getFile();
    const auto argument = juce::String ("a \"quoted\" $HOME `echo no` ; path");

    // The program writes its process ID and its argument, then waits a while
    // so that it can be looked at while it runs.
    const auto before = ourChildren();
    ASSERT_TRUE (qel::launchDetached ({ "sh", "-c", "{ echo $$; printf '%s\\n' \"$2\"; } > \"$1.part\" && mv \"$1.part\" \"$1\"; sleep 2",
                                        "sh", report.getFullPathName(), argument }));
    EXPECT_TRUE (noNewChild (before)) << "the intermediate process was reaped before the call returned";

    for (int i = 0; i < 500 && ! report.existsAsFile(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    ASSERT_TRUE (report.existsAsFile());

    juce::StringArray lines;
    report.readLines (lines);
    ASSERT_GE (lines.size(), 2);
    EXPECT_EQ (lines[1], argument);

    const auto pid = lines[0].getIntValue();
    ASSERT_GT (pid, 0);
    EXPECT_NE (parentOf (pid), (int) ::getpid()) << "the program belongs to the system, not to us";
    EXPECT_TRUE (noNewChild (before));
}

TEST (LaunchDetached, AProgramThatCannotStartIsReportedAndLeavesNothing)
{
    const auto before = ourChildren();
    EXPECT_FALSE (qel::launchDetached ({ "clattermere-no-such-program-anywhere" }));
    EXPECT_FALSE (qel::launchDetached ({ "/" }));
    EXPECT_FALSE (qel::launchDetached ({}));
    EXPECT_FALSE (qel::launchDetached ({ "" }));
    EXPECT_TRUE (noNewChild (before));
}

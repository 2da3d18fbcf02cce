// Starting a desktop helper: the program gets its arguments exactly as given
// (no shell), and once the call returns no child of the editor is left, so
// nothing can linger as a defunct process after the program ends.

#include "kit/Launch.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
// True when this process has no child at all, living or ended.
bool hasNoChild()
{
    errno = 0;
    return ::waitpid (-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// The parent of a running process, from /proc; 0 once it is gone.
int parentOf (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const auto afterName = stat.fromLastOccurrenceOf (")", false, false).trim();
    return afterName.isEmpty() ? 0 : afterName.fromFirstOccurrenceOf (" ", false, false).getIntValue();
}
} // namespace

TEST (LaunchDetached, TheProgramGetsItsArgumentsAndIsNoChildOfOurs)
{
    const juce::TemporaryFile scratch;
    const auto report = scratch.getFile();
    const auto argument = juce::String ("a \"quoted\" $HOME `echo no` ; path");

    // The program writes its process ID and its argument, then waits a while
    // so that it can be looked at while it runs.
    ASSERT_TRUE (qel::launchDetached ({ "sh", "-c", "{ echo $$; printf '%s\\n' \"$2\"; } > \"$1.part\" && mv \"$1.part\" \"$1\"; sleep 2",
                                        "sh", report.getFullPathName(), argument }));
    EXPECT_TRUE (hasNoChild()) << "the intermediate process was reaped before the call returned";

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
    EXPECT_TRUE (hasNoChild());
}

TEST (LaunchDetached, AProgramThatCannotStartIsReportedAndLeavesNothing)
{
    EXPECT_FALSE (qel::launchDetached ({ "clattermere-no-such-program-anywhere" }));
    EXPECT_FALSE (qel::launchDetached ({ "/" }));
    EXPECT_FALSE (qel::launchDetached ({}));
    EXPECT_FALSE (qel::launchDetached ({ "" }));
    EXPECT_TRUE (hasNoChild());
}

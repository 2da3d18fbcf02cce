#include "kit/Launch.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qel
{
namespace
{
    // A pipe whose ends are closed on exec from the start, so that no program
    // another thread starts meanwhile keeps its write end open.
    bool closeOnExecPipe (int (&ends)[2])
    {
       #if defined(__linux__)
        return ::pipe2 (ends, O_CLOEXEC) == 0;
       #else
        if (::pipe (ends) != 0)
            return false;
        ::fcntl (ends[0], F_SETFD, FD_CLOEXEC);
        ::fcntl (ends[1], F_SETFD, FD_CLOEXEC);
        return true;
       #endif
    }

    // A fork from inside a forked child of a threaded program: glibc's _Fork
    // runs no fork handlers, which could wait on locks held by threads that
    // do not exist in the child.
    pid_t forkInChild()
    {
       #if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        return ::_Fork();
       #else
        return ::fork();
       #endif
    }
} // namespace

bool launchDetached (const juce::StringArray& command)
{
    if (command.isEmpty() || command[0].isEmpty())
        return false;

    // Everything the new processes need is made before forking: after a fork
    // in a threaded program only async-signal-safe calls are allowed.
    std::vector<std::string> args;
    for (const auto& a : command)
        args.emplace_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    const int devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return false;

    // The program's exec closes the write end (close-on-exec); a failed exec
    // writes its errno there instead.
    int report[2];
    if (! closeOnExecPipe (report))
    {
        ::close (devNull);
        return false;
    }

    const auto intermediate = ::fork();

    if (intermediate == 0)
    {
        const auto program = forkInChild();

        if (program == 0)
        {
            ::dup2 (devNull, STDIN_FILENO);
            ::dup2 (devNull, STDOUT_FILENO);
            ::dup2 (devNull, STDERR_FILENO);
            ::execvp (argv[0], argv.data());
        }

        if (program > 0)
            ::_exit (0);

        // The fork or the exec failed.
        const int error = errno;
        [[maybe_unused]] const auto written = ::write (report[1], &error, sizeof (error));
        ::_exit (127);
    }

    ::close (report[1]);
    ::close (devNull);

    bool started = false;

    if (intermediate > 0)
    {
        int status = 0;
        while (::waitpid (intermediate, &status, 0) < 0 && errno == EINTR) {}

        int error = 0;
        ssize_t got;
        while ((got = ::read (report[0], &error, sizeof (error))) < 0 && errno == EINTR) {}

        started = WIFEXITED (status) && WEXITSTATUS (status) == 0 && got == 0;
    }

    ::close (report[0]);
    return started;
}
} // namespace qel

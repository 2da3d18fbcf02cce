// Starting a desktop helper (a browser, a file manager) from the interface.

#pragma once

#include <juce_core/juce_core.h>

namespace qel
{
/** Starts command (its first item names the program, looked up on PATH; the
    rest are its arguments, each its own, with no shell in between) with its
    input and output on /dev/null, detached from this process: a short-lived
    intermediate process starts it and ends at once, and is reaped before this
    returns, so the program is adopted by the system (init, or the session's
    subreaper), which reaps it whenever it ends. No finished program is ever
    left as a defunct child of the editor. False when the program could not
    be started. */
bool launchDetached (const juce::StringArray& command);
} // namespace qel

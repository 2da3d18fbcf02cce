// Shows a folder in the desktop's file browser.

#pragma once

#include <juce_core/juce_core.h>

struct FolderBrowser
{
    // The command that shows folder: xdg-open with the folder's path as its
    // own argument. No shell sees the path, so quotes, "$" and backticks in
    // it stay plain characters (File::revealToUser hands it to /bin/sh).
    static juce::StringArray commandFor (const juce::File& folder);

    // Starts the command detached (qel::launchDetached), so no finished
    // browser is left as a defunct child; false when it could not be started.
    static bool show (const juce::File& folder);
};

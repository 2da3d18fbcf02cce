// Shows a folder in the desktop's file browser.

#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

class FolderBrowser
{
public:
    // The command that shows folder: xdg-open with the folder's path as its
    // own argument. No shell sees the path, so quotes, "$" and backticks in
    // it stay plain characters (File::revealToUser hands it to /bin/sh).
    static juce::StringArray commandFor (const juce::File& folder);

    // Starts the command; false when it could not be started. Output goes
    // nowhere, and programs started earlier are reaped once they end.
    bool show (const juce::File& folder);

private:
    std::vector<std::unique_ptr<juce::ChildProcess>> started;
};

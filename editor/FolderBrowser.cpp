#include "editor/FolderBrowser.h"

#include <algorithm>

juce::StringArray FolderBrowser::commandFor (const juce::File& folder)
{
    return { "xdg-open", folder.getFullPathName() };
}

bool FolderBrowser::show (const juce::File& folder)
{
    // isRunning waits for a program that ended, so none is left a zombie.
    started.erase (std::remove_if (started.begin(), started.end(),
                                   [] (const auto& process) { return ! process->isRunning(); }),
                   started.end());

    auto process = std::make_unique<juce::ChildProcess>();

    if (! process->start (commandFor (folder), 0))
        return false;

    started.push_back (std::move (process));
    return true;
}

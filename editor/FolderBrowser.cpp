/*
 * Builds an xdg-open command for a folder and starts it detached, reporting whether it started.
 */
#include "editor/FolderBrowser.h"

#include "kit/Launch.h"

juce::StringArray FolderBrowser::commandFor (const juce::File& folder)
{
    return { "xdg-open", folder.getFullPathName() };
}

bool FolderBrowser::show (const juce::File& folder)
{
    return qel::launchDetached (commandFor (folder));
}

#include "editor/PresetDeleting.h"

#include "core/PluginProcessor.h"
#include "core/StateFormat.h"
#include "core/UserPresets.h"

bool deletePreset (SwashelsProcessor& processor, const juce::String& name)
{
    const auto file = UserPresets::fileFor (name);

    // A name the file system would change ("a/b" is kept as "ab") leads to
    // another preset's file: that one is not what the user was asked about.
    if (file == juce::File() || file.getFileNameWithoutExtension() != name || file.isDirectory())
        return false;

    if (! file.deleteFile())
        return false;

    {
        // Checked and cleared in one step: a host may have loaded another
        // preset while the confirmation was open.
        const juce::ScopedLock lock (processor.stateLock);

        if (UserPresets::loaded (processor) == name)
            processor.setStateProperty (StateFormat::userPresetId, juce::String());
    }

    return true;
}

juce::String deleteQuestion (const juce::String& name)
{
    return "Delete \"" + name + "\"? The sound you have now stays as it is.";
}

juce::String notDeletedMessage (const juce::String& name)
{
    return "The preset \"" + name + "\" could not be deleted from\n" + UserPresets::fileFor (name).getFullPathName();
}

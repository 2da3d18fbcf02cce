// Saving the sound and the text as a user preset, from the name typed into
// the save dialog.

#pragma once

#include <juce_core/juce_core.h>

class SwashelsProcessor;

// What the save dialog proposes: the loaded user preset's name, else the
// current factory preset's name; empty for "Default".
juce::String proposedPresetName (SwashelsProcessor& processor);

struct SaveOutcome
{
    enum class Result
    {
        saved,           // written; "userPreset" names it
        noName,          // nothing but white space was typed: nothing to do
        unusableName,    // its file name would be empty or only dots
        replacesAnother, // its file is an existing preset of another name
        notWritten       // the file could not be written
    };

    Result result = Result::noName;
    juce::File file;       // the preset's file, for every result from replacesAnother on
    juce::String fileName; // that file's preset name, as it is listed
};

// Saves the processor's state under typedName (trimmed). A file that already
// holds a preset of exactly that name is replaced; one that another name
// leads to (two names can share a file name) is replaced only when
// replaceAnother is true. On success "userPreset" names the saved preset;
// otherwise nothing changes.
SaveOutcome savePreset (SwashelsProcessor& processor, const juce::String& typedName, bool replaceAnother);

// The texts the save dialog shows for an outcome.
juce::String unusableNameMessage();
juce::String replaceQuestion (const juce::String& typedName, const SaveOutcome& outcome);
juce::String notWrittenMessage (const SaveOutcome& outcome);

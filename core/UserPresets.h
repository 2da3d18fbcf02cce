// The user's own presets: one file per preset in a fixed folder of the user's
// application data, holding the XML of the processor's state tree.

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class SwashelsProcessor;

struct UserPresets
{
    // Every preset file ends with this.
    static constexpr const char* extension = ".clattermerepreset";

    // ~/.config (the user's application data) / "Application Support" /
    // "Tamvoro" / "CLATTERMERE" / "Presets". Not created here.
    static juce::File folder();

    // The file of the preset of that name: always a child of folder(), named
    // after the name's legal file-name form. juce::File() when that form is
    // empty (a name of only blanks or illegal characters): such a name
    // cannot be saved, and nothing may be written to the file returned.
    static juce::File fileFor (const juce::String& name);

    // The names of the preset files in folder(), in natural order. A file is
    // listed only when fileFor of its listed name leads back to it.
    static juce::StringArray names();

    // The name of the loaded user preset; empty when none is.
    static juce::String loaded (const SwashelsProcessor& processor);

    // The normalised value a state tree holds for a parameter: its first child
    // with the parameter's "id" and a finite "value", else the default.
    static float targetIn (const juce::ValueTree& tree, const juce::RangedAudioParameter& parameter);

    // Loads the preset of that name: every parameter but "output", the text
    // unless the processor keeps its own, and "userPreset". A missing or
    // unreadable file changes nothing.
    static void load (const juce::String& name, SwashelsProcessor& processor);

    // The state tree a preset file holds, read as untrusted input: an invalid
    // tree when the file is missing, not a regular file (a FIFO or a device,
    // even behind a link), too large, not XML, or nested deeper than a saved
    // state. Never blocks on opening. Use it for every read of a preset file.
    static juce::ValueTree read (const juce::File& file);

    // Writes the processor's state (without "userPreset" and "keepText") as
    // the preset of that name, replacing a file of that name. Creates the
    // folder if needed. False when the name cannot be saved or the write
    // failed. Changes nothing in the processor.
    static bool save (const juce::String& name, SwashelsProcessor& processor);
};

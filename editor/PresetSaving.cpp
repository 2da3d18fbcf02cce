/*
 * Works out the name the save dialog proposes and carries out a save. It stops at the first
 * problem and returns that problem with the file involved. The dialog uses this to show the
 * matching message and ask again.
 */
#include "editor/PresetSaving.h"

#include "core/PluginProcessor.h"
#include "core/StateFormat.h"
#include "core/UserPresets.h"

namespace
{
juce::String quoted (const juce::String& s)
{
    return "\"" + s + "\"";
}
} // namespace

juce::String proposedPresetName (SwashelsProcessor& processor)
{
    const auto loaded = UserPresets::loaded (processor);

    if (loaded.isNotEmpty())
        return loaded;

    const auto current = processor.getCurrentProgram();
    const auto name = current >= 1 ? processor.presets.nameOf (current) : juce::String();

    // "Default" is not proposed, so the dialog starts with an empty name.
    return name == "Default" ? juce::String() : name;
}

SaveOutcome savePreset (SwashelsProcessor& processor, const juce::String& typedName, bool replaceAnother)
{
    using Result = SaveOutcome::Result;

    SaveOutcome outcome;
    // Leading and trailing white space is dropped; an empty result returns noName with no file.
    const auto name = typedName.trim();

    if (name.isEmpty())
        return outcome;

    outcome.file = UserPresets::fileFor (name);
    // This is the name as the file system keeps it, and it can differ from name when fileFor
    // alters characters; the replace check below relies on that difference.
    outcome.fileName = outcome.file.getFileNameWithoutExtension();

    // Only dots would make a hidden file the list shows as dots.
    if (outcome.file == juce::File() || outcome.fileName.containsOnly ("."))
    {
        outcome.result = Result::unusableName;
        return outcome;
    }

    // Only an existing file reached from a different typed name needs the user's consent; a file
    // with exactly this name is replaced without asking.
    if (! replaceAnother && outcome.file.exists() && outcome.fileName != name)
    {
        outcome.result = Result::replacesAnother;
        return outcome;
    }

    // A new session holds its text only as the default, which the state tree
    // leaves out: written into the tree, the preset keeps the text it was
    // saved with.
    if (processor.getStateProperty (StateFormat::textId).isVoid())
        processor.setStateProperty (StateFormat::textId, processor.getText());

    if (! UserPresets::save (name, processor))
    {
        outcome.result = Result::notWritten;
        return outcome;
    }

    // Records the file's form of the name, which matches how the preset list shows it.
    processor.setStateProperty (StateFormat::userPresetId, outcome.fileName);
    outcome.result = Result::saved;
    return outcome;
}

juce::String unusableNameMessage()
{
    return "That name can't be saved: a preset's name needs at least one letter, digit or sign "
           "that a file name can hold, and more than dots. Choose another name:";
}

juce::String replaceQuestion (const juce::String& typedName, const SaveOutcome& outcome)
{
    return quoted (typedName.trim()) + " would be saved in the file of your preset " + quoted (outcome.fileName)
         + ". Replace " + quoted (outcome.fileName) + "?";
}

juce::String notWrittenMessage (const SaveOutcome& outcome)
{
    return "The preset could not be written to\n" + outcome.file.getFullPathName();
}

// User preset files: the folder, file names, listing, safe reading, writing
// and loading into the processor.

#include "core/UserPresets.h"

#include "core/PluginProcessor.h"
#include "core/RegularFileRead.h"
#include "core/StateFormat.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace
{
const juce::String outputId { "output" };

// The longest file name Linux file systems take, in UTF-8 bytes.
constexpr size_t maxFileNameBytes = 255;
// No preset is anywhere near this; a larger file is not read at all.
constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

// The name part of a preset's file name: trimmed, without the characters
// illegal in file names, at most 128 characters, short enough in bytes for
// the file system, and trimmed again so that the listed name gives the
// same file back.
juce::String legalNameOf (const juce::String& name)
{
    auto legal = juce::File::createLegalFileName (name.trim()).trim();
    const auto room = maxFileNameBytes - std::strlen (UserPresets::extension);

    while (legal.getNumBytesAsUTF8() > room)
        legal = legal.dropLastCharacters (1).trimEnd();

    return legal;
}

// A path in folder by plain concatenation: getChildFile would take a name
// starting with "~" for a path relative to a home folder.
juce::File childOf (const juce::File& folder, const juce::String& fileName)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
}

// The file of the preset of that name in folder; none for a name without a
// legal file name.
juce::File presetFileIn (const juce::File& folder, const juce::String& name)
{
    const auto legal = legalNameOf (name);

    if (legal.isEmpty())
        return {};

    return childOf (folder, legal + UserPresets::extension);
}

} // namespace

juce::File UserPresets::folder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("Tamvoro")
        .getChildFile ("CLATTERMERE")
        .getChildFile ("Presets");
}

juce::File UserPresets::fileFor (const juce::String& name)
{
    return presetFileIn (folder(), name);
}

juce::StringArray UserPresets::names()
{
    juce::StringArray result;
    const auto dir = folder();

    if (! dir.isDirectory())
        return result;

    for (const auto& file : dir.findChildFiles (juce::File::findFiles, false, juce::String ("*") + extension))
    {
        const auto name = file.getFileNameWithoutExtension();

        if (presetFileIn (dir, name) == file)
            result.add (name);
    }

    // Natural order; names equal but for case follow each other in a fixed order.
    std::sort (result.strings.begin(), result.strings.end(), [] (const juce::String& a, const juce::String& b)
    {
        const auto natural = a.compareNatural (b);
        return natural != 0 ? natural < 0 : a.compare (b) < 0;
    });

    return result;
}

juce::String UserPresets::loaded (const SwashelsProcessor& processor)
{
    return processor.getStateProperty (StateFormat::userPresetId, juce::String()).toString();
}

float UserPresets::targetIn (const juce::ValueTree& tree, const juce::RangedAudioParameter& parameter)
{
    const auto child = tree.getChildWithProperty (StateFormat::paramId, parameter.getParameterID());

    if (child.isValid())
        if (const auto number = StateFormat::finiteNumber (child.getProperty (StateFormat::paramValue)))
            return parameter.convertTo0to1 ((float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, *number));

    return parameter.getDefaultValue();
}

juce::ValueTree UserPresets::read (const juce::File& file)
{
    // Regular files only: a FIFO or a device under a preset's name must
    // neither block the message thread nor be read without end.
    const auto data = readRegularFile (file, (size_t) maxFileBytes);

    if (! data.has_value() || data->getSize() == 0)
        return {};

    // JUCE's own reading of a text file: byte order marks, UTF-16, and
    // Windows-1252 for bytes that are not UTF-8.
    const auto text = juce::String::createStringFromData (data->getData(), (int) data->getSize());

    return StateFormat::treeFromXml (text);
}

void UserPresets::load (const juce::String& name, SwashelsProcessor& processor)
{
    const auto file = fileFor (name);
    const auto tree = read (file);

    if (! tree.isValid())
        return;

    const juce::ScopedLock lock (processor.stateLock);
    processor.stateLoading = true;

    for (auto* p : processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);

        if (parameter == nullptr || parameter->getParameterID() == outputId)
            continue;

        qel::PresetList::setWithGesture (*parameter, targetIn (tree, *parameter));
    }

    if (! processor.keepsText() && tree.hasProperty (StateFormat::textId))
        processor.setText (tree.getProperty (StateFormat::textId).toString());

    // The file's name while the load completes, then the name asked for; the
    // two differ only for a name that was not taken from names().
    processor.setStateProperty (StateFormat::userPresetId, file.getFileNameWithoutExtension());
    processor.stateLoaded = true;
    processor.setStateProperty (StateFormat::userPresetId, name);
}

bool UserPresets::save (const juce::String& name, SwashelsProcessor& processor)
{
    const auto file = fileFor (name);

    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return false;

    juce::ValueTree tree;
    {
        const juce::ScopedLock lock (processor.stateLock);
        tree = processor.state.copyState();
    }

    if (! tree.isValid())
        return false;

    tree.removeProperty (StateFormat::userPresetId, nullptr);
    tree.removeProperty (StateFormat::keepTextId, nullptr);

    const auto xml = tree.createXml();
    if (xml == nullptr)
        return false;

    // Written beside the target and moved over it, as XmlElement::writeTo (File)
    // does; that one names its temporary file through getChildFile, which would
    // put it outside the folder for a name starting with "~".
    juce::File temporary;
    do
        temporary = childOf (file.getParentDirectory(),
                             ".saving-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) + ".tmp");
    while (temporary.exists());

    const juce::TemporaryFile swap (file, temporary);
    {
        juce::FileOutputStream out (temporary);
        if (! out.openedOk())
            return false;

        xml->writeTo (out, {});
        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return swap.overwriteTargetFileWithTemporary();
}

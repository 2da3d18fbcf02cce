/*
 * Keeps window zooms and string flags for all products in one "Window" properties file, under the
 * keys "zoom.<name>" and "<key>.<product>". Each setter compares against the stored value first.
 * It writes to disk only on a change, creating the folder before saving.
 */
#include "kit/Settings.h"

#include "kit/JuceCompat.h"

#include <cmath>

namespace qel::settings
{
namespace
{
    juce::String zoomKey (const juce::String& name) { return "zoom." + name; }

    juce::String flagKey (const juce::String& product, const juce::String& key) { return key + "." + product; }

    void saveNow (juce::PropertiesFile& settings)
    {
        // The folder may not exist on first use, and saving into a missing folder would fail.
        settings.getFile().getParentDirectory().createDirectory();
        // Saves now instead of leaving it to the file's three-second delayed save.
        settings.saveIfNeeded();
    }
} // namespace

// Never destroyed: every write saves at once, so nothing is left to flush at
// exit, and no static destructor order matters.
juce::PropertiesFile& windowFile()
{
    // Created on first use and shared by every caller.
    static auto* const settings = new juce::PropertiesFile (fileFor ("Window"), options ("Window"));
    return *settings;
}

juce::File folder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Application Support")
        .getChildFile ("qelaudio");
}

juce::PropertiesFile::Options options (const juce::String& applicationName)
{
    juce::PropertiesFile::Options o;
    o.applicationName = applicationName;
    o.filenameSuffix = "settings";
    o.folderName = "qelaudio";
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.doNotSave = false;
    o.millisecondsBeforeSaving = 3000;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    o.processLock = nullptr;
    return o;
}

juce::File fileFor (const juce::String& applicationName)
{
    return folder().getChildFile (applicationName + ".settings");
}

double zoomFor (const juce::String& name, double fallback)
{
    const auto zoom = windowFile().getDoubleValue (zoomKey (name), fallback);
    // JUCE reads "nan" and "inf" as numbers; such a zoom is no zoom at all.
    return std::isfinite (zoom) ? zoom : fallback;
}

void saveZoom (const juce::String& name, double zoom)
{
    // Non-finite zooms are never stored, which matches zoomFor, where they are rejected on read.
    if (! std::isfinite (zoom))
        return;

    auto& settings = windowFile();

    // A missing key reads as -1.0. A zoom that equals the stored one within rounding leaves the
    // file untouched.
    if (compat::approximatelyEqual (settings.getDoubleValue (zoomKey (name), -1.0), zoom))
        return;

    settings.setValue (zoomKey (name), zoom);
    saveNow (settings);
}

juce::String flag (const juce::String& product, const juce::String& key)
{
    return windowFile().getValue (flagKey (product, key));
}

void setFlag (const juce::String& product, const juce::String& key, const juce::String& value)
{
    auto& settings = windowFile();

    if (settings.getValue (flagKey (product, key)) == value)
        return;

    settings.setValue (flagKey (product, key), value);
    saveNow (settings);
}
} // namespace qel::settings

// The kit's per-user settings: two small property files shared by every
// product of the kit, kept in the user's Library folder mapped onto JUCE's
// per-user application data folder ("Application Support"/"qelaudio").
//   Window.settings    "zoom.<window name>" and "<key>.<product>" strings
//   Settings.settings  "infoStrip" (owned by qel::detail::InfoSettings)
// Message thread only.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace qel::settings
{
/** The folder both settings files live in. */
juce::File folder();

/** The options both files are built with; applicationName is "Window" or "Settings". */
juce::PropertiesFile::Options options (const juce::String& applicationName);

/** The file of the given application name: folder() / (name + ".settings"). */
juce::File fileFor (const juce::String& applicationName);

/** The one Window.settings object, opened on first use and kept until the
    process ends. */
juce::PropertiesFile& windowFile();

/** The last zoom saved for a window, or fallback when none (or when the stored
    value is not a finite number). */
double zoomFor (const juce::String& name, double fallback);

/** Stores a window's zoom and saves at once, unless it is already stored (or
    is not a finite number). */
void saveZoom (const juce::String& name, double zoom);

/** A per-product string setting, empty when absent. */
juce::String flag (const juce::String& product, const juce::String& key);

/** Stores a per-product string setting and saves at once, unless it is already stored. */
void setFlag (const juce::String& product, const juce::String& key, const juce::String& value);
} // namespace qel::settings

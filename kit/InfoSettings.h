// The shared help switch: "infoStrip" in Settings.settings, shared by every
// product of the kit. One object per process, reached only through
// juce::SharedResourcePointer<qel::detail::InfoSettings>. It looks at the
// file's modification time every second, so a switch made in another
// product's window (another process) reaches this one within a second.
// Message thread only.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <memory>

namespace qel::detail
{
class InfoSettings : public juce::ChangeBroadcaster,
                     public juce::Timer
{
public:
    InfoSettings();
    ~InfoSettings() override;

    /** Flips the switch, stores and saves it at once, and tells every listener
        (asynchronously). */
    void toggle();

    /** Re-reads the file when its modification time changed; tells the
        listeners when the switch changed. Runs every second. */
    void timerCallback() override;

    /** A file's modification time in milliseconds, read with sub-second
        resolution (JUCE's own file times are whole seconds on Linux); 0 when
        the file does not exist. */
    static juce::int64 modificationTime (const juce::File& f);

    std::unique_ptr<juce::PropertiesFile> file; // Settings.settings
    juce::int64 modified = 0;                   // its modification time when last read or written; 0 when absent
    bool show = true;                           // the help strips are switched on

private:
    void open();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoSettings)
};
} // namespace qel::detail

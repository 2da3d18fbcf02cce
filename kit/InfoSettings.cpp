/*
 * Keeps the shared help switch in step with Settings.settings. The constructor reads the file and
 * starts a one-second poll. toggle saves the switch and records the new modification time, so the
 * poll does not re-read its own write. timerCallback re-opens the file only when its time changed,
 * and broadcasts only when the switch differs.
 */
#include "kit/InfoSettings.h"

#include "kit/Settings.h"

#include <sys/stat.h>

namespace qel::detail
{
namespace
{
    const juce::Identifier showKey { "infoStrip" };
}

InfoSettings::InfoSettings()
{
    open();
    startTimer (1000);
}

InfoSettings::~InfoSettings()
{
    stopTimer();
}

void InfoSettings::open()
{
    // A fresh parse each time: PropertiesFile::reload keeps the old values
    // when the file is gone, but a deleted file means help is on again.
    const auto path = settings::fileFor ("Settings");
    modified = modificationTime (path);
    file = std::make_unique<juce::PropertiesFile> (path, settings::options ("Settings"));
    // A missing file or key means the help is shown.
    show = file->getBoolValue (showKey.toString(), true);
}

void InfoSettings::toggle()
{
    show = ! show;
    file->setValue (showKey.toString(), show);
    // The settings directory is created first, so the save has somewhere to write.
    file->getFile().getParentDirectory().createDirectory();
    file->saveIfNeeded();
    modified = modificationTime (file->getFile());
    sendChangeMessage();
}

void InfoSettings::timerCallback()
{
    const auto now = modificationTime (settings::fileFor ("Settings"));

    if (now == modified)
        return;

    const auto wasShown = show;
    open();

    // A file changed without the switch changing is re-read, but no message is sent.
    if (show != wasShown)
        sendChangeMessage();
}

juce::int64 InfoSettings::modificationTime (const juce::File& f)
{
    struct stat info {};

    if (stat (f.getFullPathName().toRawUTF8(), &info) != 0)
        return 0;

    // Uses st_mtim's nanosecond field; e.g. 12 s and 345678901 ns gives 12345 ms.
    return juce::int64 (info.st_mtim.tv_sec) * 1000 + juce::int64 (info.st_mtim.tv_nsec / 1000000);
}
} // namespace qel::detail

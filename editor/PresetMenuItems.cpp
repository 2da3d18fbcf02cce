/*
 * Builds the preset pill's popup menu and maps its result ids back to choices. Both take the same
 * listed names, so an id from build indexes the same list in choiceFor.
 */
#include "editor/PresetMenuItems.h"

#include "core/PluginProcessor.h"
#include "core/PresetMenu.h"
#include "core/UserPresets.h"

namespace PresetMenuItems
{
juce::StringArray listedUserPresets()
{
    auto names = UserPresets::names();

    // Names past maxUserPresets are dropped, which keeps every user preset id below saveAs.
    if (names.size() > maxUserPresets)
        names.removeRange (maxUserPresets, names.size() - maxUserPresets);

    return names;
}

juce::PopupMenu build (SwashelsProcessor& processor, const juce::StringArray& listed)
{
    const auto loaded = UserPresets::loaded (processor);
    // -1 matches no factory program, so no factory item is ticked while a user preset is loaded.
    const auto current = loaded.isNotEmpty() ? -1 : processor.getCurrentProgram();

    // The preset list never changes after construction; only the tree that
    // tells the current preset needs the lock getCurrentProgram takes.
    auto menu = qel::buildPresetMenu (processor.presets, current);

    menu.addSeparator();
    menu.addSectionHeader ("Your presets");

    if (listed.isEmpty())
        menu.addItem (noUserPresetsHint, "(none yet: Save As... keeps the sound and text you have now)", false, false);

    for (int i = 0; i < juce::jmin (listed.size(), maxUserPresets); ++i)
        menu.addItem (firstUserPreset + i, listed[i], true, listed[i] == loaded);

    menu.addSeparator();
    menu.addItem (saveAs, "Save As...");

    if (loaded.isNotEmpty())
        menu.addItem (deleteLoaded, "Delete \"" + loaded + "\"");

    menu.addItem (showFolder, "Show Presets Folder");
    return menu;
}

Choice choiceFor (int result, const juce::StringArray& listed)
{
    Choice choice;

    if (result <= 0)
        return choice;

    if (result == showFolder)
        choice.kind = Choice::Kind::showFolder;
    else if (result == deleteLoaded)
        choice.kind = Choice::Kind::deleteLoaded;
    else if (result == saveAs)
        choice.kind = Choice::Kind::saveAs;
    else if (result < firstUserPreset)
    {
        choice.kind = Choice::Kind::factoryProgram;
        choice.program = result - 1;
    }
    else if (result - firstUserPreset < juce::jmin (listed.size(), maxUserPresets))
    {
        choice.kind = Choice::Kind::userPreset;
        choice.userName = listed[result - firstUserPreset];
    }

    return choice;
}
} // namespace PresetMenuItems

// The preset pill's menu: the factory presets, then the user's own presets and
// the preset commands, with the item ids the menu's result is handled by.

#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SwashelsProcessor;

namespace PresetMenuItems
{
// Factory items keep the ids qel::buildPresetMenu gives them: program + 1.
constexpr int noUserPresetsHint = -1;
constexpr int firstUserPreset = 10000;
constexpr int saveAs = 20001;
constexpr int deleteLoaded = 20002;
constexpr int showFolder = 20003;

// User preset items must stay below the commands' ids, so the menu lists at
// most this many of them (ids 10000 to 19999).
constexpr int maxUserPresets = saveAs - 1 - firstUserPreset;

// The user preset names the menu lists: UserPresets::names(), capped.
juce::StringArray listedUserPresets();

// The whole menu for the processor's current state: the factory menu (no
// factory item ticked while a user preset is loaded), the "Your presets"
// section from listed (at most maxUserPresets of it), "Save As...", the
// Delete item while a user preset is loaded, and "Show Presets Folder".
juce::PopupMenu build (SwashelsProcessor& processor, const juce::StringArray& listed);

// What a menu result asks for.
struct Choice
{
    enum class Kind { nothing, factoryProgram, userPreset, saveAs, deleteLoaded, showFolder };

    Kind kind = Kind::nothing;
    int program = 0;        // factoryProgram: the program to select
    juce::String userName;  // userPreset: the listed name chosen
};

// The choice behind result r of a menu built from listed; 0 or less (the
// menu was dismissed) asks for nothing, and so does a user preset id past
// the end of listed.
Choice choiceFor (int result, const juce::StringArray& listed);
} // namespace PresetMenuItems

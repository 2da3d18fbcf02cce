// The popup menu of the factory presets: flat with headers when short, one submenu per category when long.

#include "core/PresetMenu.h"

namespace qel
{

namespace
{
// Beyond this many rows a flat menu gets too tall to scan.
constexpr int maximumFlatRows = 30;
} // namespace

juce::PopupMenu buildPresetMenu (const PresetList& list, int current)
{
    const auto& presets = list.getPresets();
    const int n = static_cast<int> (presets.size());

    // Counts category changes in list order, one header row each. Because last starts empty,
    // leading presets with an empty category add no run. Categories A, A, B, A give 3 runs.
    int runs = 0;
    {
        juce::String last;
        for (const auto& preset : presets)
            if (preset.category != last)
            {
                ++runs;
                last = preset.category;
            }
    }

    juce::PopupMenu menu;
    menu.addItem (1, "Default", true, current == 0);

    // Rows are the presets, plus one header per run, plus Default. For example, 25 presets in 5
    // runs make 31 rows, which is more than 30, so submenus are used.
    if (n + runs + 1 > maximumFlatRows)
    {
        menu.addSeparator();

        juce::String last;
        juce::PopupMenu sub;
        for (int i = 1; i <= n; ++i)
        {
            const auto& preset = presets[static_cast<size_t> (i - 1)];
            if (preset.category != last)
            {
                // Each run becomes its own submenu, so a category that returns after another gets
                // a second submenu with the same title.
                if (last.isNotEmpty())
                    menu.addSubMenu (last, sub);
                sub = juce::PopupMenu();
                last = preset.category;
            }

            // Presets with an empty category go straight into the top menu, each followed by a
            // separator.
            if (last.isNotEmpty())
                sub.addItem (i + 1, preset.name, true, i == current);
            else
            {
                menu.addItem (i + 1, preset.name, true, i == current);
                menu.addSeparator();
            }
        }
        // The loop only adds a submenu when the category changes, so the last run is added here.
        if (last.isNotEmpty())
            menu.addSubMenu (last, sub);
    }
    else
    {
        juce::String last;
        for (int i = 1; i <= n; ++i)
        {
            const auto& preset = presets[static_cast<size_t> (i - 1)];
            if (preset.category != last)
            {
                // In the flat layout, a header row takes the place of a submenu for each run.
                menu.addSectionHeader (preset.category);
                last = preset.category;
            }
            menu.addItem (i + 1, preset.name, true, i == current);
        }
    }

    return menu;
}

} // namespace qel

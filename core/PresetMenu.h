// The popup menu of the factory presets: flat with headers when short, one submenu per category when long.

#pragma once

#include "core/PresetList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qel
{

// Item ids are program number + 1 ("Default" is 1); current is ticked, -1 ticks nothing.
juce::PopupMenu buildPresetMenu (const PresetList& list, int current);

} // namespace qel

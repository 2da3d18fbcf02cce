// The preset pill's callbacks for this instrument: the kit's factory preset
// source with the user's own presets on top.

#pragma once

#include "kit/PresetPill.h"

class PresetSide;
class SwashelsProcessor;

// A loaded user preset shows as "Yours" with its own name, and the arrows
// step through the user presets while one is loaded; otherwise the factory
// preset's category and name. The edited mark and the menu come from side.
// The processor and side must outlive the source.
qel::family::PresetPill::Source presetSource (SwashelsProcessor& processor, PresetSide& side);

// The preset pill's arrows.

#pragma once

class SwashelsProcessor;

// Steps by delta (-1 left, +1 right): through the user presets, wrapping at
// both ends, while one is loaded and any are listed (a loaded preset that is
// no longer listed counts as the first); otherwise through "Default" and the
// factory programs, wrapping through "Default".
void stepPreset (SwashelsProcessor& processor, int delta);

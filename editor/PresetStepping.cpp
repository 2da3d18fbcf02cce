/*
 * Moves the preset selection by delta: through the user presets while one is loaded and any are
 * listed, otherwise through the processor's programs.
 */
#include "editor/PresetStepping.h"

#include "core/PluginProcessor.h"
#include "core/UserPresets.h"

namespace
{
// (position + delta) mod count, for any delta.
int wrapped (int position, int delta, int count)
{
    // The second + count lifts C++'s negative remainder into range: position 0, delta -1, count 5
    // gives (-1 + 5) % 5 = 4. count must be above 0.
    return ((position + delta) % count + count) % count;
}
} // namespace

void stepPreset (SwashelsProcessor& processor, int delta)
{
    const auto name = UserPresets::loaded (processor);
    const auto list = UserPresets::names();

    if (name.isNotEmpty() && ! list.isEmpty())
    {
        // indexOf gives -1 for an unlisted name, which jmax turns into 0.
        const auto current = juce::jmax (0, list.indexOf (name));
        UserPresets::load (list[wrapped (current, delta, list.size())], processor);
        return;
    }

    const auto count = processor.getNumPrograms();

    if (count > 0)
        processor.setCurrentProgram (wrapped (processor.getCurrentProgram(), delta, count));
}

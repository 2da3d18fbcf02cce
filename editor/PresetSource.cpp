#include "editor/PresetSource.h"

#include "core/PluginProcessor.h"
#include "core/UserPresets.h"
#include "editor/PresetSide.h"
#include "editor/PresetStepping.h"

namespace
{
using Text = std::function<juce::String()>;

// The loaded user preset's text, else the kit's factory text. The kit reads
// the current preset from the state tree, which a host may be restoring on
// another thread: it reads under the processor's state lock.
Text userOrFactory (SwashelsProcessor& processor, Text user, Text factory)
{
    return [&processor, user = std::move (user), factory = std::move (factory)]
    {
        if (UserPresets::loaded (processor).isNotEmpty())
            return user();

        const juce::ScopedLock lock (processor.stateLock);
        return factory ? factory() : juce::String();
    };
}
} // namespace

qel::family::PresetPill::Source presetSource (SwashelsProcessor& processor, PresetSide& side)
{
    auto factory = qel::family::PresetPill::sourceFor (processor.presets);

    qel::family::PresetPill::Source source;
    source.label = userOrFactory (processor, [] { return juce::String ("Yours"); }, std::move (factory.label));
    source.name = userOrFactory (processor, [&processor] { return UserPresets::loaded (processor); }, std::move (factory.name));
    source.edited = [&side] { return side.isEdited(); };
    source.step = [&processor] (int delta) { stepPreset (processor, delta); };
    source.menu = [&side] (juce::Component& anchor) { side.showMenu (anchor); };
    return source;
}

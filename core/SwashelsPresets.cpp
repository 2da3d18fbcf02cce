// Builds the factory presets (parameter values and texts) from the preset table.

#include "core/SwashelsPresets.h"

#include "core/FactoryPresets.h"

std::vector<std::pair<juce::String, float>> SwashelsPresets::values (const Swashels::Controls& c)
{
    // The preset texts spell the first six Speed choices without the space before "T".
    static const juce::StringArray steps { "1/8", "1/8T", "1/16", "1/16T", "1/32", "1/64" };

    // Choice parameters take their value from the converted settings, the others straight from the
    // parsed controls.
    const auto named = c.toSettings();
    const auto f = [] (auto v) { return static_cast<float> (v); };

    // Plain values in stored order. A step text missing from steps makes indexOf give -1, which
    // jmax lifts to 0, so it stores 1/8; "1/16T" stores 3.
    return {
        { "order", f (named.order) },
        { "tempo", f (c.tempo) },
        { "step", f (juce::jmax (0, steps.indexOf (juce::String::fromUTF8 (c.step.c_str())))) },
        { "length", f (c.length) },
        { "spread", f (c.spread) },
        { "xor", f (c.xorMask) },
        { "rotate", f (c.rotate) },
        { "drift", f (c.drift) },
        { "voice", f (named.voice) },
        { "padSound", f (named.padSound) },
        { "pad", f (c.pad) },
        { "scale", f (named.scale) },
        { "range", f (c.range) },
        { "decay", f (c.decay) },
        { "bits", f (c.bits) },
        { "drive", f (c.drive) },
        { "tone", f (c.tone) },
        { "width", f (c.width) },
        { "space", f (c.space) },
        { "size", f (c.size) },
        { "shimmer", f (c.shimmer) },
        { "echo", f (c.echo) },
        { "robot", f (named.robot) },
        { "robotSays", f (named.robotSays) },
        { "robotTiming", f (named.robotTiming) },
        { "robotLevel", f (c.robotLevel) },
        { "eqLow", f (c.low) },
        { "eqMud", f (c.mud) },
        { "eqAir", f (c.air) },
    };
}

std::vector<SwashelsPresets::Entry> SwashelsPresets::make()
{
    std::vector<Entry> result;
    const auto& table = Swashels::factoryPresets();
    // One entry per row, so the vector never reallocates while it fills.
    result.reserve (table.size());

    for (const auto& row : table)
    {
        // Declared inside the loop, so each row is parsed into a fresh Controls and nothing
        // carries over from the previous row.
        Swashels::Controls controls;
        controls.read (row.settings);

        Entry entry;
        // The table's names and categories are read as UTF-8 bytes.
        entry.preset.name = juce::String::fromUTF8 (row.name);
        entry.preset.category = juce::String::fromUTF8 (row.category);
        entry.preset.values = values (controls);
        // A null text pointer becomes an empty string, so every entry holds a valid text.
        entry.text = row.text != nullptr ? juce::String::fromUTF8 (row.text) : juce::String();
        result.push_back (std::move (entry));
    }
    return result;
}

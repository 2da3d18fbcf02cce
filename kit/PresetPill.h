// The preset pill: the current preset's name and category, arrows to step
// through the presets and a menu in the middle. It knows nothing of presets: it
// asks its Source.

#pragma once

#include "kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qel
{
class PresetList;
}

namespace qel::family
{

class PresetPill : public juce::Component,
                   public juce::Timer
{
public:
    // Five callbacks, each of which may be empty.
    struct Source
    {
        std::function<juce::String()> label;           // small label left of the name; "" when empty
        std::function<juce::String()> name;            // the preset name; "" when empty
        std::function<bool()> edited;                  // adds " *" to the name; false when empty
        std::function<void (int)> step;                // -1 previous, +1 next
        std::function<void (juce::Component&)> menu;   // opens the preset menu anchored to the pill
    };

    // The zones of the pill: the two arrows at the ends and the middle.
    enum class Zone
    {
        none,
        left,
        middle,
        right
    };

    // Width of each arrow zone.
    static constexpr float arrowWidth = 34.0f;
    // The refresh period: changes made elsewhere show within this time.
    static constexpr int refreshMs = 200;

    PresetPill (const Palette& palette, Source source);
    ~PresetPill() override;

    // The callbacks over a preset list: "Default" is index 0, preset i is index i;
    // stepping wraps through "Default". The list must outlive the source.
    static Source sourceFor (PresetList& list);

    // The zone at horizontal position x of a pill w wide; clicks and hover use the same rule.
    static Zone zoneAt (float x, float w) noexcept;

    // Where the label and the title are drawn in a pill of size w by h, from the
    // widths of their texts in their fonts.
    struct TextBoxes
    {
        juce::Rectangle<float> label, title;
    };
    static TextBoxes textBoxes (float w, float h, float labelTextWidth, float titleTextWidth) noexcept;

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getLabel() const noexcept { return label; }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Re-reads the title and label from the source; repaints when either changed.
    void timerCallback() override;

protected:
    // The zone under the mouse, none when the mouse is not over the pill.
    virtual Zone hoveredZone() const;

private:
    const Palette* palette;
    Source source;
    juce::String title;
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPill)
};

namespace detail
{
    // What the pill's preset menu does with a result over a list: an id above 0
    // loads index id - 1; then the anchor, when it still exists, repaints.
    void presetMenuChosen (PresetList& list, int result, juce::Component* anchor);
} // namespace detail

} // namespace qel::family

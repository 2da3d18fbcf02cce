// The base of a plug-in editor laid out once at a fixed design size and drawn
// scaled to its window: the window keeps the design's aspect ratio, resizes by
// its corner between 70 % and 200 %, offers a menu of zoom percentages,
// remembers the last zoom per window name (qel::settings) and opens no larger
// than the main display allows. Message thread only.
//
// The content is owned by the derived editor but must exist, at its design
// size, before this base is constructed: hold it in a base class listed
// before ScaledEditor, e.g.
//     struct ContentHolder { MyContent content; };
//     class MyEditor : private ContentHolder, public qel::ScaledEditor { ... };
#pragma once

#include "kit/HostWindows.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

namespace qel
{
class ScaledEditor : public juce::AudioProcessorEditor
{
public:
    ScaledEditor (juce::AudioProcessor& processor, juce::Component& content,
                  const juce::String& name, double defaultZoom);
    ~ScaledEditor() override;

    /** Scales the content to the window and saves the rounded zoom (unless the
        size came from fitting the window to the display). */
    void resized() override;

    /** Opens the zoom menu asynchronously, attached to the anchor. */
    void showSizeMenu (juce::Component& anchor);

    /** The zoom menu: the percentages 75 … 200 that lie within the limits,
        with item ids 1, 2, … in that order, the current zoom ticked. */
    juce::PopupMenu buildSizeMenu() const;

    /** Applies a chosen item id of buildSizeMenu: resizes the editor to that
        zoom (saved by resized). Ids that name no item do nothing. */
    void applySizeChoice (int itemId);

    /** The current zoom: width / design width. */
    double zoom() const;

    /** A zoom made small enough for the main display (and at least minScale).
        Marks the coming resize as not to be saved. */
    double fitted (double z);

    /** The fitting ladder on a main display's user area: while the design at
        zoom z is wider than 95 % of the area or taller than its height less
        80, z steps down through 1.0, 0.9, 0.85, 0.75 and 0.6. Without a main
        display z is kept. The result is at least minScale. */
    static double fitToArea (double z, int designWidth, int designHeight,
                             std::optional<juce::Rectangle<int>> mainUserArea, double minScale);

protected:
    juce::Component* content;
    juce::String name;
    double minScale = 0.7;
    double maxScale = 2.0;
    int designWidth = 0;
    int designHeight = 0;
    bool skipSave = false;
    juce::ComponentBoundsConstrainer constrainer;
    hostwindows::KeepClickable keepClickable;

private:
    std::vector<double> sizeChoices() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledEditor)
};
} // namespace qel

// The bar along the bottom of an editor: the help strip on the left and, at the
// right end, a button showing the window's zoom that asks for the size menu.

#pragma once

#include "kit/InfoStrip.h"
#include "kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qel::family
{

class Footer : public juce::Component
{
public:
    // "SIZE" and the zoom in percent.
    class SizeButton : public juce::Button
    {
    public:
        explicit SizeButton (const Palette& palette);

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        const Palette* palette;
        int percent = 100; // written by the editor whenever the window's size changes
    };

    // root: the component whose controls the help strip explains. The palette
    // must outlive the footer.
    Footer (juce::Component& root, const Palette& palette);
    ~Footer() override;

    void resized() override;

    // Called with the size button when it is clicked; may be empty.
    std::function<void (juce::Component&)> onSize;

    const Palette* palette;
    InfoStrip strip;
    SizeButton sizeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Footer)
};

} // namespace qel::family

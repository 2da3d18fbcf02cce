// The header strip's font button: shows "Aa" in the chosen face and opens a
// menu of the two terminal faces. Picking another face changes the type of
// the whole editor and is remembered in the kit's settings.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SwashelsUI
{
class FontButton : public juce::Component
{
public:
    FontButton();

    /** Called after every pick from the menu, changed or not. */
    std::function<void()> onChange;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** The menu: a "FONT" header, then ID 1 "Terminal" and ID 2 "Digital",
        the chosen face ticked. */
    static juce::PopupMenu menu();

    /** Applies a menu result: nothing when r < 1; otherwise face 0 for r = 1
        and 1 for any other result, then onChange. */
    void menuChosen (int result);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FontButton)
};
} // namespace SwashelsUI

// The header strip's Fit button: its body runs the Fit action (rests added so
// the text loops in whole bars); the arrow at its right end opens a menu of
// the two fit modes, and picking one stores it and fits again.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace SwashelsUI
{
class FitButton : public juce::Component
{
public:
    FitButton();

    std::function<void()> onFit;
    std::function<int()> getMode;
    std::function<void (int)> setMode;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Width of the arrow zone at the right end. */
    static constexpr int arrowWidth = 14;

    /** The menu: a "FIT" header, then ID 1 "To the bar …" and ID 2 "On the
        beat …", the given mode ticked. */
    static juce::PopupMenu menu (int mode);

    /** Applies a menu result: nothing when r < 1; otherwise setMode (r - 1),
        onFit, and a repaint. */
    void menuChosen (int result);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FitButton)
};
} // namespace SwashelsUI

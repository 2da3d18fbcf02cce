// The colours widget texts are drawn in: captions, values and labels in each
// state, read at the brightest pixel of the text's area.

#include "WidgetHarness.h"

#include "editor/type/Colours.h"
#include "editor/widgets/KeyBox.h"
#include "editor/widgets/Knob.h"
#include "editor/widgets/ParamRow.h"
#include "editor/widgets/PressButton.h"
#include "editor/widgets/SwitchButton.h"

using namespace widgettest;
namespace colours = SwashelsUI::colours;

namespace
{
// Paints the widget over black with no margin, so the area is in the widget's own coordinates,
// then returns the brightest pixel in that area. The trailing arguments go straight to the
// widget's draw, so each test chooses the flags it draws with.
template <typename Widget, typename... Args>
juce::Colour textColour (const Widget& w, juce::Rectangle<int> area, Args... args)
{
    // The brightest pixel over black is the colour wherever a stroke covers a whole pixel, so the
    // tests can compare colours exactly instead of within a tolerance.
    return brightest (painted (w, [&] (juce::Graphics& g) { w.draw (g, args...); }), area);
}
} // namespace

// The caption is probed in the row's leftmost 60 px and the value in its rightmost 60 px. The draw
// flag moves the caption from dim to mid, and the value stays lit until the row is dimmed.
TEST (WidgetText, RowCaptionsAndValues)
{
    Host host;
    // The Host is built first so that its listener is on the processor before the row binds to the
    // parameter tree.
    SwashelsUI::ParamRow tempo (host.processor.state, "tempo", "Tempo", "Speed.");
    tempo.setSize (200, 30);
    const juce::Rectangle<int> caption (0, 0, 60, 16), value (140, 0, 60, 16);

    EXPECT_EQ (textColour (tempo, caption, false), colours::dim);
    EXPECT_EQ (textColour (tempo, caption, true), colours::mid);
    EXPECT_EQ (textColour (tempo, value, false), colours::lit);
    // dimmed is a plain field and not a parameter, so it takes effect at the next paint and the
    // host sees nothing.
    tempo.dimmed = true;
    EXPECT_EQ (textColour (tempo, value, false), colours::dim);
}

// The caption goes from mid to lit with the draw flag, and once the parameter is on it is drawn in
// accent even with the flag set.
TEST (WidgetText, SwitchCaptionFollowsStateAndHover)
{
    Host host;
    SwashelsUI::SwitchButton hold (host.processor.state, "hold", "Hold", "Keeps playing.");
    hold.setSize (60, 24);
    const juce::Rectangle<int> text (8, 4, 44, 16);

    EXPECT_EQ (textColour (hold, text, false), colours::mid);
    EXPECT_EQ (textColour (hold, text, true), colours::lit);
    // setPlain converts the value to the 0–1 range, notifies the host and clears the host log, so
    // only the repaint is being tested here.
    host.setPlain ("hold", 1.0f);
    EXPECT_EQ (textColour (hold, text, true), colours::accent);
}

// The value text is in the bottom 16 px and the caption in the top 14 px of a 60 × 80 knob.
TEST (WidgetText, KnobValueTextByState)
{
    Host host;
    SwashelsUI::Knob tempo (host.processor.state, "tempo", "Tempo", "Speed.", colours::accent);
    tempo.setSize (60, 80);
    const juce::Rectangle<int> value (0, 64, 60, 16), caption (0, 0, 60, 14);

    EXPECT_EQ (textColour (tempo, value, false), colours::mid);
    EXPECT_EQ (textColour (tempo, value, true), colours::lit);
    EXPECT_EQ (textColour (tempo, caption, false), colours::dim);
    // emphasised raises the caption one step: dim to mid without the flag and lit with it.
    tempo.emphasised = true;
    EXPECT_EQ (textColour (tempo, caption, false), colours::mid);
    EXPECT_EQ (textColour (tempo, caption, true), colours::lit);
    tempo.dimmed = true;
    // dimmed wins over the flag: the value is dim even when drawn with true.
    EXPECT_EQ (textColour (tempo, value, true), colours::dim);
}

// A PressButton is built without a parameter tree, so the test needs no Host. Its draw takes two
// flags, and only the first one changes here.
TEST (WidgetText, PressButtonCaptionByState)
{
    SwashelsUI::PressButton restart ("Restart", "Back to the start.");
    restart.setSize (80, 24);
    const juce::Rectangle<int> text (6, 4, 68, 16);

    EXPECT_EQ (textColour (restart, text, false, false), colours::mid);
    EXPECT_EQ (textColour (restart, text, true, false), colours::lit);
    restart.dimmed = true;
    // A dimmed press button drops to quiet, a different colour from the dim used by the other
    // widgets.
    EXPECT_EQ (textColour (restart, text, false, false), colours::quiet);
}

// The key area is probed in the box's first 34 px and the value text in the region to its right.
TEST (WidgetText, KeyBoxValueIsLitWhileLocked)
{
    Host host;
    SwashelsUI::KeyBox box (host.processor.state);
    box.setSize (250, 30);
    const juce::Rectangle<int> value (40, 5, 140, 20), key (0, 0, 34, 30);

    EXPECT_EQ (textColour (box, value, false), colours::mid);
    EXPECT_EQ (textColour (box, key, false), colours::dim);
    // Turning keyLock on lights the value text. The key area is checked only before the lock.
    host.setPlain ("keyLock", 1.0f);
    EXPECT_EQ (textColour (box, value, false), colours::lit);
}

// The font and fit buttons: their help, their menus built and handled apart
// from showing them (menus need a display), what a pick changes, and how
// they paint.

#include "editor/type/Colours.h"
#include "editor/type/FitButton.h"
#include "editor/type/FontButton.h"
#include "editor/type/Type.h"
#include "kit/Help.h"
#include "kit/Settings.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One popup item copied into plain fields, so tests can check a menu's ids, text, tick and header
// state without ever showing the menu.
struct MenuLine
{
    int id;
    juce::String text;
    bool ticked, header;
};

// Walks the menu's items in order with JUCE's item iterator. A section header counts as a line of
// its own, so the font menu gives three lines: the header, then one line per face.
std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();
        lines.push_back ({ item.itemID, item.text, item.isTicked, item.isSectionHeader });
    }

    return lines;
}

// Builds a single-click mouse-down at (x, y) in c's own coordinates, with no modifier keys, and c
// as both the event and originating component.
juce::MouseEvent pressAt (juce::Component& c, float x, float y)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {}, 1.0f, 0.0f, 0.0f, 0.0f,
                             0.0f, &c, &c, now, { x, y }, now, 1, false);
}

// Reads the help entries stored in the component's properties. A missing property reads as an
// empty string, so a button without help fails the equality checks.
juce::String helpName (const juce::Component& c) { return c.getProperties()[qel::helpNameProperty].toString(); }
juce::String helpText (const juce::Component& c) { return c.getProperties()[qel::helpDescriptionProperty].toString(); }
} // namespace

TEST (FontButton, HelpAndMenu)
{
    SwashelsUI::type::detail::choose (0); // whatever ran before in the process
    SwashelsUI::FontButton button;
    EXPECT_EQ (helpName (button), "Font");
    EXPECT_EQ (helpText (button), "The font the characters are drawn in. Click to choose.");

    // menu() takes no argument; its tick follows the face chosen for the whole process. With face
    // 0 chosen above, only the first face line is ticked.
    const auto lines = linesOf (SwashelsUI::FontButton::menu());
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_TRUE (lines[0].header);
    EXPECT_EQ (lines[0].text, "FONT");
    EXPECT_EQ (lines[1].id, 1);
    EXPECT_EQ (lines[1].text, "Terminal   an old green-screen terminal (VT323)");
    EXPECT_TRUE (lines[1].ticked);
    EXPECT_EQ (lines[2].id, 2);
    EXPECT_EQ (lines[2].text, "Digital   squared, sci-fi (Share Tech Mono)");
    EXPECT_FALSE (lines[2].ticked);
}

TEST (FontButton, PickingChangesTheFaceOnlyWhenItDiffers)
{
    using namespace SwashelsUI::type::detail;
    choose (0); // whatever ran before in the process
    // Clears the window settings and removes their file so that the later check can prove that
    // re-picking the current face writes nothing.
    qel::settings::windowFile().clear();
    qel::settings::windowFile().saveIfNeeded();
    qel::settings::fileFor ("Window").deleteFile();

    SwashelsUI::FontButton button;
    int changes = 0;
    button.onChange = [&] { ++changes; };
    // Taken before any pick. The generation rises only on a real change of face, so the test can
    // tell a switch apart from a repeat pick.
    const auto start = generation();

    // A result of 0 leaves both the choice and onChange untouched.
    button.menuChosen (0); // dismissed
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (chosen(), 0);

    button.menuChosen (1); // the face already chosen: nothing written, still told
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (generation(), start);
    EXPECT_FALSE (qel::settings::fileFor ("Window").exists());

    // Menu ids are one above face indices: id 2 selects face 1. The settings store the face's
    // name, not its index.
    button.menuChosen (2);
    EXPECT_EQ (changes, 2);
    EXPECT_EQ (chosen(), 1);
    EXPECT_EQ (generation(), start + 1);
    EXPECT_EQ (qel::settings::flag ("CLATTERMERE", "font"), "Digital");
    EXPECT_TRUE (linesOf (SwashelsUI::FontButton::menu())[2].ticked);

    // The generation stays put because face 1 is already chosen, yet onChange still fires.
    button.menuChosen (7); // any other result means the second face
    EXPECT_EQ (chosen(), 1);
    EXPECT_EQ (generation(), start + 1);
    EXPECT_EQ (changes, 3);

    // With onChange left empty, the pick must still switch the face and store it. This also leaves
    // face 0 chosen for tests that run later in the process.
    SwashelsUI::FontButton silent; // no onChange set
    silent.menuChosen (1);
    EXPECT_EQ (chosen(), 0);
    EXPECT_EQ (qel::settings::flag ("CLATTERMERE", "font"), "Terminal");
}

TEST (FontButton, PaintsAFramedSampleOfTheFace)
{
    SwashelsUI::FontButton button;
    button.setSize (40, 24);
    // A snapshot at scale 1, so pixel coordinates equal component coordinates.
    const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);

    // (0, 12) is the left edge at mid-height on the 40 × 24 button.
    EXPECT_EQ (image.getPixelAt (0, 12).getARGB(), 0xff434346u); // idle outline: line brightened by 0.2
    // Two pixels in, inside the frame, the fill is the panel colour.
    EXPECT_EQ (image.getPixelAt (2, 2), SwashelsUI::colours::panel);

    // Counts bright pixels in the inner 32 × 16 area. Needing more than 5 above brightness 0.5
    // shows the sample text was drawn without pinning how the font renders.
    int lit = 0;
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 36; ++x)
            lit += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;
    EXPECT_GT (lit, 5); // "Aa"
}

TEST (FitButton, HelpAndMenu)
{
    SwashelsUI::FitButton button;
    EXPECT_EQ (helpName (button), "Fit");
    EXPECT_EQ (helpText (button), "Adds rests so your text loops in whole bars. The arrow picks how.");

    // Unlike the font menu, menu(mode) takes the current mode as an argument, so both modes are
    // checked to show that the tick follows it.
    for (int mode : { 0, 1 })
    {
        const auto lines = linesOf (SwashelsUI::FitButton::menu (mode));
        ASSERT_EQ (lines.size(), 3u);
        EXPECT_TRUE (lines[0].header);
        EXPECT_EQ (lines[0].text, "FIT");
        EXPECT_EQ (lines[1].id, 1);
        EXPECT_EQ (lines[1].text, "To the bar   rests at the end, the words as you typed them");
        EXPECT_EQ (lines[1].ticked, mode == 0);
        EXPECT_EQ (lines[2].id, 2);
        EXPECT_EQ (lines[2].text, "On the beat   each word starts on a beat");
        EXPECT_EQ (lines[2].ticked, mode == 1);
    }
}

TEST (FitButton, BodyPressFitsAndAPickStoresTheModeThenFits)
{
    SwashelsUI::FitButton button;
    button.setSize (60, 24);
    std::vector<juce::String> calls;
    int mode = 0;
    // onFit records the mode in force when it is called, so "fit 1" after "mode 1" proves that
    // setMode runs before onFit.
    button.onFit = [&] { calls.push_back ("fit " + juce::String (mode)); };
    button.getMode = [&] { return mode; };
    button.setMode = [&] (int m) { mode = m; calls.push_back ("mode " + juce::String (m)); };

    // A press in the body calls onFit directly, without a menu; each press counts as one fit. On a
    // 60 px button the body ends at x = 45.
    button.mouseDown (pressAt (button, 10.0f, 12.0f));
    button.mouseDown (pressAt (button, 45.0f, 12.0f)); // still the body: the arrow zone starts at 46
    EXPECT_EQ (calls, (std::vector<juce::String> { "fit 0", "fit 0" }));

    calls.clear();
    button.menuChosen (0); // dismissed
    EXPECT_TRUE (calls.empty());

    // Id 2 is mode 1, following the same one-above-the-index rule as the font menu.
    button.menuChosen (2);
    EXPECT_EQ (calls, (std::vector<juce::String> { "mode 1", "fit 1" }));

    // There are no expectations. The test requires only that a pick and a press finish without
    // error when no callbacks are set.
    SwashelsUI::FitButton unwired; // nothing set: nothing happens
    unwired.setSize (60, 24);
    unwired.menuChosen (1);
    unwired.mouseDown (pressAt (unwired, 5.0f, 5.0f));
}

TEST (FitButton, PaintsCaptionDividerAndChevron)
{
    SwashelsUI::FitButton button;
    button.setSize (60, 24);
    const auto image = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
    // The same idle outline colour as the font button's frame.
    const auto outline = juce::Colour (0xff434346);

    EXPECT_EQ (image.getPixelAt (0, 12), outline);
    EXPECT_EQ (image.getPixelAt (46, 12), outline); // the divider at W - 14
    EXPECT_EQ (image.getPixelAt (46, 2), SwashelsUI::colours::panel); // it starts 3.5 px down

    // Counts pixels brighter than 0.3, a lower threshold than the font sample uses, because the
    // caption and chevron are fainter.
    auto inkIn = [&] (juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;
        return count;
    };

    // x 4..43 lies left of the divider, where the caption is drawn; x 49..57 lies right of it, in
    // the chevron's zone.
    EXPECT_GT (inkIn ({ 4, 4, 40, 16 }), 5);  // "FIT"
    EXPECT_GT (inkIn ({ 49, 9, 9, 6 }), 2);   // the chevron
}

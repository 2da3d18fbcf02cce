// The preset pill: what it shows from its source, its refresh, its click and
// hover zones, its painting, and the kit's source over a preset list.

#include "FamilyTestSupport.h"

#include "core/PresetList.h"
#include "kit/PresetPill.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using qel::family::PresetPill;
using Zone = PresetPill::Zone;

// A source whose answers the test sets and whose calls it records.
struct StubPresets
{
    // The lambdas read these answers at each call, so a test can change them after the pill
    // exists, and the pill sees the new values on its next refresh.
    juce::String label, name;
    bool edited = false;
    // steps holds each step delta in call order, and menus holds the anchor address of each menu
    // call.
    std::vector<int> steps;
    std::vector<juce::Component*> menus;

    // Every lambda captures this, so the stub must outlive any pill holding the returned Source.
    PresetPill::Source source()
    {
        PresetPill::Source s;
        s.label = [this] { return label; };
        s.name = [this] { return name; };
        s.edited = [this] { return edited; };
        // Stepping also rewrites name to "Stepped " plus the delta. A test can then tell whether
        // the pill reread the source after a click without running the timer.
        s.step = [this] (int d)
        {
            steps.push_back (d);
            name = "Stepped " + juce::String (d);
        };
        s.menu = [this] (juce::Component& anchor) { menus.push_back (&anchor); };
        return s;
    }
};

// Members are initialised in declaration order, so palette and stub exist before pill, which takes
// both at construction.
struct PresetPillTest : ::testing::Test
{
    qel::family::Palette palette = familytest::testPalette();
    StubPresets stub;
    PresetPill pill { palette, stub.source() };

    // At 400 by 34, the zone and box numbers below can be worked by hand. click presses at y 17,
    // the vertical middle.
    PresetPillTest() { pill.setSize (400, 34); }

    // mouseDown is called directly, without going through JUCE's event dispatch.
    void click (float x) { pill.mouseDown (familytest::mouseAt (pill, { x, 17.0f })); }
};

TEST_F (PresetPillTest, showsTheNameWithItsEditedMarkAndTheLabel)
{
    stub.label = "Leads";
    stub.name = "Warm Lead";
    stub.edited = true;
    // Calling the timer callback by hand runs one refresh now, instead of waiting on the real
    // timer.
    pill.timerCallback();
    // The edited mark is a space and an asterisk after the name, and it appears in the title only,
    // never in the label.
    EXPECT_EQ (pill.getTitle(), "Warm Lead *");
    EXPECT_EQ (pill.getLabel(), "Leads");

    stub.edited = false;
    pill.timerCallback();
    EXPECT_EQ (pill.getTitle(), "Warm Lead");
}

TEST_F (PresetPillTest, refreshesEvery200msFromTheSource)
{
    EXPECT_TRUE (pill.isTimerRunning());
    EXPECT_EQ (pill.getTimerInterval(), 200);

    // A change made elsewhere shows at the next tick of the refresh, not before.
    stub.name = "Glass Pad";
    stub.label = "Pads";
    // The stub's new answers do not reach the pill on their own; the title keeps the empty name it
    // read at construction.
    EXPECT_EQ (pill.getTitle(), "");
    pill.timerCallback();
    EXPECT_EQ (pill.getTitle(), "Glass Pad");
    EXPECT_EQ (pill.getLabel(), "Pads");

    stub.edited = true;
    pill.timerCallback();
    EXPECT_EQ (pill.getTitle(), "Glass Pad *");
}

TEST_F (PresetPillTest, clickZonesStepBackOpenTheMenuOrStepForward)
{
    struct Case
    {
        float x;
        Zone zone;
    };
    // At width 400, left is x below 34 and right is x above 400 - 34 = 366. So 33.9 is left, 34.0
    // and 366.0 are middle, and 366.5 is right.
    const Case cases[] = {
        { 0.0f, Zone::left },     { 33.0f, Zone::left },    { 33.9f, Zone::left },   { 34.0f, Zone::middle },
        { 200.0f, Zone::middle }, { 366.0f, Zone::middle }, { 366.5f, Zone::right }, { 367.0f, Zone::right },
        { 399.0f, Zone::right },
    };

    for (const auto& c : cases)
    {
        // Each case clears both records, so it sees only its own click's calls.
        stub.steps.clear();
        stub.menus.clear();
        click (c.x);

        // zoneAt is checked for the same x that was clicked, so the static hit test and the click
        // handler must agree.
        EXPECT_EQ (PresetPill::zoneAt (c.x, 400.0f), c.zone) << c.x;

        switch (c.zone)
        {
            case Zone::left:
                EXPECT_EQ (stub.steps, std::vector<int> { -1 }) << c.x;
                EXPECT_TRUE (stub.menus.empty()) << c.x;
                break;
            case Zone::right:
                EXPECT_EQ (stub.steps, std::vector<int> { +1 }) << c.x;
                EXPECT_TRUE (stub.menus.empty()) << c.x;
                break;
            case Zone::middle:
                EXPECT_TRUE (stub.steps.empty()) << c.x;
                ASSERT_EQ (stub.menus.size(), 1u) << c.x;
                // The menu is anchored on the pill itself.
                EXPECT_EQ (stub.menus[0], &pill);
                break;
            // Zone::none is not among the cases; this branch only completes the switch.
            case Zone::none:
                break;
        }
    }
}

TEST_F (PresetPillTest, aClickRefreshesAtOnce)
{
    // x 10 is in the left zone, so step(-1) sets the stub's name to "Stepped -1". The title shows
    // it with no timer tick, so a click refreshes on its own.
    click (10.0f);
    EXPECT_EQ (pill.getTitle(), "Stepped -1");
}

TEST (PresetPillEmptySource, showsNothingAndIgnoresClicks)
{
    const auto palette = familytest::testPalette();
    // With a default-built Source, the clicks below in all three zones are expected to do nothing,
    // and both texts are expected to stay empty.
    PresetPill pill (palette, {});
    pill.setSize (400, 34);

    for (float x : { 10.0f, 200.0f, 390.0f })
        pill.mouseDown (familytest::mouseAt (pill, { x, 17.0f }));

    EXPECT_EQ (pill.getTitle(), "");
    EXPECT_EQ (pill.getLabel(), "");
    // Painting must still produce an image when there is no source.
    EXPECT_FALSE (familytest::snapshot (pill).isNull());
}

// The text boxes of a 400-wide pill: a 299 wide middle, 281 left after the
// chevron's 18, the label taking at most half of that.
TEST (PresetPillText, boxesShareTheMiddleAreaByTheirRule)
{
    struct Case
    {
        // labelText and titleText are measured text widths, not strings.
        float w, labelText, titleText;
        float labelX, labelWidth, titleWidth;
    };
    // In case one, the label box is 32 for text 20 and the title box is 60, so 92 in all is
    // centred at 50.5 + 94.5 = 145. In case two, a label of 300 is cut to half of 281, which is
    // 140.5. In case three, the title gets 281 - 32 = 249. At width 100, both boxes are 0 wide.
    const Case cases[] = {
        // short texts are centred in the room left
        { 400.0f, 20.0f, 60.0f, 50.5f + (281.0f - 92.0f) / 2.0f, 32.0f, 60.0f },
        // a long label is held to half of the room
        { 400.0f, 300.0f, 60.0f, 50.5f + (281.0f - 200.5f) / 2.0f, 140.5f, 60.0f },
        // a long title takes what the label leaves
        { 400.0f, 20.0f, 500.0f, 50.5f, 32.0f, 249.0f },
        // too narrow for any text
        { 100.0f, 20.0f, 60.0f, 50.5f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto boxes = PresetPill::textBoxes (c.w, 34.0f, c.labelText, c.titleText);
        EXPECT_FLOAT_EQ (boxes.label.getX(), c.labelX) << c.labelText << " " << c.titleText;
        EXPECT_FLOAT_EQ (boxes.label.getWidth(), c.labelWidth) << c.labelText << " " << c.titleText;
        // The title box always starts exactly where the label box ends.
        EXPECT_FLOAT_EQ (boxes.title.getX(), boxes.label.getRight());
        EXPECT_FLOAT_EQ (boxes.title.getWidth(), c.titleWidth) << c.labelText << " " << c.titleText;
        // Boxes are inset by half a pixel top and bottom: the label's top is at 0.5, and the title
        // is 33 high in a 34-high pill.
        EXPECT_FLOAT_EQ (boxes.label.getY(), 0.5f);
        EXPECT_FLOAT_EQ (boxes.title.getHeight(), 33.0f);
    }
}

//==============================================================================
// A pill whose hovered zone the test chooses: hover needs a real pointer.
struct HoveredPill : PresetPill
{
    using PresetPill::PresetPill;
    Zone hovered = Zone::none;
    Zone hoveredZone() const override { return hovered; }
};

// This counts pixels in the area whose red, green and blue differences from colour sum to under
// 24, ignoring alpha. A pixel off by 10 in red and 10 in green sums to 20 and counts, so
// anti-aliased edges near the colour still register.
int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (std::abs (c.getRed() - colour.getRed()) + std::abs (c.getGreen() - colour.getGreen())
                    + std::abs (c.getBlue() - colour.getBlue()) < 24)
                ++n;
        }
    return n;
}

TEST (PresetPillPaint, flatFillsUseThePalettesExactColours)
{
    auto palette = familytest::testPalette();
    HoveredPill pill (palette, {});
    pill.setSize (400, 34);

    // At scale 2, pixel coordinates are doubled: pixel (400, 8) is the point (200, 4) in the
    // body's middle, and pixel (4, 4) is the point (2, 2) inside the top-left corner.
    auto image = familytest::snapshot (pill, 2.0f);
    EXPECT_EQ (image.getPixelAt (400, 8), palette.fill);                       // body
    EXPECT_EQ (image.getPixelAt (69, 34), palette.line.brighter (0.15f));      // left divider at x 34.5
    EXPECT_EQ (image.getPixelAt (2 * 400 - 69, 34), palette.line.brighter (0.15f)); // right divider at w - 34.5
    EXPECT_EQ (image.getPixelAt (69, 10), palette.fill);                       // dividers start at y 9.5
    EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);                         // outside the capsule's corner

    // Hovering the middle zone is expected to switch the body from fill to fillHover.
    pill.hovered = Zone::middle;
    image = familytest::snapshot (pill, 2.0f);
    EXPECT_EQ (image.getPixelAt (400, 8), palette.fillHover);

    // With radius 0, the corner pixel that was transparent is expected to carry the hover fill.
    palette.radius = 0.0f;
    image = familytest::snapshot (pill, 2.0f);
    EXPECT_EQ (image.getPixelAt (4, 4), palette.fillHover); // square corners
}

TEST (PresetPillPaint, theHoveredZonesChevronIsDrawnInTheTextColour)
{
    const auto palette = familytest::testPalette();
    HoveredPill pill (palette, {});
    pill.setSize (400, 34);

    // These are 18-by-18 boxes at y 8: the left one starts at x 10, and the right one at 400 - 28
    // = 372.
    const juce::Rectangle<int> left (10, 8, 18, 18), right (372, 8, 18, 18);

    // The none case checks that neither chevron has the text colour when nothing is hovered.
    for (auto zone : { Zone::none, Zone::left, Zone::right })
    {
        pill.hovered = zone;
        const auto image = familytest::snapshot (pill);
        EXPECT_EQ (countNear (image, left, palette.text) > 0, zone == Zone::left);
        EXPECT_EQ (countNear (image, right, palette.text) > 0, zone == Zone::right);
    }
}

//==============================================================================
// The kit's source over a preset list on a plain parameter tree.
using familytest::PlainProcessor;

struct SourceForTest : ::testing::Test
{
    PlainProcessor processor;
    // The categories exercise the label rule: "Music: Leads" gives "Leads", and "Sound
    // Design:Machines " gives "Machines" once the trailing space is trimmed.
    qel::PresetList list { processor.state,
                           {
                               { "Bright", "Music: Leads", { { "tone", 9.0f } } },
                               { "Hollow", "Pads", { { "shape", 2.0f } } },
                               { "Buzz", "Sound Design:Machines ", { { "tone", 1.0f }, { "shape", 1.0f } } },
                           } };
    // source is declared after list, so the list already exists when sourceFor reads it.
    PresetPill::Source source = PresetPill::sourceFor (list);

    // Changes to "volume" do not count as edits, as editedFollowsHandledParametersOnly checks.
    SourceForTest() { list.ignored.add ("volume"); }

    void setPlain (const char* id, float value)
    {
        auto* p = processor.state.getParameter (id);
        // setValueNotifyingHost takes a value normalised to 0..1, so the plain value is converted
        // first.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }
};

TEST_F (SourceForTest, defaultShowsItsNameAndNoLabel)
{
    EXPECT_EQ (source.name(), "Default");
    EXPECT_EQ (source.label(), "");
    EXPECT_FALSE (source.edited());
}

TEST_F (SourceForTest, labelIsTheCategoryAfterItsLastColonTrimmed)
{
    // Indices are list positions where 0 is Default, so the preset at position i is getPresets()[i
    // - 1].
    const std::pair<int, const char*> cases[] = { { 1, "Leads" }, { 2, "Pads" }, { 3, "Machines" } };

    for (const auto& [index, label] : cases)
    {
        list.load (index);
        EXPECT_EQ (source.label(), label) << index;
        EXPECT_EQ (source.name(), list.getPresets()[(size_t) index - 1].name);
    }
}

TEST_F (SourceForTest, editedFollowsHandledParametersOnly)
{
    list.load (1);
    setPlain ("volume", 0.1f);
    EXPECT_FALSE (source.edited());

    setPlain ("tone", 3.0f);
    EXPECT_TRUE (source.edited());

    // Reloading the preset restores its values and clears the edited state.
    list.load (1);
    EXPECT_FALSE (source.edited());
}

// Three presets plus Default give positions 0 to 3. A step of -1 from 0 wraps to 3, and +1 from 3
// wraps back to 0.
TEST_F (SourceForTest, steppingWrapsThroughDefault)
{
    source.step (-1);
    EXPECT_EQ (list.getCurrent(), 3);
    source.step (+1);
    EXPECT_EQ (list.getCurrent(), 0);
    source.step (+1);
    EXPECT_EQ (list.getCurrent(), 1);
    source.step (-1);
    EXPECT_EQ (list.getCurrent(), 0);
}

TEST_F (SourceForTest, aMenuResultLoadsItsPresetAndRepaintsALiveAnchor)
{
    juce::Component anchor;
    // Menu ids are list position plus one: id 3 loads position 2, and id 1 loads Default. Id 0,
    // from a dismissed menu, leaves the current preset as it is, and a null anchor is not touched.
    qel::family::detail::presetMenuChosen (list, 3, &anchor); // id 3 is preset 2
    EXPECT_EQ (list.getCurrent(), 2);

    qel::family::detail::presetMenuChosen (list, 0, nullptr); // dismissed, anchor gone
    EXPECT_EQ (list.getCurrent(), 2);

    qel::family::detail::presetMenuChosen (list, 1, nullptr); // "Default"
    EXPECT_EQ (list.getCurrent(), 0);
}

TEST_F (SourceForTest, thePillShowsTheListsPresetAndItsEditedMark)
{
    const auto palette = familytest::testPalette();
    PresetPill pill (palette, PresetPill::sourceFor (list));
    pill.setSize (400, 34);
    // The pill shows the list's state right after construction, without a timer tick.
    EXPECT_EQ (pill.getTitle(), "Default");
    EXPECT_EQ (pill.getLabel(), "");

    // x 390 is in the right zone, so the click steps +1 to "Bright", whose category "Music: Leads"
    // gives the label.
    pill.mouseDown (familytest::mouseAt (pill, { 390.0f, 17.0f }));
    EXPECT_EQ (pill.getTitle(), "Bright");
    EXPECT_EQ (pill.getLabel(), "Leads");

    // tone is one of Bright's parameters, so changing it marks the preset as edited at the next
    // refresh.
    setPlain ("tone", 2.0f);
    pill.timerCallback();
    EXPECT_EQ (pill.getTitle(), "Bright *");
}

} // namespace

// Knobs: the painted dial (arcs, origin, ticks, pill), the caption size and
// the value text that overhangs the knob.

#include "WidgetHarness.h"

#include "editor/type/Colours.h"
#include "editor/type/Type.h"
#include "editor/widgets/Knob.h"

#include <cmath>

using namespace widgettest;
using SwashelsUI::Knob;
namespace colours = SwashelsUI::colours;

namespace
{
// The accent given to every knob; the emphasised and toggle states paint with it.
const juce::Colour accent { 0xff72e0a4 };

// A 60 × 80 knob: caption 14 px, dial top 17, dial height 46, centre (30, 40),
// radius 20. Pixel centres on the circle at a clockwise angle from twelve.
juce::Point<int> onArc (float degrees, float radius = 20.0f)
{
    // Angles run clockwise from twelve o'clock, with floor picking the pixel. For example, −90°
    // gives (10, 40), 90° gives (50, 40) and 0° gives (30, 20).
    const float a = juce::degreesToRadians (degrees);
    return { (int) std::floor (30.0f + radius * std::sin (a)), (int) std::floor (40.0f - radius * std::cos (a)) };
}

struct KnobFixture : ::testing::Test
{
    // Every knob here is 60 × 80, which gives the dial geometry that onArc assumes.
    std::unique_ptr<Knob> knob (const char* id, const char* caption = "Caption")
    {
        auto k = std::make_unique<Knob> (host.processor.state, id, caption, "Help.", accent);
        k->setSize (60, 80);
        return k;
    }

    // Paints the knob through draw with the given hover flag and passes the image to keep under
    // the given name.
    juce::Image image (Knob& k, bool hover, const char* name)
    {
        auto result = painted (k, [&] (juce::Graphics& g) { k.draw (g, hover); });
        keep (result, name);
        return result;
    }

    Host host;
};
} // namespace

// spread at 100 fills the whole arc, so both ±90° points are on it. Plain hover paints the arc in
// mid, emphasised hover in accent, and dimmed in dim. When idle, the emphasised arc is accent at
// alpha 217 over a faint accent layer over the line track.
TEST_F (KnobFixture, ValueArcRunsFromTheStartInTheKnobsColour)
{
    host.setPlain ("spread", 100.0f);
    auto k = knob ("spread");

    const auto plain = image (*k, true, "knob-full-hover");
    EXPECT_EQ (pixel (plain, onArc (-90).x, onArc (-90).y), colours::mid);
    EXPECT_EQ (pixel (plain, onArc (90).x, onArc (90).y), colours::mid);

    k->emphasised = true;
    const auto emphasised = image (*k, true, "knob-emphasised-hover");
    EXPECT_EQ (pixel (emphasised, onArc (-90).x, onArc (-90).y), accent);

    const auto idle = image (*k, false, "knob-emphasised-idle");
    EXPECT_TRUE (near (pixel (idle, onArc (-90).x, onArc (-90).y),
                       over (accent.withAlpha ((juce::uint8) 217), over (accent.withAlpha ((juce::uint8) 0x24), colours::line))));

    k->dimmed = true;
    const auto dimmed = image (*k, true, "knob-dimmed");
    EXPECT_EQ (pixel (dimmed, onArc (-90).x, onArc (-90).y), colours::dim);
}

// With spread left where the host starts it, both sides show only the line-coloured track.
TEST_F (KnobFixture, NoValueArcAtItsOrigin)
{
    auto k = knob ("spread");
    const auto image0 = image (*k, true, "knob-zero");
    EXPECT_EQ (pixel (image0, onArc (-90).x, onArc (-90).y), colours::line);
    EXPECT_EQ (pixel (image0, onArc (90).x, onArc (90).y), colours::line);
}

// With fromZero on, the arc starts at twelve o'clock. +6 fills only the clockwise side at 45°, and
// −6 only the other side. Switching fromZero off makes −6 fill from the start of the range, so
// −90° is covered.
TEST_F (KnobFixture, FromZeroArcGrowsFromTwelveOClockEitherWay)
{
    auto k = knob ("eqLow");
    k->fromZero = true;

    const auto centred = image (*k, true, "knob-fromzero-centre");
    EXPECT_EQ (pixel (centred, onArc (45).x, onArc (45).y), colours::line);
    EXPECT_EQ (pixel (centred, onArc (-45).x, onArc (-45).y), colours::line);

    host.setPlain ("eqLow", 6.0f);
    const auto up = image (*k, true, "knob-fromzero-up");
    EXPECT_EQ (pixel (up, onArc (45).x, onArc (45).y), colours::mid);
    EXPECT_EQ (pixel (up, onArc (-45).x, onArc (-45).y), colours::line);

    host.setPlain ("eqLow", -6.0f);
    const auto down = image (*k, true, "knob-fromzero-down");
    EXPECT_EQ (pixel (down, onArc (45).x, onArc (45).y), colours::line);
    EXPECT_EQ (pixel (down, onArc (-45).x, onArc (-45).y), colours::mid);

    k->fromZero = false; // the same value from the start of the range
    const auto fromStart = image (*k, true, "knob-fromstart");
    EXPECT_EQ (pixel (fromStart, onArc (-90).x, onArc (-90).y), colours::mid);
}

TEST_F (KnobFixture, IntegerKnobTicksMarkTheCurrentStepBrighter)
{
    // "bits" 2..16: 14 steps; value 9 puts the current tick at twelve o'clock.
    host.setPlain ("bits", 9.0f);
    auto k = knob ("bits", ""); // no caption over the tips of the ticks
    const auto current = image (*k, false, "knob-ticks-current");
    host.setPlain ("bits", 2.0f);
    const auto other = image (*k, false, "knob-ticks-other");

    // At radius 24.5 the current tick is brighter than the same tick in its dim state, and the dim
    // tick still shows.
    const auto tickPixel = onArc (0, 24.5f);
    EXPECT_GT (pixel (current, tickPixel.x, tickPixel.y).getBrightness(), pixel (other, tickPixel.x, tickPixel.y).getBrightness());
    EXPECT_GT (pixel (other, tickPixel.x, tickPixel.y).getBrightness(), 0.1f); // the step's own dim tick

    // The longer current tick reaches past the others.
    const auto tip = onArc (0, 26.2f);
    // At radius 26.2 only the longer current tick is drawn.
    EXPECT_GT (pixel (current, tip.x, tip.y).getBrightness(), 0.2f);
    EXPECT_LT (pixel (other, tip.x, tip.y).getBrightness(), 0.05f);
}

// followTempo is a toggle, so the knob draws a pill in place of a dial. x 7 is the pill's left
// edge, accent when on, line when off and dim when hovered while off. (10, 31) is its faintly
// tinted inside, and (30, 20), where the dial would be, stays black.
TEST_F (KnobFixture, SwitchKnobIsAnOnOffPill)
{
    auto k = knob ("followTempo");
    ASSERT_TRUE (k->isToggle);

    // Pill (7, 29, 46, 22).
    const auto on = image (*k, false, "knob-pill-on");
    EXPECT_EQ (pixel (on, 7, 40), accent);
    EXPECT_TRUE (near (pixel (on, 10, 31), over (accent.withAlpha ((juce::uint8) 0x1f), juce::Colours::black)));
    EXPECT_EQ (pixel (on, onArc (0).x, onArc (0).y), juce::Colours::black); // no dial

    host.setPlain ("followTempo", 0.0f);
    EXPECT_EQ (pixel (image (*k, false, "knob-pill-off"), 7, 40), colours::line);
    EXPECT_EQ (pixel (image (*k, true, "knob-pill-off-hover"), 7, 40), colours::dim);
}

// The caption height depends on the knob size and the caption length. An 80 × 100 knob gets 10.5,
// a 60 × 80 knob 9.5, and a long caption on a 60 × 80 knob goes no smaller than 8.
TEST_F (KnobFixture, CaptionShrinksInHalfStepsButNotBelowEight)
{
    auto tall = std::make_unique<Knob> (host.processor.state, "decay", "Decay", "Rings.", accent);
    tall->setSize (80, 100);
    EXPECT_FLOAT_EQ (tall->captionFont().getHeight(), SwashelsUI::labelFont (10.5f).getHeight());

    auto small = knob ("decay");
    EXPECT_FLOAT_EQ (small->captionFont().getHeight(), SwashelsUI::labelFont (9.5f).getHeight());

    auto crowded = std::make_unique<Knob> (host.processor.state, "shimmer", "Reverb shimmer of the far hall", "Long.", accent);
    crowded->setSize (60, 80);
    EXPECT_FLOAT_EQ (crowded->captionFont().getHeight(), SwashelsUI::labelFont (8.0f).getHeight());
}

TEST_F (KnobFixture, ValueTextOverhangsTheKnobAndIsRepaintedThroughTheParent)
{
    struct Ground : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    } parent;
    parent.setSize (200, 90);
    parent.setOpaque (true);

    auto k = std::make_unique<Knob> (host.processor.state, "tempo", "Tempo", "Speed.", accent);
    k->setBounds (80, 0, 30, 80);
    parent.addAndMakeVisible (*k);
    // paintedBounds widens the 30 px knob by 8 px on each side: x 80 becomes 72, and the width
    // becomes 46.
    EXPECT_EQ (k->paintedBounds(), juce::Rectangle<int> (72, 0, 46, 80));

    const auto shot = parent.createComponentSnapshot (parent.getLocalBounds(), true, 1.0f);
    keep (shot, "knob-overhang");

    // "120 bpm" is wider than 30 px: some of it lands beside the knob.
    int outside = 0;
    // The columns are the two 8 px overhang strips, 72 to 79 and 110 to 117. Rows 64 to 79 hold
    // the value text.
    for (int y = 64; y < 80; ++y)
        for (int x : { 72, 73, 74, 75, 76, 77, 78, 79, 110, 111, 112, 113, 114, 115, 116, 117 })
            outside += pixel (shot, x, y).getBrightness() > 0.2f;
    EXPECT_GT (outside, 0);
}

// The left knob paints x 12 to 58 and the right knob x 52 to 98, so they overlap on x 52 to 58.
// The left knob's body, x 20 to 50, lies outside the right one's area.
TEST_F (KnobFixture, ARepaintLeavesTheSamePixelsAsAFullRedrawBesideANeighbour)
{
    // Two 30 px knobs 10 px apart: each value text overhangs into the gap, and
    // the right knob's widened area reaches the left one's text but not the knob.
    struct Ground : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    } parent;
    parent.setSize (120, 80);
    parent.setOpaque (true);

    Knob left (host.processor.state, "tempo", "Tempo", "Speed.", accent);
    Knob right (host.processor.state, "output", "Output", "Loudness.", accent);
    left.setBounds (20, 0, 30, 80);
    right.setBounds (60, 0, 30, 80);
    parent.addAndMakeVisible (left);
    parent.addAndMakeVisible (right);

    auto fullPaint = [&] {
        // A cleared RGB image, so everything outside the parent's painting starts black.
        juce::Image image (juce::Image::RGB, 120, 80, true);
        juce::Graphics g (image);
        parent.paintEntireComponent (g, true);
        return image;
    };
    // Pixels outside the region keep the earlier image's values, as a partial repaint would.
    auto repaintOver = [&] (juce::Image image, const juce::RectangleList<int>& region) {
        // juce::Image copies share pixel data, so the copy keeps `before` from being drawn over.
        image = image.createCopy();
        juce::Graphics g (image);
        g.reduceClipRegion (region);
        parent.paintEntireComponent (g, true);
        return image;
    };
    // Equal within one step per channel: glyph edges cut by a clip can round differently.
    auto same = [] (const juce::Image& a, const juce::Image& b) {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! near (pixel (a, x, y), pixel (b, x, y)))
                    return false;
        return true;
    };

    // Only the right knob's value changes between the two full paints, so a repaint through its
    // region alone must reproduce the second one.
    host.setPlain ("tempo", 133.0f);
    const auto before = fullPaint();
    host.setPlain ("output", -12.5f);
    const auto after = fullPaint();
    keep (after, "knob-neighbours");

    EXPECT_TRUE (same (repaintOver (before, right.repaintRegion()), after));
    // Clipping to paintedBounds alone gives a different result from the full redraw.
    EXPECT_FALSE (same (repaintOver (before, juce::RectangleList<int> (right.paintedBounds())), after))
        << "the widened area alone would cut the neighbour's text";

    // Changing tempo checks the same rule the other way round, through the left knob's region.
    host.setPlain ("tempo", 61.0f);
    const auto afterLeft = fullPaint();
    EXPECT_TRUE (same (repaintOver (after, left.repaintRegion()), afterLeft));
}

// The editor's fixed palette, the colours of the sound kinds, and the
// colours the editor hands to the kit's components and its own widgets.

#include "editor/SwashelsContent.h"
#include "editor/type/Colours.h"

#include <gtest/gtest.h>

TEST (EditorPalette, FixedColours)
{
    using namespace SwashelsUI::colours;
    const struct
    {
        const char* name;
        juce::Colour colour;
        juce::uint32 argb;
    } cases[] {
        { "void_", void_, 0xff060607 }, { "panel", panel, 0xff0d0d0f }, { "line", line, 0xff1e1e22 },
        { "dim", dim, 0xff8e8e96 },     { "mid", mid, 0xffc2c2ca },     { "lit", lit, 0xfff3f3ef },
        { "quiet", quiet, 0xff3a3a40 }, { "accent", accent, 0xff72e0a4 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name;

    // Outlines of idle buttons: the line brightened by 0.2, channels truncated.
    EXPECT_EQ (line.brighter (0.2f).getARGB(), 0xff434346u);
}

TEST (EditorPalette, KindColoursInKindOrder)
{
    const juce::uint32 expected[] { 0xff72c8e0, 0xff72e0a4, 0xffe8e8ee, 0xffb9c2cc,
                                    0xffe0c872, 0xffc79cf0, 0xffe08a72, 0xffa0a8ff };
    ASSERT_EQ (SwashelsUI::kindColours.size(), 8u);

    for (size_t kind = 0; kind < 8; ++kind)
        EXPECT_EQ (SwashelsUI::kindColours[kind].getARGB(), expected[kind]) << kind;
}

TEST (EditorPalette, TheKitTakesTheEditorsColours)
{
    SwashelsProcessor processor;
    SwashelsContent content (processor);
    using namespace SwashelsUI::colours;
    const auto& p = content.palette;

    const struct
    {
        const char* name;
        juce::Colour colour;
        juce::uint32 argb;
    } cases[] {
        { "background", p.background, 0xff060607 }, { "panel", p.panel, 0xff0d0d0f }, { "line", p.line, 0xff1e1e22 },
        { "text", p.text, 0xfff3f3ef },             { "textDim", p.textDim, 0xff8e8e96 }, { "accent", p.accent, 0xff72e0a4 },
        { "fill", p.fill, 0xff0d0d0f },             { "fillHover", p.fillHover, 0xff1e1e22 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.colour.getARGB(), c.argb) << c.name;
    EXPECT_EQ (p.radius, -1.0f);

    // The preset pill paints with it: most of its body is the editor's fill.
    auto& pill = content.header.pill;
    ASSERT_FALSE (pill.getLocalBounds().isEmpty());
    const auto shot = pill.createComponentSnapshot (pill.getLocalBounds(), true, 1.0f);
    int filled = 0;
    for (int y = 0; y < shot.getHeight(); ++y)
        for (int x = 0; x < shot.getWidth(); ++x)
            filled += shot.getPixelAt (x, y) == panel ? 1 : 0;
    EXPECT_GT (filled, shot.getWidth() * shot.getHeight() / 2);

    // The widgets that take their accent from it.
    EXPECT_EQ (content.wheelBar.colour, accent);
    for (auto* group : { &content.readKnobs, &content.soundKnobs, &content.textKnobs, &content.spaceKnobs,
                         &content.outKnobs, &content.eqKnobs })
        for (auto& knob : *group)
            EXPECT_EQ (knob->colour, accent) << knob->getName();
}

// The content's own drawing and placement: every child goes where the layout
// puts it; the content paints only its background, the dividers between the
// sections and the section headers. The legend paints its rows here too.

#include "editor/ContentLayout.h"
#include "editor/SwashelsContent.h"
#include "editor/type/Colours.h"
#include "editor/type/Type.h"

namespace
{
namespace ui = SwashelsUI;

// Fixed colour for every section number and, with its alpha lowered, every subtitle.
const juce::Colour accent { 0xff72e0a4 };

struct SectionTitle
{
    const char* number;
    const char* title;
    const char* subtitle;
};

// Indexed in step with the layout's sectionHeaders, so entry i is drawn in column i's header band;
// the order must match the columns: Reading, Sound, Your text, Effects.
const SectionTitle sectionTitles[4] = {
    { "1", "Reading", "how your text is read" },
    { "2", "Sound", "what each character plays" },
    { "3", "Your text", "what it turns into" },
    { "4", "Effects", "its tone and the room around it" },
};

// Gives widget i the slot i and stops at the shorter of the two, so a widget beyond the slots
// keeps its old bounds and a slot beyond the widgets stays empty; the group holds pointers, as the
// arrow shows.
template <typename Group, size_t n>
void place (Group& group, const std::array<juce::Rectangle<int>, n>& slots)
{
    for (size_t i = 0; i < group.size() && i < n; ++i)
        group[i]->setBounds (slots[i]);
}
} // namespace

// Rebuilds the whole layout from the current size on every call and hands each rectangle to its
// child; the section headers and dividers are kept as plain rectangles because paint draws them
// itself.
void SwashelsContent::resized()
{
    const auto l = layoutContent (getWidth(), getHeight());

    header.setBounds (l.header);
    footer.setBounds (l.footer);
    keys.setBounds (l.keys);
    field.setBounds (l.field);
    printout.setBounds (l.printout);
    sectionHeaders = l.sectionHeaders;
    dividers = l.dividers;

    place (readRows, l.readRows);
    place (readKnobs, l.readKnobs);
    place (soundRows, l.soundRows);
    place (soundKnobs, l.soundKnobs);
    place (robotRows, l.robotRows);
    restartButton.setBounds (l.restartButton);
    // Both rows take the one shared slot the layout gives them.
    autoVibratoRow.setBounds (l.robotSingleRow);
    robotLiltRow.setBounds (l.robotSingleRow);
    place (textKnobs, l.textKnobs);
    legend.setBounds (l.legend);

    // Effects: Tone, Low, Mud, Bright, Width over Reverb, Size, Shimmer, Echo, Output.
    if (spaceKnobs.size() == 4 && outKnobs.size() == 3 && eqKnobs.size() == 3)
    {
        // The fixed indices here assume exactly four space, three output and three EQ knobs; with
        // any other count no effects knob is moved. Top slot 0 gets spaceKnobs[0], bottom slot 0
        // gets spaceKnobs[1].
        SwashelsUI::Knob* const top[] = { spaceKnobs[0].get(), eqKnobs[0].get(), eqKnobs[1].get(), eqKnobs[2].get(), outKnobs[1].get() };
        SwashelsUI::Knob* const bottom[] = { spaceKnobs[1].get(), spaceKnobs[2].get(), spaceKnobs[3].get(), outKnobs[0].get(), outKnobs[2].get() };
        for (size_t i = 0; i < ContentLayout::effectsColumns; ++i)
        {
            top[i]->setBounds (l.effectsTopLine[i]);
            bottom[i]->setBounds (l.effectsBottomLine[i]);
        }
    }
    mixButton.setBounds (l.mixButton);

    textBox.setBounds (l.textBox);
    fontButton.setBounds (l.fontButton);
    fitButton.setBounds (l.fitButton);
    keepTextSwitch.setBounds (l.keepTextSwitch);
    holdSwitch.setBounds (l.holdSwitch);
    readOnSwitch.setBounds (l.readOnSwitch);
    chordRow.setBounds (l.chordRow);
    wheelBar.setBounds (l.wheelBar);
    modWheelRow.setBounds (l.modWheelRow);

    // The pill and info are children of the header, so their bounds are already in header
    // coordinates, as keyBoxBounds expects.
    keyBox.setBounds (keyBoxBounds (l.header, header.pill.getRight(), header.info.getX()));

    // An open card covers the whole content, so it follows every resize.
    for (auto* card : { static_cast<juce::Component*> (keyPicker.get()), static_cast<juce::Component*> (mixCard.get()),
                        static_cast<juce::Component*> (about.get()) })
        if (card != nullptr)
            card->setBounds (getLocalBounds());
}

void SwashelsContent::paint (juce::Graphics& g)
{
    g.fillAll (ui::colours::void_);

    g.setColour (ui::colours::line);
    for (auto& d : dividers)
        g.fillRect (d);

    const auto showSubtitles = info->show;

    const auto drawSectionHeader = [&g, showSubtitles] (juce::Rectangle<int> r, const SectionTitle& s)
    {
        // Text height leaves the bottom 5 px for the rule: a 24 px band gives 19, and a band under
        // 5 px gives 0 rather than a negative height.
        const auto th = juce::jmax (r.getHeight(), 5) - 5;

        g.setColour (accent);
        g.setFont (ui::valueFont (11.0f));
        g.drawText (s.number, r.getX(), r.getY(), juce::jmin (16, r.getWidth()), th, juce::Justification::bottomLeft, false);

        g.setColour (ui::colours::line);
        // Short rule under the number, 18 px wide; the title's rule starts at x + 18, so the two
        // form one line across the band.
        g.fillRect (r.getX(), r.getBottom() - 1, 18, 1);

        const auto title = juce::String (s.title).toUpperCase();
        const auto titleFont = ui::valueFont (10.0f).withExtraKerningFactor (0.2f);
        g.setColour (ui::colours::mid);
        g.setFont (titleFont);
        g.drawText (title, r.getX() + 18, r.getY(), juce::jmax (0, r.getWidth() - 18), th, juce::Justification::bottomLeft, false);

        if (showSubtitles)
        {
            // Measured with the same kerned font the title is drawn in, so the subtitle starts 12
            // px after the title ends; only the subtitle is cut with an ellipsis when too long.
            const auto tw = (int) titleFont.getStringWidthFloat (title);
            g.setColour (accent.withAlpha ((juce::uint8) 0xcc));
            g.setFont (ui::valueFont (11.0f));
            g.drawText (s.subtitle, r.getX() + 18 + tw + 12, r.getY(), juce::jmax (0, r.getWidth() - 18 - tw - 12), th,
                        juce::Justification::bottomLeft, true);
        }

        g.setColour (ui::colours::line);
        g.fillRect (r.getX() + 18, r.getBottom() - 1, juce::jmax (0, r.getWidth() - 18), 1);
    };

    for (size_t i = 0; i < sectionHeaders.size(); ++i)
        drawSectionHeader (sectionHeaders[i], sectionTitles[i]);
}

// Lays the rows out in two columns of four: row i goes to column i / 4 and line i % 4, so row 5
// sits in the right half on the second line. A line is at most 16 px and a quarter of the height;
// the name gets at most 54 px and the samples the rest of the half less a 12 px gap.
void SwashelsContent::Legend::paint (juce::Graphics& g)
{
    if (rows.empty())
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    const auto cw = w / 2;
    const auto lh = juce::jmin (16, h / 4);
    const auto nw = juce::jmin (54, cw - 12);
    const auto sw = cw - 12 - nw;

    const auto nameFont = ui::labelFont (9.5f);
    const auto samplesFont = ui::typedFont (11.5f);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        const auto& row = rows[i];
        const auto x = (int) (i / 4) * cw;
        const auto y = (int) (i % 4) * lh;

        // A kind outside the colour table falls back to a fixed colour at the same alpha.
        const auto colour = row.kind >= 0 && row.kind < (int) ui::kindColours.size()
                                ? ui::kindColours[(size_t) row.kind].withAlpha ((juce::uint8) 0xd9)
                                : juce::Colour (0xd9e8e8ee);
        g.setColour (colour);
        g.setFont (nameFont);
        g.drawText (row.name, x, y, nw, lh, juce::Justification::centredLeft, false);

        // An empty samples string draws a fixed placeholder in the quiet colour instead.
        const auto hasSamples = row.samples.isNotEmpty();
        g.setColour (hasSamples ? ui::colours::lit : ui::colours::quiet);
        g.setFont (samplesFont);
        g.drawText (hasSamples ? row.samples : juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")), x + nw, y, sw, lh,
                    juce::Justification::centredLeft, true);
    }
}

/*
 * Draws and drives the preset pill, a rounded control with a step arrow at each end and a menu
 * zone in the middle. It polls the title and category label from a Source of callbacks every
 * refreshMs and repaints only when either changes. Clicks are sorted by zoneAt, the same rule that
 * picks the hovered zone for painting, and go to the source's step or menu callback. sourceFor
 * builds such a Source over a PresetList, where index 0 is "Default" and preset i is index i. The
 * menu's result is handled by detail::presetMenuChosen.
 */
#include "kit/PresetPill.h"

#include "core/PresetList.h"
#include "core/PresetMenu.h"
#include "kit/Chevron.h"
#include "kit/Fonts.h"

namespace qel::family
{

PresetPill::PresetPill (const Palette& p, Source s)
    : palette (&p), source (std::move (s))
{
    setRepaintsOnMouseActivity (true);
    // Reads the source once before the timer starts, so the first paint shows real text instead of
    // waiting refreshMs for it.
    timerCallback();
    startTimer (refreshMs);
}

PresetPill::~PresetPill()
{
    stopTimer();
}

PresetPill::Zone PresetPill::zoneAt (float x, float w) noexcept
{
    // For w = 200, x below 34 is left and x above 166 is right. Exactly 34 or 166, and everything
    // between, is middle.
    if (x < arrowWidth)
        return Zone::left;

    if (x > w - arrowWidth)
        return Zone::right;

    return Zone::middle;
}

PresetPill::Zone PresetPill::hoveredZone() const
{
    if (! isMouseOver())
        return Zone::none;

    // While the mouse is over the pill this is never none, because zoneAt only returns left,
    // middle or right.
    return zoneAt ((float) getMouseXYRelative().x, (float) getWidth());
}

void PresetPill::timerCallback()
{
    auto newTitle = source.name ? source.name() : juce::String();

    // The marker is added before the comparison below, so a change in the edited state alone
    // causes a repaint.
    if (source.edited && source.edited())
        newTitle += " *";

    auto newLabel = source.label ? source.label() : juce::String();

    if (newTitle != title || newLabel != label)
    {
        title = std::move (newTitle);
        label = std::move (newLabel);
        repaint();
    }
}

void PresetPill::mouseMove (const juce::MouseEvent&)
{
    // A repaint on every move is needed because the highlighted zone can change without the mouse
    // leaving the pill.
    repaint();
}

void PresetPill::mouseDown (const juce::MouseEvent& e)
{
    // Keep this component alive across the callbacks: a step or a menu may
    // rebuild whatever owns the pill.
    const juce::Component::SafePointer<PresetPill> self (this);

    switch (zoneAt (e.position.x, (float) getWidth()))
    {
        case Zone::left:
            if (source.step)
                source.step (-1);
            break;

        case Zone::right:
            if (source.step)
                source.step (+1);
            break;

        case Zone::middle:
            if (source.menu)
                source.menu (*this);
            break;

        case Zone::none:
            break;
    }

    // Refreshes at once so a step shows its new name without waiting for the timer. This is
    // skipped when the callback deleted the pill.
    if (self != nullptr)
        timerCallback();
}

PresetPill::TextBoxes PresetPill::textBoxes (float w, float h, float labelTextWidth, float titleTextWidth) noexcept
{
    // The middle area, less room kept for the down chevron.
    const auto middleWidth = juce::jmax (0.0f, w - 101.0f);
    const auto avail = middleWidth - juce::jmin (middleWidth, 18.0f);
    auto labelWidth = juce::jmin (labelTextWidth + 12.0f, avail / 2.0f);
    const auto total = juce::jmin (titleTextWidth + labelWidth, avail);
    const auto x0 = 50.5f + (avail - total) / 2.0f;
    // Keeps the title box width (total - labelWidth) from going negative.
    labelWidth = juce::jmin (labelWidth, total);

    return { { x0, 0.5f, labelWidth, h - 1.0f }, { x0 + labelWidth, 0.5f, total - labelWidth, h - 1.0f } };
}

void PresetPill::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, w - 1.0f, h - 1.0f);
    const auto hovered = hoveredZone();
    // A negative palette radius gives fully round ends.
    const auto radius = palette->radius < 0.0f ? (h - 1.0f) / 2.0f : palette->radius;

    g.setColour (hovered == Zone::middle ? palette->fillHover : palette->fill);
    g.fillRoundedRectangle (r, radius);

    g.setColour (palette->line.brighter (0.2f));
    g.drawRoundedRectangle ({ 1.0f, 1.0f, juce::jmax (0.0f, w - 2.0f), juce::jmax (0.0f, h - 2.0f) }, radius, 1.0f);

    g.setColour (palette->line.brighter (0.15f));
    // Dividers start 9.5 from the top and leave 9.5 at the bottom. For h = 30 they are 11 px tall,
    // and 0 on pills 19 px tall or less.
    const auto dividerHeight = juce::jmax (0.0f, h - 19.0f);
    g.fillRect (juce::Rectangle<float> (arrowWidth + 0.5f, 9.5f, 1.0f, dividerHeight));
    g.fillRect (juce::Rectangle<float> (w - arrowWidth - 0.5f, 9.5f, 1.0f, dividerHeight));

    const auto zoneColour = [&] (Zone zone) { return hovered == zone ? palette->text : palette->textDim; };
    const auto middleWidth = juce::jmax (0.0f, w - 101.0f);
    detail::drawChevron (g, { 18.5f, h / 2.0f }, -1, zoneColour (Zone::left));
    detail::drawChevron (g, { w - 18.5f, h / 2.0f }, +1, zoneColour (Zone::right));
    // The down chevron sits inside the 18 px that textBoxes keeps free at the right of the middle
    // area.
    detail::drawChevron (g, { middleWidth + 46.5f, h / 2.0f }, 0, zoneColour (Zone::middle));

    const auto shownLabel = label.isEmpty() ? juce::String ("INIT") : label.toUpperCase();
    const auto labelFont = fonts::sans (9.0f, fonts::semiBold).withExtraKerningFactor (0.16f);
    const auto titleFont = fonts::sans (13.0f, fonts::medium);

    // Widths are measured in the same fonts used to draw. drawText is called with ellipsis on, so
    // text too long for its box is cut with "...".
    const auto boxes = textBoxes (w, h, labelFont.getStringWidthFloat (shownLabel), titleFont.getStringWidthFloat (title));

    g.setColour (palette->accent);
    g.setFont (labelFont);
    g.drawText (shownLabel, boxes.label, juce::Justification::centredLeft, true);

    g.setColour (palette->text);
    g.setFont (titleFont);
    g.drawText (title, boxes.title, juce::Justification::centredLeft, true);
}

//==============================================================================
namespace
{
    juce::String categoryLabel (const juce::String& category)
    {
        // Keeps only the part after the last colon, trimmed. For example "Bass: Sub" becomes
        // "Sub", and text without a colon is just trimmed.
        const auto colon = category.lastIndexOfChar (':');
        return (colon < 0 ? category : category.substring (colon + 1)).trim();
    }
} // namespace

void detail::presetMenuChosen (PresetList& list, int result, juce::Component* anchor)
{
    // Ids are indexes plus one, so 0 (a dismissed menu) loads nothing.
    if (result > 0)
        list.load (result - 1);

    if (anchor != nullptr)
        anchor->repaint();
}

PresetPill::Source PresetPill::sourceFor (PresetList& list)
{
    Source s;

    s.label = [&list]
    {
        const auto cur = list.getCurrent();

        // Preset i is stored at vector index i - 1. "Default" (0) and out-of-range indexes give an
        // empty label, which paint shows as "INIT".
        if (cur >= 1 && cur <= list.getNumPresets())
            return categoryLabel (list.getPresets()[(size_t) (cur - 1)].category);

        return juce::String();
    };

    s.name = [&list]
    {
        const auto cur = list.getCurrent();

        if (cur >= 1 && cur <= list.getNumPresets())
            return list.getPresets()[(size_t) (cur - 1)].name;

        return juce::String ("Default");
    };

    s.edited = [&list] { return list.isEdited(); };

    s.step = [&list] (int direction)
    {
        const auto count = list.getNumPresets() + 1;
        // With 3 presets count is 4. From 0, a step of -1 gives (-1 % 4 + 4) % 4 = 3, the last
        // preset. From 3, a step of +1 gives 0, "Default". The second modulo turns C++'s negative
        // remainder positive.
        list.load (((direction + list.getCurrent()) % count + count) % count);
    };

    s.menu = [&list] (juce::Component& anchor)
    {
        // The menu is asynchronous, so the pill may be gone when the result arrives. The
        // SafePointer then passes null.
        const juce::Component::SafePointer<juce::Component> target (&anchor);

        buildPresetMenu (list, list.getCurrent())
            .showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor),
                            [&list, target] (int result) { detail::presetMenuChosen (list, result, target.getComponent()); });
    };

    return s;
}

} // namespace qel::family

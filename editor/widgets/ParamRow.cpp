/*
 * Implements a parameter row whose behaviour is fixed once, in the constructor, by the parameter's
 * type: kind 1 for a choice parameter, 2 for a switch, otherwise 0 for a continuous value. Each
 * mouse handler branches on kind: choice rows step or open a list, switch rows toggle, and
 * continuous rows open a host gesture on press, follow the x position while dragging and close the
 * gesture on release. Writes go through the steps helpers or the attachment, whose callback only
 * repaints, so clicks and host changes redraw through one path. choiceAreas serves both
 * hit-testing and drawing, so clicks land where the arrows are painted.
 */
#include "editor/widgets/ParamRow.h"

#include "editor/widgets/ParameterSteps.h"
#include "editor/widgets/WidgetLook.h"
#include "kit/Help.h"

#include <cmath>

namespace SwashelsUI
{

namespace
{
const juce::String leftArrow = juce::String::charToString ((juce::juce_wchar) 0x2039);  // ‹
const juce::String rightArrow = juce::String::charToString ((juce::juce_wchar) 0x203a); // ›

// Lays the text out as glyphs and takes the bounding box width over all glyphs, trailing
// whitespace included; callers truncate or round the float.
float textWidth (const juce::Font& font, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getWidth();
}
} // namespace

// The default presenter shows the real popup asynchronously; done later receives the picked item
// id, or 0 if the menu was dismissed.
ParamRow::MenuPresenter ParamRow::presentMenu = [] (juce::PopupMenu menu, const juce::PopupMenu::Options& options,
                                                    std::function<void (int)> done) {
    menu.showMenuAsync (options, std::move (done));
};

ParamRow::ParamRow (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                    const juce::String& captionText, const juce::String& helpText)
    : param (tree.getParameter (parameterID)),
      caption (captionText.toUpperCase()),
      attachment (*param, [this] (float) { repaint(); }, nullptr)
{
    // kind stays 0 (continuous) for any parameter that is neither a choice parameter nor a
    // qel::SnappedBool.
    if (dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr)
        kind = 1;
    else if (steps::isSwitch (param))
        kind = 2;

    qel::setHelp (*this, captionText, helpText);
    setRepaintsOnMouseActivity (true);
    // Runs the callback once with the current value, which repaints, so the row shows the value
    // before any change arrives.
    attachment.sendInitialUpdate();
}

ParamRow::~ParamRow()
{
    // A drag cut short by the widget going away (the editor or the mixer
    // closing under the mouse) still ends its gesture, so the host never
    // waits for an end that would not come.
    if (dragging)
        param->endChangeGesture();
}

juce::AudioParameterChoice* ParamRow::choice() const
{
    return dynamic_cast<juce::AudioParameterChoice*> (param);
}

int ParamRow::choiceCount() const
{
    auto* c = choice();
    return c != nullptr ? c->choices.size() : 0;
}

// Returns an empty string for a non-choice parameter or an out-of-range index, for example index 5
// of a three-item list.
juce::String ParamRow::choiceName (int index) const
{
    auto* c = choice();
    return c != nullptr && juce::isPositiveAndBelow (index, c->choices.size()) ? c->choices[index] : juce::String();
}

juce::String ParamRow::valueText() const
{
    // Choice rows show the name at the nearest plain index; other parameters use their own text
    // formatting.
    if (auto* c = choice())
        return choiceName (steps::currentIndex (*c));
    return param->getCurrentValueAsText();
}

//==============================================================================
int ParamRow::widestValue (const juce::Font& font) const
{
    // For choice rows this also takes the widest of all choice names, so the value box keeps one
    // width as the value changes. The current text is truncated, while the names are rounded up.
    int widest = (int) textWidth (font, valueText());

    if (auto* c = choice())
        for (auto& name : c->choices)
            widest = juce::jmax (widest, (int) std::ceil (textWidth (font, name)));

    return widest;
}

// Areas are laid out from the right edge leftwards: the right arrow, then the value box, then the
// left arrow against it.
std::array<juce::Rectangle<int>, 3> ParamRow::choiceAreas() const
{
    const int w = getWidth();
    const int h = getHeight();

    if (boxed)
    {
        // Boxed rows keep an 8 px margin on each side inside the frame and use the full height.
        const int span = juce::jmax (w - 16, 0);
        const int height = juce::jmax (h, 0);
        int right = 8 + span;

        const int rightWidth = juce::jmin (18, span);
        juce::Rectangle<int> rightArrowArea (right - rightWidth, 0, rightWidth, height);
        right -= rightWidth;
        int rest = span - rightWidth;

        // The value box leaves the caption at least 90 px and never goes negative.
        int value = juce::jmin (widestValue (look::valueFont (13.0f)) + 12, rest - 90);
        value = juce::jlimit (0, juce::jmax (rest, 0), value);
        // Example: w = 200 gives span 184 and a right arrow at x 174 to 192, leaving rest 166.
        // With a widest value of 40 the box is min(52, 76) = 52 at x 122 to 174, and the left
        // arrow sits at 104 to 122.
        juce::Rectangle<int> valueArea (right - value, 0, value, height);
        right -= value;
        rest -= value;

        const int leftWidth = juce::jmin (18, rest);
        return { juce::Rectangle<int> (right - leftWidth, 0, leftWidth, height), valueArea, rightArrowArea };
    }

    // Unboxed rows use a strip at most 16 px tall at the top, with 14 px arrows.
    const int height = juce::jmin (h, 16);
    const int rightWidth = juce::jmin (14, w);
    const int remaining = w - rightWidth;
    juce::Rectangle<int> rightArrowArea (remaining, 0, rightWidth, height);

    const int need = kind == 1 ? widestValue (look::valueFont (11.5f)) + 8 : 0;
    // The box takes the larger of valueWidth and, for choice rows, the widest text plus 8, while
    // leaving 20 px for the left arrow when it can. Example: w = 100, valueWidth 30, need 50 gives
    // remaining 86, a box at 36 to 86 and a left arrow at 22 to 36.
    int value = juce::jmin (juce::jmax (valueWidth, need), remaining - 20, remaining);
    // A row narrower than 20 px would give a negative width here (w = 10 gives -20), so it is
    // clamped to an empty box.
    value = juce::jmax (value, 0);
    juce::Rectangle<int> valueArea (remaining - value, 0, value, height);

    const int rest = remaining - value;
    const int leftWidth = juce::jmin (14, rest);
    return { juce::Rectangle<int> (rest - leftWidth, 0, leftWidth, height), valueArea, rightArrowArea };
}

//==============================================================================
void ParamRow::writeIndex (int index)
{
    // The attachment takes a plain value, and for a choice parameter that value is the index, so
    // no normalising is needed; the write is one complete begin, set and end gesture.
    attachment.setValueAsCompleteGesture ((float) index);
}

void ParamRow::step (int delta)
{
    auto* c = choice();
    if (c == nullptr)
        return;

    const int current = steps::currentIndex (*c);

    if (order.empty())
    {
        // With no display order the step wraps over raw indices: with 4 choices at index 0, delta
        // -1 gives ((-1 + 4 + 0) % 4 + 4) % 4 = 3. The outer + n keeps the result non-negative
        // when delta is below -n.
        const int n = c->choices.size();
        if (n > 0)
            writeIndex (((delta + n + current) % n + n) % n);
        return;
    }

    const int length = (int) order.size();
    // If the current index is missing from order, the step starts from the last position, so +1
    // lands on order[0] and -1 on the second to last entry.
    int position = length - 1;
    for (int i = 0; i < length; ++i)
    {
        if (order[(size_t) i] == current)
        {
            position = i;
            break;
        }
    }

    // Example: order {2, 0, 1} with current index 0 gives position 1, and delta +1 writes
    // order[2], which is index 1.
    writeIndex (order[(size_t) (((delta + length + position) % length + length) % length)]);
}

juce::PopupMenu ParamRow::listMenu() const
{
    juce::PopupMenu menu;
    auto* c = choice();
    if (c == nullptr)
        return menu;

    const int current = steps::currentIndex (*c);
    // Item ids are index + 1 because id 0 stands for a dismissed menu; listPicked undoes the
    // offset. The current choice is ticked.
    auto addIndex = [&] (int index) { menu.addItem (index + 1, choiceName (index), true, index == current); };

    // When an order is set, only the indices it lists are offered, in that order.
    if (order.empty())
        for (int i = 0; i < c->choices.size(); ++i)
            addIndex (i);
    else
        for (int index : order)
            addIndex (index);

    return menu;
}

void ParamRow::listPicked (int result)
{
    if (result > 0 && choice() != nullptr)
        writeIndex (result - 1);
}

std::function<void (int)> ParamRow::listHandler()
{
    return [row = juce::Component::SafePointer<ParamRow> (this)] (int result) {
        if (row != nullptr)
            row->listPicked (result);
    };
}

void ParamRow::showList()
{
    if (choice() == nullptr)
        return;

    // Goes through presentMenu so the display can be replaced. The menu is anchored to this row,
    // and the answer arrives later through the weak handler.
    presentMenu (listMenu(), juce::PopupMenu::Options().withTargetComponent (this), listHandler());
}

//==============================================================================
void ParamRow::setFromX (int x)
{
    // Maps x linearly over the row's width to 0..1. writeInGesture clamps the result, so a drag
    // past either edge pins the value: x = 150 on a 100 px row writes 1. jmax avoids dividing by a
    // zero width.
    steps::writeInGesture (*param, (float) x / (float) juce::jmax (getWidth(), 1));
}

void ParamRow::mouseDown (const juce::MouseEvent& e)
{
    if (kind == 1)
    {
        const auto areas = choiceAreas();
        const auto position = e.getPosition();
        // Arrow hit areas are grown 4 px sideways and 8 px up and down. The right arrow is tested
        // first and so wins where the two overlap; a press anywhere else opens the list.
        if (areas[2].expanded (4, 8).contains (position))
            step (+1);
        else if (areas[0].expanded (4, 8).contains (position))
            step (-1);
        else
            showList();
        return;
    }

    if (kind == 2)
    {
        steps::writeAsGesture (attachment, *param, steps::toggled (*param));
        return;
    }

    // The gesture opens before the first write, so the press position is part of the drag; mouseUp
    // or the destructor closes it.
    param->beginChangeGesture();
    dragging = true;
    setFromX (e.getPosition().x);
}

void ParamRow::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        setFromX (e.getPosition().x);
}

void ParamRow::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;

    dragging = false;
    param->endChangeGesture();
}

void ParamRow::mouseDoubleClick (const juce::MouseEvent&)
{
    // Only continuous rows reset on double-click. getDefaultValue is normalised, and
    // writeAsGesture converts it to a plain value.
    if (kind == 0)
        steps::writeAsGesture (attachment, *param, param->getDefaultValue());
}

void ParamRow::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // On a choice row a wheel-up (positive deltaY) moves to the previous item, while on a
    // continuous row it raises the value. Switch rows ignore the wheel.
    if (kind == 1)
        step (wheel.deltaY > 0.0f ? -1 : +1);
    else if (kind == 0)
        steps::writeAsGesture (attachment, *param, steps::afterWheel (*param, wheel.deltaY));
}

//==============================================================================
void ParamRow::paint (juce::Graphics& g)
{
    draw (g, isMouseOverOrDragging());
}

void ParamRow::draw (juce::Graphics& g, bool hover) const
{
    const int w = getWidth();
    const int h = getHeight();
    const auto captionColour = hover ? colours::mid : colours::dim;

    // The boxed look applies only to choice rows; a boxed continuous or switch row falls through
    // to the unboxed drawing.
    if (boxed && kind == 1)
    {
        const auto areas = choiceAreas();
        const auto box = look::frame (w, h);
        g.setColour (colours::panel);
        g.fillRect (box);
        g.setColour (hover ? colours::dim : look::brightLine());
        look::outlineFrame (g, box);

        g.setFont (labelFont (10.0f));
        g.setColour (captionColour);
        g.drawText (caption, juce::Rectangle<float> (12.0f, 0.0f, (float) juce::jmax (w - 24, 0), (float) h),
                    juce::Justification::centredLeft, false);

        g.setFont (look::valueFont (14.0f));
        g.drawText (leftArrow, areas[0].toFloat(), juce::Justification::centred, false);
        g.drawText (rightArrow, areas[2].toFloat(), juce::Justification::centred, false);

        g.setFont (look::valueFont (13.0f));
        g.setColour (colours::lit);
        g.drawText (valueText(), areas[1].toFloat(), juce::Justification::centred, true);
        return;
    }

    // Unboxed rows put the caption and the value in a top strip at most 16 px tall and draw the
    // divider or bar just below it.
    const int lineHeight = juce::jmin (h, 16);
    const float top = (float) lineHeight;

    g.setFont (labelFont (10.0f));
    g.setColour (captionColour);
    g.drawText (caption, juce::Rectangle<float> (0.0f, 0.0f, (float) w, top), juce::Justification::centredLeft, false);

    const auto valueFont = look::valueFont (11.5f);
    const auto valueColour = dimmed ? colours::dim : colours::lit;

    auto divider = [&] {
        g.setColour (colours::line);
        g.fillRect (juce::Rectangle<float> (0.0f, top + 5.0f, (float) w, 1.0f));
    };

    if (kind == 1)
    {
        const auto areas = choiceAreas();
        g.setFont (valueFont);
        g.setColour (captionColour);
        g.drawText (leftArrow, areas[0].toFloat(), juce::Justification::centred, false);
        g.drawText (rightArrow, areas[2].toFloat(), juce::Justification::centred, false);
        g.setColour (valueColour);
        g.drawText (valueText(), areas[1].toFloat(), juce::Justification::centred, true);
        divider();
        return;
    }

    if (kind == 2)
    {
        // A switch reads as on above 0.5 normalised, the same threshold steps::toggled uses.
        const bool on = param->getValue() > 0.5f;
        const float pillWidth = (float) juce::jmin (w, 40);
        // The pill is at most 40 px wide, right-aligned and inset 1 px from the strip's top and
        // bottom.
        const juce::Rectangle<float> pill ((float) w - pillWidth, 1.0f, pillWidth, (float) juce::jmax (lineHeight - 2, 0));
        if (on)
        {
            g.setColour (colours::accent.withAlpha ((juce::uint8) 0x1f));
            g.fillRect (pill);
        }
        g.setColour (on ? colours::accent : colours::line);
        g.drawRect (pill, 1.0f);
        g.setFont (labelFont (9.5f));
        g.setColour (on ? colours::accent : colours::mid);
        g.drawText (on ? "ON" : "OFF", pill, juce::Justification::centred, false);
        divider();
        return;
    }

    g.setFont (valueFont);
    g.setColour (valueColour);
    g.drawText (valueText(), juce::Rectangle<float> (0.0f, 0.0f, (float) w, top), juce::Justification::centredRight, false);

    // The fill and the thumb follow the normalised value: v = 0.25 on a 200 px row fills 50 px and
    // centres the 8 px thumb at x 50.
    const float v = param->getValue();
    g.setColour (colours::line);
    g.fillRect (juce::Rectangle<float> (0.0f, top + 4.5f, (float) w, 2.0f));

    // dimmed greys both the fill and the thumb; otherwise the fill is slightly transparent until
    // the mouse is over the row.
    g.setColour (dimmed ? colours::dim : colours::accent.withAlpha ((juce::uint8) (hover ? 255 : 217)));
    g.fillRect (juce::Rectangle<float> (0.0f, top + 4.5f, v * (float) w, 2.0f));

    g.setColour (dimmed ? colours::dim : colours::lit);
    g.fillEllipse (v * (float) w - 4.0f, top + 1.5f, 8.0f, 8.0f);
}

} // namespace SwashelsUI

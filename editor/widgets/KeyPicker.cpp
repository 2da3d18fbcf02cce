/*
 * Shows the key picker as a modal card below the key box and writes the chosen note, scale and
 * lock straight to the parameter tree. Clicking a note stores it in `root` and writes it at once,
 * but the card stays open. Clicking a scale writes the root and the mode and then closes the card,
 * as do a click outside the card and Escape. Every rectangle is derived from `card`, which
 * `resized` places, so `mouseUp` and `draw` hit-test the same areas.
 */
#include "editor/widgets/KeyPicker.h"

#include "editor/widgets/WidgetLook.h"
#include "kit/Escape.h"

namespace SwashelsUI
{

namespace
{
constexpr int numNotes = 12;
constexpr int numModes = 9;

const char* const noteNames[numNotes] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
const char* const modeNames[numModes] = { "Major",      "Minor",          "Dorian",           "Phrygian",        "Lydian",
                                          "Mixolydian", "Harmonic minor", "Major pentatonic", "Minor pentatonic" };
} // namespace

KeyPicker::KeyPicker (juce::AudioProcessorValueTreeState& parameterTree, juce::Rectangle<float> keyBoxBounds,
                      juce::Colour accentColour)
    : tree (&parameterTree),
      anchor (keyBoxBounds),
      colour (accentColour)
{
    // `root` is read once here. After that the note row's highlight follows this field rather than
    // the parameter.
    root = juce::roundToInt (plain (rootID));
    // Keyboard focus is needed for `keyPressed` to receive Escape.
    setWantsKeyboardFocus (true);
}

float KeyPicker::plain (const char* parameterID) const
{
    auto* param = tree->getParameter (parameterID);
    // Turns the stored 0..1 value back into the parameter's own range, for example a note index
    // from 0 to 11.
    return param->convertFrom0to1 (param->getValue());
}

void KeyPicker::write (const char* parameterID, float plainValue)
{
    auto* param = tree->getParameter (parameterID);
    // Each write is wrapped in its own begin/end gesture, so the host sees a single complete edit.
    param->beginChangeGesture();
    param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
    param->endChangeGesture();
}

//==============================================================================
void KeyPicker::resized()
{
    float x = anchor.getCentreX() - cardWidth / 2.0f;
    // Centres the card under the key box, then keeps it at least 8 px from the left edge, or else
    // from the right edge.
    x = x < 8.0f ? 8.0f : juce::jmin (x, (float) getWidth() - cardWidth - 8.0f);
    card = { x, anchor.getBottom() + 8.0f, cardWidth, cardHeight };
}

juce::Rectangle<float> KeyPicker::noteCell (int index) const
{
    // There are twelve 38 px cells starting 16 px in, 456 px in all, which is the width the header
    // and lock row use.
    return { card.getX() + 16.0f + 38.0f * (float) index, card.getY() + 40.0f, 38.0f, 34.0f };
}

juce::Rectangle<float> KeyPicker::scaleCell (int mode) const
{
    // Modes 0 to 4 fill the left column and 5 to 8 the right. For example, mode 7 is in column 1,
    // row 2, at card y + 148.
    const int column = mode < 5 ? 0 : 1;
    const int row = mode < 5 ? mode : mode - 5;
    return { card.getX() + 16.0f + 228.0f * (float) column, card.getY() + 96.0f + 26.0f * (float) row, 228.0f, 26.0f };
}

juce::Rectangle<float> KeyPicker::lockRow() const
{
    return { card.getX() + 16.0f, card.getY() + 238.0f, 456.0f, 26.0f };
}

//==============================================================================
void KeyPicker::mouseMove (const juce::MouseEvent&)
{
    // Hover is read from the desktop pointer at paint time, so every move repaints to keep it
    // current.
    repaint();
}

void KeyPicker::mouseUp (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (! card.contains (p))
    {
        if (onClose)
            onClose();
        return;
    }

    // A note click writes only the root and leaves the card open for a scale to be picked.
    for (int i = 0; i < numNotes; ++i)
        if (noteCell (i).contains (p))
        {
            root = i;
            write (rootID, (float) i);
            repaint();
            return;
        }

    for (int m = 0; m < numModes; ++m)
        if (scaleCell (m).contains (p))
        {
            // The root is written again from `root` just before the mode, so a scale click commits
            // both values.
            write (rootID, (float) root);
            write (modeID, (float) m);
            if (onClose)
                onClose();
            return;
        }

    if (lockRow().contains (p))
    {
        // Flips the lock between 0 and 1, using the same 0.5 threshold that `draw` uses.
        write (lockID, plain (lockID) > 0.5f ? 0.0f : 1.0f);
        repaint();
    }
}

bool KeyPicker::keyPressed (const juce::KeyPress& key)
{
    if (qel::isPlainEscape (key))
    {
        if (onClose)
            onClose();
        return true;
    }
    // Any other key returns false, so it goes on to other components.
    return false;
}

//==============================================================================
void KeyPicker::paint (juce::Graphics& g)
{
    // Converts the screen pointer position to this component's coordinates, so hover is correct
    // even when the paint was not caused by a mouse event.
    draw (g, getLocalPoint (nullptr, juce::Desktop::getMousePosition()).toFloat());
}

void KeyPicker::drawChoice (juce::Graphics& g, juce::Rectangle<float> cell, const juce::String& name, bool selected,
                            juce::Point<float> mouse) const
{
    const bool hover = cell.contains (mouse);
    if (selected || hover)
    {
        // A selected choice gets a faint accent fill, while a merely hovered choice gets the line
        // colour. Both are inset by 2 px.
        g.setColour (selected ? colour.withAlpha ((juce::uint8) 0x1f) : colours::line);
        g.fillRect (cell.reduced (2.0f));
    }

    g.setFont (look::valueFont (11.5f));
    g.setColour (selected ? colour : hover ? colours::lit : colours::lit.withAlpha ((juce::uint8) 0xbf));
    g.drawText (name,
                juce::Rectangle<float> (cell.getX() + 10.0f, cell.getY(), juce::jmax (cell.getWidth() - 20.0f, 0.0f),
                                        cell.getHeight()),
                juce::Justification::centredLeft, true);
}

void KeyPicker::draw (juce::Graphics& g, juce::Point<float> mouse) const
{
    // Dims the whole component behind the card with translucent black.
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x73));
    g.setColour (colours::panel);
    g.fillRect (card);
    g.setColour (colours::dim);
    g.drawRect (card, 1.0f);

    const float x0 = card.getX() + 16.0f;
    const float cy = card.getY();
    const juce::Rectangle<float> header (x0, cy + 16.0f, 456.0f, 16.0f);

    g.setFont (look::valueFont (10.0f, 0.2f));
    g.setColour (colours::mid);
    g.drawText ("THE SONG'S KEY", header, juce::Justification::centredLeft, true);
    g.setFont (labelFont (9.0f));
    g.setColour (colours::dim);
    g.drawText ("PICK A NOTE, THEN A SCALE", header, juce::Justification::centredRight, true);

    g.setFont (look::valueFont (12.5f));
    for (int i = 0; i < numNotes; ++i)
    {
        const auto cell = noteCell (i).reduced (2.0f);
        const bool chosen = i == root;
        const bool hover = noteCell (i).contains (mouse);
        g.setColour (chosen ? colour.withAlpha ((juce::uint8) 0x29) : hover ? colours::line : colours::void_);
        g.fillRect (cell);
        g.setColour (chosen ? colour : hover ? colours::dim : colours::line);
        g.drawRect (cell, 1.0f);
        g.setColour (chosen ? colour : hover ? colours::lit : colours::lit.withAlpha ((juce::uint8) 204));
        g.drawText (noteNames[i], cell, juce::Justification::centred, false);
    }

    g.setFont (labelFont (9.0f));
    g.setColour (colours::dim);
    g.drawText ("SCALE", juce::Rectangle<float> (x0, cy + 80.0f, 100.0f, 14.0f), juce::Justification::centredLeft, false);

    // The scale highlight is read from the parameter on each paint, unlike the note row, which
    // uses `root`.
    const int mode = juce::roundToInt (plain (modeID));
    for (int m = 0; m < numModes; ++m)
        drawChoice (g, scaleCell (m), modeNames[m], m == mode, mouse);

    const bool locked = plain (lockID) > 0.5f;
    // Hover is tested over the whole lock row, not just the pill, because a click anywhere in that
    // row toggles the lock.
    const bool lockHover = lockRow().contains (mouse);
    const juce::Rectangle<float> pill (x0, cy + 241.0f, 54.0f, 20.0f);
    if (locked)
    {
        g.setColour (colours::lit);
        g.fillRect (pill);
    }
    else
    {
        g.setColour (lockHover ? colours::dim : colours::line);
        g.drawRect (pill, 1.0f);
    }
    g.setFont (labelFont (9.5f));
    g.setColour (locked ? colours::void_ : colours::mid);
    g.drawText ("LOCK", pill, juce::Justification::centred, false);

    g.setFont (look::valueFont (11.5f));
    g.setColour (lockHover ? colours::lit : colours::mid);
    g.drawText ("every note moved into the key, whatever you play",
                juce::Rectangle<float> (x0 + 66.0f, cy + 238.0f, 390.0f, 26.0f), juce::Justification::centredLeft, true);
}

} // namespace SwashelsUI

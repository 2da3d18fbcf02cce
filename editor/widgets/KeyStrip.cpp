/*
 * Turns mouse presses on an 88-key strip into note-on and note-off messages on a shared keyboard
 * state, and paints which keys are lit. keyAt maps a point to a key index through a table built
 * once, which records for each key whether it is black and how many white keys lie below it. paint
 * uses the same table, so hit-testing and drawing agree. The mouse handlers pair play with release
 * through heldKey, so at most one mouse note sounds at a time. refreshLit polls the keyboard state
 * and the isLit callback, and repaints only when the lit set changes.
 */
#include "editor/widgets/KeyStrip.h"

#include "editor/widgets/WidgetLook.h"

namespace SwashelsUI
{

namespace
{
constexpr int midiChannel = 1;

// Works by pitch class: note 22 gives 22 % 12 = 10 and is black, while note 21 gives 9 and is
// white.
bool isBlackNote (int note)
{
    switch (note % 12)
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

// Per key: whether it is black, and how many white keys lie below it.
struct KeyPlace
{
    bool black;
    int whiteBelow;
};

// Built on the first call only, as a function-local static. For k = 0 (A0) whiteBelow is 0; k = 1
// (a black key) gets 1; k = 2 gets 1; k = 3 gets 2. A black key's whiteBelow is therefore the
// index of the white key to its right, so its centre sits on the line between two white keys.
const std::array<KeyPlace, KeyStrip::numKeys>& keyPlaces()
{
    static const auto places = [] {
        std::array<KeyPlace, KeyStrip::numKeys> table {};
        int whites = 0;
        for (int k = 0; k < KeyStrip::numKeys; ++k)
        {
            const bool black = isBlackNote (KeyStrip::lowestNote + k);
            table[(size_t) k] = { black, whites };
            if (! black)
                ++whites;
        }
        return table;
    }();
    return places;
}

const juce::Colour whiteIdle { 0xff26262b };
const juce::Colour whiteHover { 0xff5e5e61 };
const juce::Colour blackIdle { 0xff040405 };
const juce::Colour blackHover { 0xff626262 };
} // namespace

KeyStrip::KeyStrip (juce::MidiKeyboardState& state)
    : keyboardState (&state)
{
}

KeyStrip::~KeyStrip()
{
    // A key held with the mouse must not keep sounding once the strip is gone.
    release();
}

//==============================================================================
int KeyStrip::keyAt (juce::Point<float> size, juce::Point<float> point)
{
    const double width = size.x;
    const double height = size.y;
    // Clamping maps points dragged past either end onto the edge keys. The jmax keeps the upper
    // limit at or above zero on a strip narrower than half a pixel.
    const double x = juce::jlimit (0.0, juce::jmax (0.0, width - 0.5), (double) point.x);
    const double y = juce::jlimit (0.0, juce::jmax (0.0, height - 0.5), (double) point.y);

    // Every edge is compared in units of 1 / (200 × 52) px, so half-pixel
    // positions on whole-pixel sizes compare exactly: a black key spans
    // [n·r − 0.31·r, n·r + 0.31·r), a white key [n·r, (n + 1)·r), r = W / 52.
    const double scaledX = 200.0 * numWhiteKeys * x;
    // The upper 62 % of the height (124 / 200) is where black keys can be hit, which matches
    // blackHeight in paint.
    const bool upper = 200.0 * y < 124.0 * height;
    const auto& places = keyPlaces();

    // Black keys are tested first because they overlap the white keys in the upper band. With W =
    // 520 (r = 10), key 1 has whiteBelow 1 and takes x in [6.9, 13.1).
    if (upper)
        for (int k = 0; k < numKeys; ++k)
            if (places[(size_t) k].black)
            {
                const double edge = 200.0 * places[(size_t) k].whiteBelow * width;
                if (scaledX >= edge - 62.0 * width && scaledX < edge + 62.0 * width)
                    return k;
            }

    // With W = 520 and x = 15, scaledX is 156000. Key 2 has whiteBelow 1 and spans [104000,
    // 208000), so the point is on that key.
    for (int k = 0; k < numKeys; ++k)
        if (! places[(size_t) k].black)
        {
            const double left = 200.0 * places[(size_t) k].whiteBelow * width;
            if (scaledX >= left && scaledX < left + 200.0 * width)
                return k;
        }

    // After the clamp, every x on a strip of positive width falls on some white key. This line is
    // reached only when the strip has zero width, where every span is empty.
    return x < width / 2.0 ? 0 : numKeys - 1;
}

//==============================================================================
void KeyStrip::setHover (int key)
{
    // Repaints only when the key under the mouse changes, not on every move within a key.
    if (key != hoverKey)
    {
        hoverKey = key;
        repaint();
    }
}

void KeyStrip::play (int key, float y)
{
    heldKey = key;
    // Velocity grows from 0.35 at the top edge to 1.0 at the bottom. At half height it is 0.35 +
    // 0.325 = 0.675.
    const float velocity = 0.35f + 0.65f * juce::jlimit (0.0f, 1.0f, y / (float) getHeight());
    keyboardState->noteOn (midiChannel, lowestNote + key, velocity);
}

void KeyStrip::release()
{
    // A heldKey of -1 means no note is held, so release can be called repeatedly. The destructor
    // and every press rely on this.
    if (heldKey >= 0)
        keyboardState->noteOff (midiChannel, lowestNote + heldKey, 0.0f);
    heldKey = -1;
}

void KeyStrip::mouseMove (const juce::MouseEvent& e)
{
    // keyAt takes the size as a point. The bottom-right corner of the local bounds is (width,
    // height).
    setHover (keyAt (getLocalBounds().getBottomRight().toFloat(), e.position));
}

void KeyStrip::mouseExit (const juce::MouseEvent&)
{
    setHover (-1);
}

void KeyStrip::mouseDown (const juce::MouseEvent& e)
{
    // Any note still held is turned off first, so a lost mouseUp cannot leave a note sounding.
    release();
    play (keyAt (getLocalBounds().getBottomRight().toFloat(), e.position), e.position.y);
    setHover (heldKey);
}

void KeyStrip::mouseDrag (const juce::MouseEvent& e)
{
    const int key = keyAt (getLocalBounds().getBottomRight().toFloat(), e.position);
    // A new note starts only when the drag crosses into another key. Its velocity comes from y at
    // the moment of crossing.
    if (key != heldKey)
    {
        release();
        play (key, e.position.y);
    }
    setHover (heldKey);
}

void KeyStrip::mouseUp (const juce::MouseEvent& e)
{
    release();
    const auto p = e.position;
    // A release outside the strip clears the hover highlight, because keyAt would otherwise clamp
    // the point onto an edge key.
    const bool inside = p.x >= 0.0f && p.x < (float) getWidth() && p.y >= 0.0f && p.y < (float) getHeight();
    setHover (inside ? keyAt (getLocalBounds().getBottomRight().toFloat(), p) : -1);
}

//==============================================================================
bool KeyStrip::refreshLit()
{
    std::array<bool, numKeys> now {};
    for (int k = 0; k < numKeys; ++k)
    {
        const int note = lowestNote + k;
        // The mask 0xffff covers all 16 MIDI channels. isLit is asked only when it is set, and
        // only for notes not already held.
        now[(size_t) k] = keyboardState->isNoteOnForChannels (0xffff, note) || (isLit && isLit (note));
    }

    if (now == lit)
        return false;

    lit = now;
    repaint();
    return true;
}

void KeyStrip::paint (juce::Graphics& g)
{
    const float width = (float) getWidth();
    const float height = (float) getHeight();
    const float r = width / (float) numWhiteKeys;
    const auto& places = keyPlaces();

    for (int k = 0; k < numKeys; ++k)
    {
        if (places[(size_t) k].black)
            continue;
        // Lit takes precedence over hover, and hover over idle.
        g.setColour (lit[(size_t) k] ? colours::lit : k == hoverKey ? whiteHover : whiteIdle);
        // Each white key is 1.5 px narrower than its slot, which leaves the dark gaps between
        // keys.
        g.fillRect (juce::Rectangle<float> ((float) places[(size_t) k].whiteBelow * r, 0.0f, juce::jmax (r - 1.5f, 0.0f), height));
    }

    const float blackWidth = 0.62f * r;
    const float blackHeight = 0.62f * height;
    for (int k = 0; k < numKeys; ++k)
    {
        if (! places[(size_t) k].black)
            continue;
        // Each black key is 0.62·r wide and centred on the white-key boundary at whiteBelow·r, the
        // same span that keyAt tests.
        const float x = (float) places[(size_t) k].whiteBelow * r - 0.31f * r;
        g.setColour (lit[(size_t) k] ? colours::lit : k == hoverKey ? blackHover : blackIdle);
        g.fillRect (juce::Rectangle<float> (x, 0.0f, blackWidth, blackHeight));
        g.setColour (colours::void_);
        g.drawRect (juce::Rectangle<float> (x - 0.5f, 0.0f, blackWidth + 1.0f, blackHeight), 1.0f);
    }

    g.setFont (look::valueFont (9.5f));
    // Labels the eight C notes from 24 to 108 in steps of 12. The octave number is note / 12 − 2,
    // so note 60 is labelled "C3".
    for (int note = 24; note <= 108; note += 12)
    {
        const int k = note - lowestNote;
        const float x = (float) places[(size_t) k].whiteBelow * r;
        // Text on a lit key is drawn dark so it stays readable against the lit fill.
        g.setColour (lit[(size_t) k] ? colours::void_ : colours::mid);
        g.drawText ("C" + juce::String (note / 12 - 2),
                    juce::Rectangle<float> (x - 4.0f, 0.0f, r + 8.0f, juce::jmax (height - 4.0f, 0.0f)),
                    juce::Justification::centredBottom, false);
    }

    g.setColour (colours::line);
    g.drawRect (getLocalBounds(), 1);
}

} // namespace SwashelsUI

/*
 * Builds and lays out the mixer overlay. makeMixCard creates one fader per table entry and sets
 * where the second group starts. addFader adds each fader as a child and lays the card out again.
 * resized places the card above its anchor, or below when there is no room, and lines the faders
 * up with a gap before the second group. A click outside the card or the Escape key calls onClose.
 */
#include "editor/widgets/MixCard.h"

#include "editor/widgets/WidgetLook.h"
#include "kit/Escape.h"

namespace SwashelsUI
{

// Order here is layout order. With mixGroupStart = 3, Robot opens the second group.
const MixFaderEntry mixFaderTable[5] = {
    { "mixLetters", "Letters", "How loud the letters are." },
    { "mixNumbers", "Numbers", "How loud the digits are." },
    { "mixSymbols", "Symbols", "How loud the punctuation and symbols are." },
    { "robotLevel", "Robot", "How loud the robot is." },
    { "pad", "Pad", "A soft held tone under each note." },
};

namespace
{
constexpr float cardHeight = 246.0f;
constexpr int faderPitch = 72;
constexpr int groupGap = 20;
} // namespace

std::unique_ptr<MixCard> makeMixCard (juce::AudioProcessorValueTreeState& tree, juce::Rectangle<float> anchor,
                                      juce::Colour colour)
{
    auto mixer = std::make_unique<MixCard>();
    mixer->anchor = anchor;
    mixer->groupStart = mixGroupStart;
    for (const auto& entry : mixFaderTable)
        mixer->addFader (std::make_unique<MixFader> (tree, entry.parameterID, entry.caption, entry.helpText, colour));
    mixer->setWantsKeyboardFocus (true);
    return mixer;
}

MixCard::~MixCard()
{
    // Destroys the faders from the last added to the first.
    while (! faders.empty())
        faders.pop_back();
}

MixFader& MixCard::addFader (std::unique_ptr<MixFader> fader)
{
    auto& added = *fader;
    // addChildComponent does not make a child visible, so visibility is set first.
    added.setVisible (true);
    addChildComponent (added);
    faders.push_back (std::move (fader));
    // Laying out on every add keeps the card and fader bounds current as faders arrive.
    resized();
    return added;
}

void MixCard::resized()
{
    const int n = (int) faders.size();
    // n faders at 72 px each, plus 16 px padding on each side, plus the 20 px group gap. With five
    // faders that is 412 px.
    const float width = (float) (n * faderPitch + 32 + groupGap);

    float x = anchor.getCentreX() - width / 2.0f;
    // The card sits 8 px above the anchor. If it would then start above y = 8, it goes 8 px below
    // the anchor instead. An anchor at y = 100 gives y = −154, so the card flips below.
    float y = anchor.getY() - 8.0f - cardHeight;
    if (y < 8.0f)
        y = anchor.getBottom() + 8.0f;
    // Keeps an 8 px margin on both sides. When the card is wider than the component, the left
    // margin wins.
    x = x < 8.0f ? 8.0f : juce::jmin (x, (float) getWidth() - width - 8.0f);

    card = { x, y, width, cardHeight };

    float faderX = x + 16.0f;
    for (int i = 0; i < n; ++i)
    {
        // The gap is added only before the first fader of the second group, and never before the
        // first fader overall.
        if (i == groupStart && i > 0)
            faderX += (float) groupGap;
        // Faders start 40 px below the card's top, under the MIX title. 40 + 190 leaves 16 px of
        // the 246 px card below them.
        faders[(size_t) i]->setBounds (juce::roundToInt (faderX), juce::roundToInt (y + 40.0f), faderPitch, 190);
        faderX += (float) faderPitch;
    }
}

void MixCard::paint (juce::Graphics& g)
{
    // A translucent veil over the whole component.
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0x33));

    g.setColour (colours::panel.brighter (0.15f));
    g.fillRect (card);
    g.setColour (colours::mid);
    g.drawRect (card, 1.0f);

    g.setFont (look::valueFont (10.0f, 0.2f));
    g.setColour (colours::lit);
    g.drawText ("MIX",
                juce::Rectangle<float> (card.getX() + 16.0f, card.getY() + 16.0f, juce::jmax (card.getWidth() - 32.0f, 0.0f),
                                        juce::jmin (16.0f, juce::jmax (cardHeight - 32.0f, 0.0f))),
                juce::Justification::centredLeft, true);

    const int n = (int) faders.size();
    if (groupStart > 0 && groupStart < n)
    {
        const auto bounds = faders[(size_t) groupStart]->getBounds().toFloat();
        // The divider sits 10 px left of the second group, in the middle of its 20 px gap.
        const float x = bounds.getX() - 10.0f;
        g.setColour (colours::line);
        g.fillRect (juce::Rectangle<float> (x, bounds.getY() + 4.0f, 1.0f, bounds.getHeight() - 8.0f));
    }
}

void MixCard::mouseUp (const juce::MouseEvent& e)
{
    // Clicks on the card itself, outside any fader, are ignored. Only releases on the veil ask to
    // close.
    if (! card.contains (e.position) && onClose)
        onClose();
}

bool MixCard::keyPressed (const juce::KeyPress& key)
{
    if (qel::isPlainEscape (key))
    {
        if (onClose)
            onClose();
        // Escape is consumed even when no onClose is set.
        return true;
    }
    return false;
}

} // namespace SwashelsUI

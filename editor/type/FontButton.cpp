#include "editor/type/FontButton.h"

#include "editor/type/Colours.h"
#include "editor/type/Type.h"
#include "kit/Help.h"

namespace SwashelsUI
{
namespace
{
    // A 1 px outline centred on the frame's edge, so a frame at half-pixel
    // coordinates gives crisp whole-pixel lines (Graphics::drawRect draws
    // inside its rectangle instead).
    void strokeFrame (juce::Graphics& g, juce::Rectangle<float> frame)
    {
        juce::Path outline;
        outline.addRectangle (frame);
        g.strokePath (outline, juce::PathStrokeType (1.0f));
    }
} // namespace

FontButton::FontButton()
{
    qel::setHelp (*this, "Font", "The font the characters are drawn in. Click to choose.");
    setRepaintsOnMouseActivity (true);
}

juce::PopupMenu FontButton::menu()
{
    const auto face = type::detail::chosen();
    juce::PopupMenu m;
    m.addSectionHeader ("FONT");
    m.addItem (1, juce::String (type::faceName (0)) + "   an old green-screen terminal (VT323)", true, face == 0);
    m.addItem (2, juce::String (type::faceName (1)) + "   squared, sci-fi (Share Tech Mono)", true, face == 1);
    return m;
}

void FontButton::mouseDown (const juce::MouseEvent&)
{
    menu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                          [safe = juce::Component::SafePointer<FontButton> (this)] (int result)
                          {
                              if (auto* button = safe.getComponent())
                                  button->menuChosen (result);
                          });
}

void FontButton::menuChosen (int result)
{
    if (result < 1)
        return;

    type::detail::choose (result == 1 ? 0 : 1);

    if (onChange)
        onChange();
}

void FontButton::paint (juce::Graphics& g)
{
    const auto hover = isMouseOver();
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> frame (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    g.setColour (colours::panel);
    g.fillRect (frame);
    g.setColour (hover ? colours::dim : colours::line.brighter (0.2f));
    strokeFrame (g, frame);

    g.setColour (hover ? colours::lit : colours::mid);
    g.setFont (valueFont (15.0f));
    g.drawText ("Aa", getLocalBounds().toFloat(), juce::Justification::centred, false);
}
} // namespace SwashelsUI

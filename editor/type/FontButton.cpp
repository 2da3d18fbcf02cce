/*
 * A click anywhere opens the face menu asynchronously. menuChosen turns the item ID into a face
 * index, hands it to type::detail::choose, and then calls onChange so the owner can refresh what
 * was drawn in the old face. The tick and the painted "Aa" both follow the face currently chosen.
 */
#include "editor/type/FontButton.h"

#include "editor/type/ButtonFrame.h"
#include "editor/type/Colours.h"
#include "editor/type/Type.h"
#include "kit/Help.h"

namespace SwashelsUI
{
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
    // Item IDs are the face index plus one, because 0 means the menu was dismissed.
    m.addItem (1, juce::String (type::faceName (0)) + "   an old green-screen terminal (VT323)", true, face == 0);
    m.addItem (2, juce::String (type::faceName (1)) + "   squared, sci-fi (Share Tech Mono)", true, face == 1);
    return m;
}

void FontButton::mouseDown (const juce::MouseEvent&)
{
    // The SafePointer drops the result if the button is gone before the menu closes.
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

    // onChange still runs when choose returns false because the same face was picked again.
    type::detail::choose (result == 1 ? 0 : 1);

    if (onChange)
        onChange();
}

void FontButton::paint (juce::Graphics& g)
{
    const auto hover = isMouseOver();
    drawButtonFrame (g, getLocalBounds(), hover);

    g.setColour (hover ? colours::lit : colours::mid);
    g.setFont (valueFont (15.0f));
    g.drawText ("Aa", getLocalBounds().toFloat(), juce::Justification::centred, false);
}
} // namespace SwashelsUI

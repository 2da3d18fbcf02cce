// The overlay cards (About, key picker, mixer) and the text box's focus rule.
// A card is closed by a posted message that deletes it only if the content,
// and that very card, still exist; a card never deletes itself.

#include "editor/SwashelsContent.h"

namespace
{
const char* const productName = "CLATTERMERE";
const char* const tagline = "Type it. Play it.";
const char* const version = "1.1.1";
const char* const credits = "Pronunciations from the CMU Pronouncing Dictionary. Fonts: Inter, JetBrains Mono, Michroma, "
                            "VT323, Share Tech Mono and DejaVu Sans Mono. Their licences are in NOTICES.txt, beside the app.";
const char* const reviewUrl = "https://tamvoro.com/plugins/clattermere/?review=1#reviews";
} // namespace

void SwashelsContent::mouseDown (const juce::MouseEvent& e)
{
    const auto insideTextBox = [this] (juce::Component* c) { return c == &textBox || textBox.isParentOf (c); };

    if (insideTextBox (e.eventComponent))
        return;

    if (insideTextBox (juce::Component::getCurrentlyFocusedComponent()))
        textBox.giveAwayKeyboardFocus();
}

template <typename Card>
std::function<void()> SwashelsContent::closeLater (std::unique_ptr<Card> SwashelsContent::*member)
{
    juce::Component::SafePointer<SwashelsContent> content (this);
    juce::Component::SafePointer<juce::Component> card ((this->*member).get());

    return [content, card, member]
    {
        juce::MessageManager::callAsync ([content, card, member]
        {
            // A card already closed by the Mix toggle, or replaced by a new
            // one of its kind, leaves the safe pointer empty or different.
            if (auto* c = content.getComponent())
                if (card != nullptr && (c->*member).get() == card.getComponent())
                    (c->*member).reset();
        });
    };
}

void SwashelsContent::presentCard (juce::Component& card)
{
    addAndMakeVisible (card);
    card.setBounds (getLocalBounds());
    card.grabKeyboardFocus();
}

void SwashelsContent::showAbout()
{
    qel::family::AboutPanel::Info infoCard;
    infoCard.product = productName;
    infoCard.tagline = tagline;
    infoCard.version = version;
    infoCard.credits = credits;
    infoCard.reviewUrl = reviewUrl;

    about.reset();
    about = std::make_unique<qel::family::AboutPanel> (palette, std::move (infoCard));
    about->onClose = closeLater (&SwashelsContent::about);
    presentCard (*about);
}

void SwashelsContent::showKeyPicker()
{
    keyPicker.reset();
    keyPicker = std::make_unique<SwashelsUI::KeyPicker> (processor.state, keyBox.getBounds().toFloat(), palette.accent);

    if (auto* root = processor.state.getParameter ("keyRoot"))
        keyPicker->root = juce::roundToInt (root->convertFrom0to1 (root->getValue()));

    keyPicker->setWantsKeyboardFocus (true);
    keyPicker->onClose = closeLater (&SwashelsContent::keyPicker);
    presentCard (*keyPicker);
}

void SwashelsContent::showMixer()
{
    if (mixCard != nullptr)
    {
        mixCard.reset();
        return;
    }

    mixCard = SwashelsUI::makeMixCard (processor.state, mixButton.getBounds().toFloat(), palette.accent);
    mixCard->setWantsKeyboardFocus (true);
    mixCard->onClose = closeLater (&SwashelsContent::mixCard);
    presentCard (*mixCard);
}

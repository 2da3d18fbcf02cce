// The overlay cards: each opens over the whole content as its topmost child,
// closes on a later message (never inside its own handler), and a close that
// arrives after the content or the card is gone does nothing. JUCE's leak
// detector (and ASan in CI) sees any card left behind.

#include "editor/SwashelsContent.h"

#include <gtest/gtest.h>

namespace
{
void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); }

const juce::KeyPress escape (juce::KeyPress::escapeKey);

class OverlaysTest : public ::testing::Test
{
protected:
    SwashelsProcessor processor;
    std::unique_ptr<SwashelsContent> content = std::make_unique<SwashelsContent> (processor);

    void expectOnTop (juce::Component* card)
    {
        ASSERT_NE (card, nullptr);
        EXPECT_EQ (content->getChildren().getLast(), card);
        EXPECT_EQ (card->getBounds(), content->getLocalBounds());
        EXPECT_TRUE (card->isVisible());
    }
};
} // namespace

TEST_F (OverlaysTest, AboutOpensAndClosesOnTheNextMessage)
{
    content->header.onInfo();
    expectOnTop (content->about.get());

    ASSERT_TRUE (content->about->keyPressed (escape));
    EXPECT_NE (content->about, nullptr) << "closed inside its own key handler";
    pump();
    EXPECT_EQ (content->about, nullptr);
}

TEST_F (OverlaysTest, KeyPickerOpensFromTheKeyBoxAndCloses)
{
    content->keyBox.onOpen();
    expectOnTop (content->keyPicker.get());
    EXPECT_EQ (content->keyPicker->anchor, content->keyBox.getBounds().toFloat());
    EXPECT_TRUE (content->keyPicker->getWantsKeyboardFocus());

    content->keyPicker->onClose();
    EXPECT_NE (content->keyPicker, nullptr);
    pump();
    EXPECT_EQ (content->keyPicker, nullptr);
}

TEST_F (OverlaysTest, TheMixButtonTogglesTheMixer)
{
    content->mixButton.onPress();
    expectOnTop (content->mixCard.get());
    EXPECT_EQ (content->mixCard->faders.size(), 5u);
    EXPECT_EQ (content->mixCard->anchor, content->mixButton.getBounds().toFloat());

    // The toggle's closing branch deletes at once; the close posted before it
    // then finds nothing to do.
    content->mixCard->onClose();
    content->mixButton.onPress();
    EXPECT_EQ (content->mixCard, nullptr);
    pump();
    EXPECT_EQ (content->mixCard, nullptr);

    content->showMixer();
    EXPECT_NE (content->mixCard, nullptr);
}

TEST_F (OverlaysTest, ReopeningReplacesTheCardAndAStaleCloseLeavesTheNewOne)
{
    content->showAbout();
    auto staleClose = content->about->onClose;
    content->showAbout();
    auto* second = content->about.get();

    staleClose();
    pump();
    EXPECT_EQ (content->about.get(), second) << "the first card's close deleted its replacement";

    int abouts = 0;
    for (auto* child : content->getChildren())
        abouts += dynamic_cast<qel::family::AboutPanel*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (abouts, 1);
}

TEST_F (OverlaysTest, ACloseAfterTheContentIsGoneDoesNothing)
{
    content->showAbout();
    content->showKeyPicker();
    content->showMixer();
    auto closeAbout = content->about->onClose;
    auto closePicker = content->keyPicker->onClose;
    auto closeMixer = content->mixCard->onClose;

    closeAbout();
    closePicker();
    closeMixer();
    content.reset(); // deletes the open cards with it
    pump();
}

TEST_F (OverlaysTest, OpenCardsFollowTheContentsSize)
{
    content->showKeyPicker();
    content->setSize (1000, 700);
    EXPECT_EQ (content->keyPicker->getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    content->setSize (1280, 816);
}

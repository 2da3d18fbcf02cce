// The text box and the processor's text: typing reaches the processor (and
// the engine, which then reads the new characters), and a text the host or a
// preset sets shows up in the box without coming back as an edit.

#include "editor/SwashelsContent.h"
#include "editor/type/Type.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Running the dispatch loop for 5 ms delivers what the content posted asynchronously.
void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); }

class ContentTextTest : public ::testing::Test
{
protected:
    SwashelsProcessor processor;
    SwashelsContent content { processor };
};
} // namespace

// The box is multi-line for wrapping, but Return does not insert a new line.
TEST_F (ContentTextTest, TheBoxStartsWithTheProcessorsText)
{
    EXPECT_EQ (content.textBox.getText(), processor.getText());
    EXPECT_EQ (content.seenTextVersion, processor.textVersion.load());
    EXPECT_TRUE (content.textBox.isMultiLine());
    EXPECT_FALSE (content.textBox.getReturnKeyStartsNewLine());
}

// The caret goes to the end, so "!" is appended. After the pump the processor holds the text, and
// the content's seen version matches.
TEST_F (ContentTextTest, TypingReachesTheProcessorAfterEachEdit)
{
    content.textBox.setCaretPosition (content.textBox.getTotalNumChars());
    content.textBox.insertTextAtCaret ("!");
    pump();
    EXPECT_EQ (processor.getText(), juce::String (SwashelsProcessor::defaultText) + "!");
    EXPECT_EQ (content.seenTextVersion, processor.textVersion.load());

    const auto version = processor.textVersion.load();
    content.textBox.insertTextAtCaret ("?");
    pump();
    EXPECT_EQ (processor.getText(), juce::String (SwashelsProcessor::defaultText) + "!?");
    // A single edit bumps the text version by exactly one.
    EXPECT_EQ (processor.textVersion.load(), version + 1);
}

// onTextChange is wrapped to count edits. If a host text were echoed back as an edit, edits would
// be nonzero and the version would move past the host's.
TEST_F (ContentTextTest, AHostTextShowsInTheBoxWithoutAnEdit)
{
    int edits = 0;
    const auto wired = content.textBox.onTextChange;
    content.textBox.onTextChange = [&] { ++edits; wired(); };

    processor.setText ("from the host");
    const auto version = processor.textVersion.load();
    content.tick (0.0);
    pump();

    EXPECT_EQ (content.textBox.getText(), "from the host");
    EXPECT_EQ (content.seenTextVersion, version);
    EXPECT_EQ (edits, 0);
    EXPECT_EQ (processor.textVersion.load(), version);

    // Nothing new: the box is left alone, even when it differs meanwhile.
    content.textBox.setText ("unsent", false);
    content.tick (0.0);
    EXPECT_EQ (content.textBox.getText(), "unsent");
}

// tick hands the new text to the field, which spreads it over its cells from cell 0.
TEST_F (ContentTextTest, TheFieldTakesTheNewText)
{
    processor.setText ("zq");
    content.tick (0.0);
    EXPECT_EQ (content.field.lastText, "zq");
    ASSERT_NE (content.field.field.text, nullptr);
    EXPECT_EQ (content.field.field.text->cellChar[0], U'z');
    EXPECT_EQ (content.field.field.text->cellChar[1], U'q');
}

// The content is scoped so it is destroyed before any audio runs; the typed text stays in the
// processor.
TEST (ContentTyping, TheEngineReadsTheTypedCharacters)
{
    SwashelsProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    {
        SwashelsContent content (processor);
        content.textBox.selectAll();
        content.textBox.insertTextAtCaret ("QQQQ ZZZZ");
        pump();
        ASSERT_EQ (processor.getText(), "QQQQ ZZZZ");
    }

    // Drop anything queued before the note.
    std::vector<Swashels::ReadEvent> events (ReadEventQueue::capacity);
    // The queue is popped until it is empty, so only events from the blocks below are counted.
    while (processor.readEvents.pop (events.data(), (int) events.size()) > 0) {}

    std::set<char32_t> read;
    // 200 blocks of 512 samples make 102400 samples, about 2.1 s at 48 kHz. The note starts at the
    // first sample.
    for (int block = 0; block < 200; ++block)
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        processor.processBlock (audio, midi);

        const auto n = processor.readEvents.pop (events.data(), (int) events.size());
        for (int i = 0; i < n; ++i)
            if (! events[(size_t) i].changed && ! events[(size_t) i].started && ! events[(size_t) i].ended
                && events[(size_t) i].cell >= 0)
                read.insert (events[(size_t) i].character);
    }

    // Only plain reads on real cells are kept. Each must be a typed letter or the space, and at
    // least one must be a letter.
    ASSERT_FALSE (read.empty());
    for (auto c : read)
        EXPECT_TRUE (c == U'Q' || c == U'Z' || c == U' ') << (int) c;
    EXPECT_TRUE (read.count (U'Q') + read.count (U'Z') > 0);
}

TEST_F (ContentTextTest, TheBoxShowsTextInEveryScript)
{
    namespace type = SwashelsUI::type;
    // The chosen face is saved and restored at the end. 1 - chosen implies exactly two faces, 0
    // and 1.
    const auto chosen = type::detail::chosen();

    // Both faces: the box takes the font that draws what the face lacks.
    for (int face : { 1 - chosen, chosen })
    {
        type::detail::choose (face);
        content.tick (0.0);
        // Only the typeface pointer is compared, so the 10.0f size passed here does not matter.
        EXPECT_EQ (content.textBox.getFont().getTypefacePtr(), type::withFallback (face, 10.0f).getTypefacePtr()) << face;
    }

    // Painted in Terminal, whose face draws nothing at all for a letter it lacks.
    type::detail::choose (0);
    content.tick (0.0);
    const auto typed = juce::String::fromUTF8 ("Καλημέρα κόσμε Привет мир ñandú");
    // The content is laid out at the design size so the box has real bounds to draw into.
    content.setBounds (0, 0, SwashelsContent::designWidth, SwashelsContent::designHeight);
    content.textBox.setText (typed, false);

    // Ink is counted as pixels brighter than half the text colour's brightness, which assumes the
    // text is lighter than the background. Each non-space character must leave more than 4 such
    // pixels inside its own bounds.
    const auto shot = content.textBox.createComponentSnapshot (content.textBox.getLocalBounds(), true, 1.0f);
    const auto text = content.textBox.findColour (juce::TextEditor::textColourId);

    for (int i = 0; i < typed.length(); ++i)
    {
        if (typed[i] == ' ')
            continue;

        // Pixels close to the text colour inside the character's own box.
        const auto box = content.textBox.getTextBounds ({ i, i + 1 }).getBounds();
        ASSERT_FALSE (box.isEmpty()) << i;
        int ink = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
                ink += shot.getPixelAt (x, y).getBrightness() > 0.5f * text.getBrightness() ? 1 : 0;
        EXPECT_GT (ink, 4) << juce::String::charToString (typed[i]);
    }

    // The face chosen before the test is restored so later tests see it unchanged.
    type::detail::choose (chosen);
}

// The editor window: its opening zoom for a display, the content scaled as a
// whole to every size, and the footer's size button showing the zoom.

#include "editor/SwashelsEditor.h"

#include "kit/Settings.h"

#include <gtest/gtest.h>

TEST (SwashelsEditor, DefaultZoomForTheMainDisplay)
{
    using R = juce::Rectangle<int>;
    const std::pair<std::optional<R>, double> cases[] = {
        { R (0, 0, 1440, 875), 0.95 },  // min(1.0625, 0.9375): floor(19.0) / 20
        { R (0, 0, 1440, 900), 0.95 },
        { R (0, 0, 1440, 930), 1.0 },   // the 1440 by 930 screen opens at the design size
        { R (0, 0, 1920, 1055), 1.15 }, // min(1.4375, 1.1581) x 20 + 0.25 = 23.41
        { R (0, 0, 1024, 640), 0.7 },   // 0.65 is raised to the minimum
        { R (0, 0, 3840, 2160), 1.25 }, // never above 1.25
        { std::nullopt, 1.0 },
    };

    for (auto& [area, zoom] : cases)
        EXPECT_DOUBLE_EQ (SwashelsEditor::defaultZoom (area), zoom) << (area ? area->toString() : "no display");
}

TEST (SwashelsEditor, ScalesTheContentAndShowsThePercent)
{
    SwashelsProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* swashels = dynamic_cast<SwashelsEditor*> (editor.get());
    ASSERT_NE (swashels, nullptr);
    auto& content = swashels->getContent();

    editor->setSize (1024, 653);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1280, 816));
    EXPECT_FLOAT_EQ (content.getTransform().mat00, 0.8f);
    EXPECT_FLOAT_EQ (content.getTransform().mat11, 0.8f);
    EXPECT_EQ (content.footer.sizeButton.percent, 80);
    EXPECT_DOUBLE_EQ (qel::settings::zoomFor (SwashelsEditor::windowName, -1.0), 0.8);

    editor->setSize (1472, 938);
    EXPECT_EQ (content.footer.sizeButton.percent, 115);
    EXPECT_DOUBLE_EQ (qel::settings::zoomFor (SwashelsEditor::windowName, -1.0), 1.15);
}

TEST (SwashelsEditor, TheFootersSizeButtonAsksTheEditor)
{
    SwashelsProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& content = dynamic_cast<SwashelsEditor&> (*editor).getContent();

    ASSERT_TRUE (content.onSizeMenu != nullptr);

    // Without the editor's hook the click is ignored.
    content.onSizeMenu = nullptr;
    content.footer.onSize (content.footer.sizeButton);

    juce::Component* anchor = nullptr;
    content.onSizeMenu = [&anchor] (juce::Component& c) { anchor = &c; };
    content.footer.onSize (content.footer.sizeButton);
    EXPECT_EQ (anchor, &content.footer.sizeButton);
}

#pragma once

// The plug-in's editor: the content at its design size of 1280 by 816, scaled
// as a whole to the window, with the zoom remembered per user under
// "Clattermere window".

#include "editor/SwashelsContent.h"
#include "kit/HostKeys.h"
#include "kit/HostWindows.h"
#include "kit/ScaledEditor.h"

#include <optional>

// Holds the content so that it exists, at its design size, before the scaled
// editor base (which reads its size) is constructed.
class SwashelsContentHolder
{
public:
    explicit SwashelsContentHolder (SwashelsProcessor& processor) : content (processor) {}

    SwashelsContent content;
};

class SwashelsEditor : private SwashelsContentHolder,
                       public qel::ScaledEditor
{
public:
    static constexpr const char* windowName = "Clattermere window";

    explicit SwashelsEditor (SwashelsProcessor& processor);
    ~SwashelsEditor() override;

    void resized() override;

    // The opening zoom for a main display's user area: as large as fits with
    // room for the window's frame, in steps of 5 %, between 0.7 and 1.25;
    // 1.0 without a main display.
    static double defaultZoom (std::optional<juce::Rectangle<int>> mainUserArea);

    SwashelsContent& getContent() noexcept { return SwashelsContentHolder::content; }

private:
    void showPercent();

    qel::hostwindows::KeepClickable keepClickable;
    qel::hostkeys::KeysToHost keysToHost;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwashelsEditor)
};

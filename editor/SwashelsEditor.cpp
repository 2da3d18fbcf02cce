// The editor window: builds the content, opens at the saved or a fitting zoom,
// scales the content to every new size and keeps the footer's size button
// showing the zoom.

#include "editor/SwashelsEditor.h"

#include "kit/Settings.h"

#include <cmath>

namespace
{
std::optional<juce::Rectangle<int>> mainDisplayArea()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return std::nullopt;
}
} // namespace

double SwashelsEditor::defaultZoom (std::optional<juce::Rectangle<int>> area)
{
    if (! area.has_value())
        return 1.0;

    const auto fit = juce::jmin ((area->getWidth() - 80) / (double) SwashelsContent::designWidth,
                                 (area->getHeight() - 110) / (double) SwashelsContent::designHeight);
    const auto z = std::floor (fit * 20.0 + 0.25) / 20.0;
    return z < 0.7 ? 0.7 : juce::jmin (z, 1.25);
}

SwashelsEditor::SwashelsEditor (SwashelsProcessor& processor)
    : SwashelsContentHolder (processor),
      qel::ScaledEditor (processor, SwashelsContentHolder::content, windowName, defaultZoom (mainDisplayArea())),
      keepClickable (*this),
      keysToHost (*this)
{
    getContent().onSizeMenu = [this] (juce::Component& anchor) { showSizeMenu (anchor); };
    showPercent();
}

SwashelsEditor::~SwashelsEditor()
{
    keepClickable.stop();
}

void SwashelsEditor::resized()
{
    const auto s = getWidth() / (double) designWidth;
    auto& c = getContent();
    c.setTransform (juce::AffineTransform::scale ((float) s));
    c.setBounds (0, 0, designWidth, designHeight);

    if (! skipSave)
        qel::settings::saveZoom (name, std::nearbyint (s * 100.0) / 100.0); // ties to even, as the base does
    skipSave = false;

    showPercent();
}

void SwashelsEditor::showPercent()
{
    auto& sizeButton = getContent().footer.sizeButton;
    sizeButton.percent = (int) std::lround (getWidth() / (double) designWidth * 100.0);
    sizeButton.repaint();
}

juce::AudioProcessorEditor* SwashelsProcessor::createEditor()
{
    return new SwashelsEditor (*this);
}

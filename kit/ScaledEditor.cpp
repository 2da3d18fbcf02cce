/*
 * Runs an editor drawn at a scale of its content. Construction takes the content's current size as
 * the design size, fixes the aspect ratio and 70–200 % limits on the constrainer, and opens at the
 * saved zoom shrunk by fitted. Each resize scales the content with an affine transform and saves
 * the zoom rounded to hundredths. The exception is the resize that follows fitted, which is not
 * saved. The size menu lists the zoomPercentages that lie within the limits and applies a choice
 * through setSize, so that choice is saved.
 */
#include "kit/ScaledEditor.h"

#include "kit/Settings.h"

#include <cmath>

namespace qel
{
namespace
{
    constexpr int zoomPercentages[] { 60, 75, 85, 100, 115, 125, 150, 175, 200 };
    constexpr double fittingLadder[] { 1.0, 0.9, 0.85, 0.75, 0.6 };

    std::optional<juce::Rectangle<int>> mainDisplayArea()
    {
        for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
            if (display.isMain)
                return display.userArea;

        return std::nullopt;
    }
} // namespace

ScaledEditor::ScaledEditor (juce::AudioProcessor& processor, juce::Component& contentToScale,
                            const juce::String& windowName, double defaultZoom)
    : juce::AudioProcessorEditor (processor),
      content (&contentToScale),
      name (windowName),
      keepClickable (*this)
{
    designWidth = content->getWidth();
    designHeight = content->getHeight();
    addAndMakeVisible (*content);

    // A design height of 0 gives ratio 0, which JUCE takes as no fixed ratio.
    constrainer.setFixedAspectRatio (designHeight > 0 ? juce::jmax (0.0, (double) designWidth / designHeight) : 0.0);
    constrainer.setSizeLimits (juce::roundToInt (designWidth * minScale), juce::roundToInt (designHeight * minScale),
                               juce::roundToInt (designWidth * maxScale), juce::roundToInt (designHeight * maxScale));
    setConstrainer (&constrainer);
    setResizable (true, true);

    auto z = settings::zoomFor (name, defaultZoom);
    z = juce::jlimit (minScale, maxScale, fitted (z));
    setSize (juce::roundToInt (designWidth * z), juce::roundToInt (designHeight * z));

    // Clears the flag even when setSize caused no resized call because the size did not change.
    // Otherwise the next resize by the user would go unsaved.
    skipSave = false;
}

ScaledEditor::~ScaledEditor()
{
    keepClickable.stop();
}

double ScaledEditor::zoom() const
{
    return designWidth > 0 ? (double) getWidth() / designWidth : 1.0;
}

void ScaledEditor::resized()
{
    if (designWidth <= 0)
        return;

    const auto s = zoom();
    // The content keeps its design bounds, and only the transform scales it. A design 800 wide in
    // a window 1000 wide gives s = 1.25.
    content->setTransform (juce::AffineTransform::scale ((float) s));
    content->setBounds (0, 0, designWidth, designHeight);

    if (! skipSave)
        settings::saveZoom (name, std::nearbyint (s * 100.0) / 100.0);

    skipSave = false;
}

double ScaledEditor::fitToArea (double z, int w, int h, std::optional<juce::Rectangle<int>> area, double minimum)
{
    if (area)
    {
        const auto usableWidth = (double) area->getWidth();
        // Example: a 1920×1080 area gives limits of 1824 wide and 1000 high. A 1000×700 design at
        // z = 1.5 is 1050 high, so z drops to 1.0 (700 high) and the loop stops.
        const auto usableHeight = (double) juce::jmax (0, area->getHeight() - 80);
        const auto tooBig = [&] { return w * z > 0.95 * usableWidth || h * z > usableHeight; };

        for (auto step : fittingLadder)
        {
            if (! tooBig())
                break;

            // jmin keeps a z that is already below a step from being raised.
            z = juce::jmin (z, step);
        }
    }

    // The minimum is applied last, so it can leave the design larger than the area.
    return juce::jmax (z, minimum);
}

double ScaledEditor::fitted (double z)
{
    // Opening the editor never writes the settings: the resize that follows
    // is not saved, with or without a main display.
    skipSave = true;
    return fitToArea (z, designWidth, designHeight, mainDisplayArea(), minScale);
}

std::vector<double> ScaledEditor::sizeChoices() const
{
    std::vector<double> zooms;

    for (auto percent : zoomPercentages)
    {
        const auto d = percent / 100.0;

        // The tolerance guards against rounding at the limits. With 0.7–2.0, 60 % is dropped and
        // 75 %–200 % are kept.
        if (d >= minScale - 1e-6 && d <= maxScale + 1e-6)
            zooms.push_back (d);
    }

    return zooms;
}

juce::PopupMenu ScaledEditor::buildSizeMenu() const
{
    juce::PopupMenu menu;
    const auto current = zoom();
    int itemId = 0;

    for (auto d : sizeChoices())
        menu.addItem (++itemId, juce::String (juce::roundToInt (d * 100.0)) + "%", true, std::abs (current - d) < 0.005);

    return menu;
}

void ScaledEditor::applySizeChoice (int itemId)
{
    const auto zooms = sizeChoices();

    // Ids outside the range do nothing, including 0 from a dismissed menu.
    if (itemId < 1 || itemId > (int) zooms.size())
        return;

    const auto z = juce::jlimit (minScale, maxScale, zooms[(size_t) itemId - 1]);
    setSize (juce::roundToInt (designWidth * z), juce::roundToInt (designHeight * z));
}

void ScaledEditor::showSizeMenu (juce::Component& anchor)
{
    buildSizeMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor),
                                   [safe = juce::Component::SafePointer<ScaledEditor> (this)] (int itemId)
                                   {
                                       if (auto* editor = safe.getComponent())
                                           editor->applySizeChoice (itemId);
                                   });
}
} // namespace qel

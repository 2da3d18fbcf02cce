/*
 * Draws the kit's block wordmark into a rectangle, placed by the measurements of a second, plain
 * wordmark drawing. Both drawings are parsed once into a singleton that is deleted at shutdown.
 * The public drawWordmark fetches them and hands them to detail::drawWordmark, which does the
 * measuring, recolouring and transform and can be given any pair of drawings.
 */
#include "kit/Wordmark.h"

#include "kit/JuceCompat.h"

#include <QelBrand.h>

#include <cmath>

namespace qel::family
{

namespace
{
    // The two drawings, parsed on first use and kept until JUCE shuts down.
    struct WordmarkDrawings final : public juce::DeletedAtShutdown
    {
        WordmarkDrawings()
            : plain (compat::drawableFromSVG (QelBrand::_Tamvorowordmark_svg, (size_t) QelBrand::_Tamvorowordmark_svgSize)),
              block (compat::drawableFromSVG (QelBrand::_Tamvoroblockwordmark_svg, (size_t) QelBrand::_Tamvoroblockwordmark_svgSize))
        {
        }

        // Clearing the singleton pointer when JUCE deletes this object at shutdown keeps a later
        // getInstance from handing back the freed object.
        ~WordmarkDrawings() override { clearSingletonInstance(); }

        std::unique_ptr<juce::Drawable> plain, block;

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (WordmarkDrawings)
    };

    JUCE_IMPLEMENT_SINGLETON (WordmarkDrawings)
} // namespace

void detail::drawWordmark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                           const juce::Drawable* plain, const juce::Drawable* block)
{
    if (plain == nullptr || block == nullptr)
        return;

    const auto plainBounds = plain->getDrawableBounds();
    const auto blockBounds = block->getDrawableBounds();

    if (plainBounds.isEmpty() || blockBounds.isEmpty())
        return;

    const auto ph = plainBounds.getHeight();
    const auto scale = area.getHeight() / ph * heightShare;

    if (! std::isfinite (scale) || scale <= 0.0f || ! std::isfinite (area.getX()) || ! std::isfinite (area.getY()))
        return;

    auto copy = block->createCopy();
    // Recolouring a copy leaves the shared cached drawing black for later calls.
    copy->replaceColour (juce::Colours::black, colour);

    // The block's left edge and the plain top lowered by blockOffset go to the origin, then
    // everything is scaled, then the plain's scaled height is centred in the area. For example,
    // area y 20, height 100 and plain height 50 give scale 1.669, a scaled height of 83.4 and a
    // top at 28.3.
    const auto transform = juce::AffineTransform::translation (-blockBounds.getX(), -(plainBounds.getY() + blockOffset))
                               .scaled (scale)
                               .translated (area.getX(), area.getY() + area.getHeight() / 2.0f - scale * ph / 2.0f);
    copy->draw (g, 1.0f, transform);
}

void drawWordmark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto* drawings = WordmarkDrawings::getInstance();
    detail::drawWordmark (g, area, colour, drawings->plain.get(), drawings->block.get());
}

} // namespace qel::family

// Helpers for the tests of the kit's family components (header, pill, footer,
// About panel): a palette of distinct colours, constructed mouse events,
// snapshots and a pump for posted calls.

#pragma once

#include "kit/Palette.h"

#include "QuietProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace familytest
{

// Every colour distinct, so a probe tells which one was painted.
inline qel::family::Palette testPalette()
{
    qel::family::Palette p;
    p.background = juce::Colour (0xff101010);
    p.panel = juce::Colour (0xff203040);
    p.line = juce::Colour (0xff405060);
    p.text = juce::Colour (0xffe0e0e0);
    p.textDim = juce::Colour (0xff808890);
    p.accent = juce::Colour (0xff72e0a4);
    p.fill = juce::Colour (0xff283848);
    p.fillHover = juce::Colour (0xff506070);
    p.radius = -1.0f;
    return p;
}

inline juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> p,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier))
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, modifiers, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &c, &c, now, p, now, 1, false);
}

// The component painted on its own, at a physical scale.
inline juce::Image snapshot (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

// Runs posted calls until done() holds or nothing more arrives for a while.
inline bool pumpUntil (const std::function<bool()>& done, int rounds = 200)
{
    for (int i = 0; i < rounds && ! done(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    return done();
}

// Vertical extent (first and last row, inclusive) of pixels in a column range
// whose colour is close to ink; {-1, -1} when none.
inline std::pair<int, int> inkRows (const juce::Image& image, juce::Colour ink, juce::Rectangle<int> area, int tolerance = 60)
{
    int first = -1, last = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const auto d = std::abs (c.getRed() - ink.getRed()) + std::abs (c.getGreen() - ink.getGreen())
                         + std::abs (c.getBlue() - ink.getBlue());

            if (c.getAlpha() > 0 && d < tolerance)
            {
                if (first < 0)
                    first = y;

                last = y;
                break;
            }
        }

    return { first, last };
}

// A processor with a plain parameter tree of three parameters.
class PlainProcessor : public testsupport::QuietProcessor
{
public:
    PlainProcessor() : state (*this, nullptr, "PLAIN", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "tone", 1 }, "Tone",
                                                            juce::NormalisableRange<float> (0.0f, 10.0f), 5.0f));
        l.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "shape", 1 }, "Shape",
                                                             juce::StringArray { "Sine", "Saw", "Square" }, 0));
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "volume", 1 }, "Volume",
                                                            juce::NormalisableRange<float> (0.0f, 1.0f), 0.8f));
        return l;
    }

    const juce::String getName() const override { return "Plain"; }

    juce::AudioProcessorValueTreeState state;
};

} // namespace familytest

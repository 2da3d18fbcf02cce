// Drives the editor's widgets headless: a processor holding the real parameter
// tree with a host listener, constructed mouse events, and painting to images
// whose pixels the tests probe.

#pragma once

#include "tests/core/HostLog.h"
#include "tests/core/ParamsTestProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace widgettest
{

struct Host
{
    Host() { processor.addListener (&log); }
    ~Host() { processor.removeListener (&log); }

    juce::RangedAudioParameter& param (const char* id) { return processor.param (id); }

    float plain (const char* id)
    {
        auto& p = param (id);
        return p.convertFrom0to1 (p.getValue());
    }

    void setPlain (const char* id, float value)
    {
        auto& p = param (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
        log.events.clear();
    }

    // Completed host gestures (begin … end pairs) seen on a parameter.
    int gestures (const char* id) const
    {
        const int index = processor.param (id).getParameterIndex();
        int begins = 0, ends = 0;
        for (auto [i, kind] : log.events)
            if (i == index)
            {
                begins += kind == 'b';
                ends += kind == 'e';
            }
        EXPECT_EQ (begins, ends) << "an unfinished gesture on " << id;
        return ends;
    }

    // Whether every value change reached the host inside a gesture.
    bool changesInsideGestures() const
    {
        int open = 0;
        for (auto [i, kind] : log.events)
        {
            if (kind == 'b')
                ++open;
            else if (kind == 'e')
                --open;
            else if (open <= 0)
                return false;
        }
        return true;
    }

    mutable ParamsTestProcessor processor;
    HostLog log;
};

// Constructed mouse events, as JUCE would deliver them to c.
inline juce::MouseEvent mouse (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt,
                               juce::ModifierKeys mods = {}, int clicks = 1, bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, downAt, now, clicks, dragged);
}

inline void press (juce::Component& c, juce::Point<float> at)
{
    c.mouseDown (mouse (c, at, at, juce::ModifierKeys::leftButtonModifier));
    c.mouseUp (mouse (c, at, at));
}

inline void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, bool shift = false)
{
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                          | (shift ? juce::ModifierKeys::shiftModifier : 0));
    c.mouseDown (mouse (c, from, from, held));
    for (int i = 1; i <= 4; ++i)
        c.mouseDrag (mouse (c, from + (to - from) * ((float) i / 4.0f), from, held, 1, true));
    c.mouseUp (mouse (c, to, from, shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys()));
}

inline void doubleClick (juce::Component& c, juce::Point<float> at)
{
    c.mouseDoubleClick (mouse (c, at, at, {}, 2));
}

inline void wheel (juce::Component& c, float deltaY)
{
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    c.mouseWheelMove (mouse (c, {}, {}), details);
}

// An opaque image of the component drawn by draw over black, at scale 1.
template <typename Draw>
juce::Image painted (const juce::Component& c, Draw&& draw, int margin = 0)
{
    juce::Image image (juce::Image::RGB, c.getWidth() + 2 * margin, c.getHeight() + 2 * margin, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setOrigin (margin, margin);
    draw (g);
    return image;
}

inline juce::Colour pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).withAlpha ((juce::uint8) 255);
}

// Saves an image to look at when CLATTERMERE_SHOTS names a folder.
inline void keep (const juce::Image& image, const juce::String& name)
{
    if (const char* folder = std::getenv ("CLATTERMERE_SHOTS"))
    {
        const auto file = juce::File (folder).getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

// The colour c composited at its alpha over an opaque ground, as 8-bit
// rendering does it (within one step per channel).
inline bool near (juce::Colour actual, juce::Colour expected, int tolerance = 1)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance
           && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance
           && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

inline juce::Colour over (juce::Colour top, juce::Colour ground)
{
    return ground.overlaidWith (top).withAlpha ((juce::uint8) 255);
}

} // namespace widgettest

namespace widgettest
{
// The brightest pixel in an area: for text over a dark ground, the colour the
// text is drawn in wherever a stroke covers a whole pixel.
inline juce::Colour brightest (const juce::Image& image, juce::Rectangle<int> area)
{
    juce::Colour best = juce::Colours::black;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = pixel (image, x, y);
            if (c.getRed() + c.getGreen() + c.getBlue() > best.getRed() + best.getGreen() + best.getBlue())
                best = c;
        }
    return best;
}
} // namespace widgettest

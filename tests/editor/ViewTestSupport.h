#pragma once

// Helpers for the field and printout view tests: constructed mouse events,
// synthetic read events, the field's text, snapshots and pixel probes.

#include "editor/widgets/FieldView.h"
#include "engine/ReadEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace viewtest
{
inline juce::MouseEvent mouseAt (juce::Component& c, float x, float y, bool dragged = false)
{
    const juce::Point<float> p { x, y };
    return { juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &c, &c, juce::Time::getCurrentTime(), p,
             juce::Time::getCurrentTime(), 1, dragged };
}

inline Swashels::ReadEvent read (int reader, int cell, char32_t character, int kind = 0, int code = 0x61, int note = 60, int readerNote = 60)
{
    Swashels::ReadEvent e;
    e.reader = reader;
    e.cell = cell;
    e.character = character;
    e.kind = kind;
    e.code = code;
    e.note = note;
    e.readerNote = readerNote;
    e.level = 1.0;
    e.duration = 0.2;
    return e;
}

inline Swashels::ReadEvent ended (int reader)
{
    Swashels::ReadEvent e;
    e.reader = reader;
    e.ended = true;
    return e;
}

// A reader that starts under a column.
inline Swashels::ReadEvent started (int reader, int column)
{
    Swashels::ReadEvent e;
    e.started = true;
    e.reader = reader;
    e.column = column;
    e.readerNote = 60;
    e.level = 1.0;
    return e;
}

// A cell whose character changed.
inline Swashels::ReadEvent changed (int cell, char32_t c)
{
    Swashels::ReadEvent e;
    e.changed = true;
    e.cell = cell;
    e.character = c;
    return e;
}

// Lays a text over the view's field, as the frame loop does for a new text.
inline void setText (SwashelsUI::FieldView& view, const std::string& utf8)
{
    view.field.text = view.field.makeText (Swashels::Field::decode (utf8));
    view.dirty = true;
}

inline juce::Image snapshot (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

// Writes the image under $CLATTERMERE_UI_SHOTS (when set) for a person to look at.
inline void keep (const juce::Image& image, const juce::String& name)
{
    const char* folder = std::getenv ("CLATTERMERE_UI_SHOTS");

    if (folder == nullptr || *folder == 0)
        return;

    const juce::File dir (folder);
    dir.createDirectory();
    const auto file = dir.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

inline int brightness (juce::Colour c)
{
    return std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() });
}

// The brightest channel value inside an area of the image.
inline int brightestIn (const juce::Image& image, juce::Rectangle<int> area)
{
    int best = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            best = std::max (best, brightness (image.getPixelAt (x, y)));

    return best;
}

// How many pixels of an area are brighter than a threshold.
inline int inkIn (const juce::Image& image, juce::Rectangle<int> area, int threshold)
{
    int count = 0;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += brightness (image.getPixelAt (x, y)) > threshold ? 1 : 0;

    return count;
}

// The number of pixels that differ between two images of one size, and
// whether any of them lies outside the allowed area.
struct Difference
{
    int pixels = 0;
    bool outside = false;
};

inline Difference difference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> allowed)
{
    Difference d;

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                ++d.pixels;
                d.outside = d.outside || ! allowed.contains (x, y);
            }
        }
    }

    return d;
}

// The physical rectangle of a cell in a view's image at a scale.
inline juce::Rectangle<int> cellArea (const SwashelsUI::FieldView& view, int cell, float scale)
{
    const float pw = (float) std::max (1, juce::roundToInt ((float) view.getWidth() * scale));
    const float ph = (float) std::max (1, juce::roundToInt ((float) view.getHeight() * scale));
    const float cw = pw / (float) view.field.cols;
    const float ch = ph / (float) view.field.rows;
    const int col = cell % view.field.cols;
    const int row = cell / view.field.cols;
    const int x0 = juce::roundToInt ((float) col * cw);
    const int y0 = juce::roundToInt ((float) row * ch);
    return { x0, y0, juce::roundToInt ((float) (col + 1) * cw) - x0, juce::roundToInt ((float) (row + 1) * ch) - y0 };
}
} // namespace viewtest

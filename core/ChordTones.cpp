// The chord a key sounds: fixed shapes above the key, or with Lock to Key the
// triad or seventh built from the key's own steps.

#include "core/PluginProcessor.h"

#include "engine/Scales.h"

namespace
{
constexpr int chordCount = 7; // "Off", "Minor", "Major", "Sus", "Power", "Minor 7", "Major 7"

constexpr int sizes[chordCount] = { 1, 3, 3, 3, 3, 4, 4 };

// Semitones above the key.
constexpr int shapes[chordCount][4] = {
    { 0, 0, 0, 0 }, { 0, 3, 7, 0 }, { 0, 4, 7, 0 }, { 0, 5, 7, 0 },
    { 0, 7, 12, 0 }, { 0, 3, 7, 10 }, { 0, 4, 7, 11 }
};

// Steps of the key above the key snapped into it.
constexpr int degrees[chordCount][4] = {
    { 0, 0, 0, 0 }, { 0, 2, 4, 0 }, { 0, 2, 4, 0 }, { 0, 3, 4, 0 },
    { 0, 4, 7, 0 }, { 0, 2, 4, 6 }, { 0, 2, 4, 6 }
};

constexpr int topNote = 127;
} // namespace

int SwashelsProcessor::chordTones (int key, std::array<int, maxTones>& tones) const
{
    const int chord = rounded (rChord);
    const int c = juce::jlimit (0, chordCount - 1, chord);
    const int count = sizes[c];

    if (chord > 0 && keyLockParam->get())
    {
        const int root = rounded (rKeyRoot);
        const int mode = juce::jlimit (0, Swashels::numKeyModes - 1, rounded (rKeyMode));
        const int base = Swashels::snapToKey (key, root, mode);

        for (int j = 0; j < count; ++j)
        {
            int note = base;

            if (base > topNote - 1)
            {
                note = topNote;
            }
            else
            {
                for (int counted = 0; counted < degrees[c][j] && note < topNote;)
                    if (Swashels::inKey (++note, root, mode))
                        ++counted;
            }

            tones[(size_t) j] = juce::jlimit (0, topNote, note);
        }
    }
    else
    {
        for (int j = 0; j < count; ++j)
            tones[(size_t) j] = juce::jlimit (0, topNote, key + shapes[c][j]);
    }

    return count;
}

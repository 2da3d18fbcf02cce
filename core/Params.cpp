// The instrument's 46 host parameters: layout, choice lists and Speed tables.

#include "core/Params.h"

#include <cmath>
#include <memory>

namespace Params
{

const juce::StringArray& stepNames()
{
    // Each list lives in a function-local static built on the first call, so every caller shares
    // one instance; the other name lists here work the same way.
    static const juce::StringArray list { "1/8", "1/8 T", "1/16", "1/16 T", "1/32", "1/64", "1/4", "1/2", "1 bar" };
    return list;
}

const juce::StringArray& lengthNames()
{
    static const juce::StringArray list { "4", "8", "12", "16", "24", "32", "64", "Endless" };
    return list;
}

const juce::StringArray& modWheelNames()
{
    static const juce::StringArray list { "Off", "Scramble", "Mutate", "Scatter", "Tone", "Vibrato" };
    return list;
}

const juce::StringArray& chordNames()
{
    static const juce::StringArray list { "Off", "Minor", "Major", "Sus", "Power", "Minor 7", "Major 7" };
    return list;
}

const juce::StringArray& voiceNames()
{
    static const juce::StringArray list { "Digital", "Glass", "Pluck", "Warm", "Soft", "Felt piano",
                                          "Music box", "Harp", "Hum", "Saw bass", "Metal bass" };
    return list;
}

const juce::StringArray& scaleNames()
{
    static const juce::StringArray list { "Minor pentatonic", "Major pentatonic", "Minor", "Major",
                                          "Machine (5ths + octaves)", "One note", "Alien" };
    return list;
}

const juce::StringArray& keyNames()
{
    static const juce::StringArray list { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
    return list;
}

const juce::StringArray& keyModeNames()
{
    static const juce::StringArray list { "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian",
                                          "Harmonic minor", "Major pentatonic", "Minor pentatonic" };
    return list;
}

const juce::StringArray& robotNames()
{
    static const juce::StringArray list { "Off", "Doris", "Bazza", "Clive", "Reginald", "Little Kevin", "Big Norman" };
    return list;
}

const juce::StringArray& robotSaysNames()
{
    static const juce::StringArray list { "Words", "Letters", "Babble" };
    return list;
}

const juce::StringArray& robotTimingNames()
{
    static const juce::StringArray list { "On the beat", "Natural", "Sing", "Arp", "Sing early" };
    return list;
}

const std::vector<int>& stepOrder()
{
    // Example: indices 8, 7, 6, 0, 1, 2 name "1 bar", "1/2", "1/4", "1/8", "1/8 T", "1/16". Their
    // stepBeats are 4, 2, 1, 0.5, 1/3, 0.25, so the list runs from longest step to shortest.
    static const std::vector<int> order { 8, 7, 6, 0, 1, 2, 3, 4, 5 };
    return order;
}

namespace
{
using FloatAttributes = juce::AudioParameterFloatAttributes;
using IntAttributes = juce::AudioParameterIntAttributes;
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

// Every parameter gets version hint 1 in its ParameterID.
juce::ParameterID idOf (const char* id) { return { id, 1 }; }

// Nearest whole number, a half going to the even neighbour.
juce::String whole (float v)
{
    return juce::String (static_cast<long long> (std::nearbyint (static_cast<double> (v))));
}

juce::String wholeOrOff (float v)
{
    // With a step of 1, 0 is the only stored value below 0.5, so only exactly zero shows as "off".
    return v < 0.5f ? juce::String ("off") : whole (v);
}

juce::String offOrNumber (int v)
{
    return v == 0 ? juce::String ("off") : juce::String (v);
}

juce::String signedDecibels (float v)
{
    // The 0.05 threshold catches values that would print as "0.0" at one decimal. For example,
    // 0.04 shows "off", 3 shows "+3.0 dB", and -2.5 shows "-2.5 dB" because juce::String already
    // carries the minus sign.
    if (std::abs (v) < 0.05f)
        return "off";
    return (v > 0.0f ? "+" : "") + juce::String (v, 1) + " dB";
}

juce::String cutDecibels (float v)
{
    // The cut is stored as a positive number and shown with a minus, so 3 shows "-3.0 dB".
    if (v < 0.05f)
        return "off";
    return "-" + juce::String (v, 1) + " dB";
}

juce::String mixDecibels (float v)
{
    // With a step of 0.1 starting at -30, the bottom value -30 is the only one at or below -29.95,
    // so the floor reads "off". Values within 0.05 of zero read "0 dB" instead of a signed "0.0".
    if (v <= -29.95f)
        return "off";
    if (std::abs (v) < 0.05f)
        return "0 dB";
    return (v > 0.0f ? "+" : "") + juce::String (v, 1) + " dB";
}

// The number shown is scale × base^(v / 100); typing a shown number finds v again.
struct Exponential
{
    double scale, base, divisor;

    // Worked example: decayCurve at v = 50 gives 0.25 × 16^0.5 = 1.0, and its ends are 0.25 at v =
    // 0 and 4.0 at v = 100.
    double shown (float v) const { return scale * std::pow (base, static_cast<double> (v) / 100.0); }

    float parse (const juce::String& text) const
    {
        // Only digits and dots are kept, so units, letters and any minus sign are dropped: "8k"
        // reads as 8 and "-3" reads as 3.
        auto x = text.retainCharacters ("0123456789.").getDoubleValue();
        // Only a curve with a positive divisor rescales here. With toneCurve, "2000" becomes 2,
        // then v = 100 × ln(2 / 0.3) / ln 60 ≈ 46.3.
        if (x >= 100.0 && divisor > 0.0)
            x /= divisor; // Hertz typed for a kilohertz display
        // The 1e-6 floor keeps the log away from zero for empty or zero input. The large negative
        // result is then clamped to 0, just as anything past the curve's top is clamped to 100.
        const auto v = 100.0 * std::log (std::max (x, 1e-6) / scale) / std::log (base);
        return static_cast<float> (juce::jlimit (0.0, 100.0, v));
    }
};

constexpr Exponential decayCurve { 0.25, 16.0, 0.0 };
// Spans 0.3 at v = 0 to 18 at v = 100. Tone's default of 80 shows 0.3 × 60^0.8 ≈ 7.9.
constexpr Exponential toneCurve { 0.3, 60.0, 1000.0 };
// Spans 0.6 to 30. Reverb Size's default of 60 shows 0.6 × 50^0.6 ≈ 6.3.
constexpr Exponential sizeCurve { 0.6, 50.0, 0.0 };

void addChoice (Layout& layout, const char* id, const char* name, const juce::StringArray& choices, int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, choices, defaultIndex));
}

void addSwitch (Layout& layout, const char* id, const char* name, bool defaultValue)
{
    // Switches are qel::SnappedBool. The processor finds them with dynamic_cast to this type, so
    // building them as another type would make that lookup return null.
    layout.add (std::make_unique<qel::SnappedBool> (idOf (id), name, defaultValue));
}

void addFloat (Layout& layout, const char* id, const char* name, float minimum, float maximum, float step,
               float defaultValue, FloatAttributes::StringFromValue shown,
               FloatAttributes::ValueFromString read = nullptr)
{
    // The display function is always set. The parse function is set only when given; otherwise
    // typed text goes through JUCE's default conversion.
    auto attributes = FloatAttributes().withStringFromValueFunction (std::move (shown));
    if (read != nullptr)
        attributes = attributes.withValueFromStringFunction (std::move (read));
    layout.add (std::make_unique<juce::AudioParameterFloat> (idOf (id), name,
                                                             juce::NormalisableRange<float> (minimum, maximum, step),
                                                             defaultValue, attributes));
}

void addPercent (Layout& layout, const char* id, const char* name, float defaultValue)
{
    // Range 0 to 100 in whole steps, shown as a whole number or "off".
    addFloat (layout, id, name, 0.0f, 100.0f, 1.0f, defaultValue, [] (float v, int) { return wholeOrOff (v); });
}

void addExponential (Layout& layout, const char* id, const char* name, float defaultValue,
                     const Exponential& curve, int decimals, const juce::String& prefix, const juce::String& suffix)
{
    // The stored value is the curve's position v from 0 to 100, not the shown number, so
    // automation and presets hold v. The lambdas capture curve, prefix and suffix by value, so
    // they remain valid after this call returns.
    addFloat (
        layout, id, name, 0.0f, 100.0f, 1.0f, defaultValue,
        [curve, decimals, prefix, suffix] (float v, int) { return prefix + juce::String (curve.shown (v), decimals) + suffix; },
        [curve] (const juce::String& text) { return curve.parse (text); });
}

void addMix (Layout& layout, const char* id, const char* name)
{
    addFloat (
        layout, id, name, -30.0f, 6.0f, 0.1f, 0.0f, [] (float v, int) { return mixDecibels (v); },
        [] (const juce::String& text) {
            // "off" in any case maps to the -30 floor; any other text goes through getFloatValue.
            return text.trim().equalsIgnoreCase ("off") ? -30.0f : text.getFloatValue();
        });
}

void addOffOrNumber (Layout& layout, const char* id, const char* name, int maximum)
{
    // Range 0 to maximum with a default of 0, which shows "off". No parse function is given, so
    // typed text uses JUCE's default conversion.
    layout.add (std::make_unique<juce::AudioParameterInt> (
        idOf (id), name, 0, maximum, 0,
        IntAttributes().withStringFromValueFunction ([] (int v, int) { return offOrNumber (v); })));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createLayout()
{
    Layout layout;

    // These IDs are the strings the processor uses to cache raw values and switch pointers, and
    // the keys under which saved state stores each value, so renaming one breaks both. The order
    // of the add calls is the host order.
    addChoice (layout, "order", "Read", { "Nearest first", "As typed" }, 0);
    addChoice (layout, "timing", "Timing", { "Free", "Lock to beat", "Lock, play at once" }, 1);
    addSwitch (layout, "followTempo", "Follow Song", true);
    addSwitch (layout, "stopOnRelease", "Stop on Key Up", true);
    addFloat (layout, "tempo", "Tempo", 60.0f, 180.0f, 1.0f, 120.0f, [] (float v, int) { return whole (v) + " bpm"; });
    addChoice (layout, "step", "Speed", stepNames(), 2);
    addChoice (layout, "length", "Loop", lengthNames(), 3);
    addPercent (layout, "spread", "Scatter", 0.0f);
    addSwitch (layout, "hold", "Hold", false);
    addChoice (layout, "modWheel", "Mod Wheel", modWheelNames(), 1);
    addChoice (layout, "chord", "Chord", chordNames(), 0);
    addPercent (layout, "velocity", "Velocity", 100.0f);
    addOffOrNumber (layout, "xor", "Flip", 255);
    addOffOrNumber (layout, "rotate", "Shift", 7);
    addPercent (layout, "drift", "Mutate", 0.0f);
    addChoice (layout, "voice", "Voice", voiceNames(), 0);
    addChoice (layout, "padSound", "Pad Sound", { "From the text", "Warm" }, 0);
    addPercent (layout, "pad", "Pad", 0.0f);
    addChoice (layout, "scale", "Scale", scaleNames(), 0);
    addChoice (layout, "range", "Octaves", { "None", "Up", "Up and down" }, 1);
    // Two decimals, so the default of 50 shows the number as 1.00 with the given prefix.
    addExponential (layout, "decay", "Decay", 50.0f, decayCurve, 2, juce::String (juce::CharPointer_UTF8 ("\xc3\x97")), {});

    // Range 2 to 16 with a default of 16. The top value shows "clean", and typing "clean" maps
    // back to 16; other text is read as an integer.
    layout.add (std::make_unique<juce::AudioParameterInt> (
        idOf ("bits"), "Bits", 2, 16, 16,
        IntAttributes()
            .withStringFromValueFunction ([] (int v, int) { return v > 15 ? juce::String ("clean") : juce::String (v) + " bit"; })
            .withValueFromStringFunction ([] (const juce::String& text) {
                return text.containsIgnoreCase ("clean") ? 16 : text.getIntValue();
            })));

    addPercent (layout, "drive", "Drive", 0.0f);
    addExponential (layout, "tone", "Tone", 80.0f, toneCurve, 1, {}, "k");
    addFloat (layout, "width", "Width", 0.0f, 100.0f, 1.0f, 70.0f, [] (float v, int) { return whole (v); });
    addPercent (layout, "space", "Reverb", 0.0f);
    addExponential (layout, "size", "Reverb Size", 60.0f, sizeCurve, 1, {}, " s");
    addPercent (layout, "shimmer", "Reverb Shimmer", 0.0f);
    // Echo's range stops at 85 rather than 100, and 0 shows "off".
    addFloat (layout, "echo", "Echo", 0.0f, 85.0f, 1.0f, 30.0f, [] (float v, int) { return wholeOrOff (v); });
    // Output always shows a number, with one decimal, from -24 to +6 dB; unlike Mix there is no
    // "off".
    addFloat (layout, "output", "Output", -24.0f, 6.0f, 0.1f, 0.0f, [] (float v, int) { return juce::String (v, 1) + " dB"; });
    addSwitch (layout, "keyLock", "Lock to Key", false);
    addChoice (layout, "keyRoot", "Key", keyNames(), 0);
    addChoice (layout, "keyMode", "Key Scale", keyModeNames(), 0);
    addChoice (layout, "robot", "Robot", robotNames(), 0);
    addChoice (layout, "robotSays", "Robot Says", robotSaysNames(), 0);
    addChoice (layout, "robotTiming", "Robot Timing", robotTimingNames(), 0);
    addFloat (layout, "robotLevel", "Robot Level", 0.0f, 100.0f, 1.0f, 80.0f, [] (float v, int) { return whole (v); });
    addSwitch (layout, "autoVibrato", "Auto Vibrato", true);
    addPercent (layout, "robotLilt", "Intonation", 25.0f);
    addSwitch (layout, "readOn", "Read On", false);
    addFloat (layout, "eqLow", "Low", -12.0f, 12.0f, 0.1f, 0.0f, [] (float v, int) { return signedDecibels (v); });
    addFloat (
        layout, "eqMud", "Mud", 0.0f, 12.0f, 0.1f, 0.0f, [] (float v, int) { return cutDecibels (v); },
        [] (const juce::String& text) {
            // abs lets the shown text round-trip: typing "-3.0 dB" reads as -3 and is stored as
            // the cut 3.
            return text.trim().equalsIgnoreCase ("off") ? 0.0f : std::abs (text.getFloatValue());
        });
    addFloat (layout, "eqAir", "Bright", -12.0f, 12.0f, 0.1f, 0.0f, [] (float v, int) { return signedDecibels (v); });
    // The three Mix levels share one range (-30 to +6 dB), the same display and the same "off"
    // parsing.
    addMix (layout, "mixLetters", "Mix Letters");
    addMix (layout, "mixNumbers", "Mix Numbers");
    addMix (layout, "mixSymbols", "Mix Symbols");

    return layout;
}

} // namespace Params

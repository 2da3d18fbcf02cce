// One parsed preset settings text ("tempo=100;voice=Warm;..."), with its named choices mapped to numbers.

#include "core/Controls.h"

#include "engine/Scales.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>
#include <variant>

namespace Swashels
{

namespace
{
// The value's leading decimal number, as string-to-double reads it but
// independent of the C locale: 0 when there is none.
double leadingNumber (std::string_view text)
{
    // Skips leading whitespace the way strtod does, stopping at an embedded NUL so the result
    // matches what a C string would parse.
    size_t i = 0;
    while (i < text.size() && text[i] != '\0' && std::strchr (" \t\n\v\f\r", text[i]) != nullptr)
        ++i;
    // from_chars rejects a leading plus, so it is stepped over here; "+-5" keeps the plus and so
    // reads as 0, as strtod reads it.
    if (i < text.size() && text[i] == '+' && ! (i + 1 < text.size() && text[i + 1] == '-'))
        ++i;

    double value = 0.0;
    // from_chars ignores the global locale, so "1.5" reads as 1.5 even where the C locale uses a
    // decimal comma.
    const auto result = std::from_chars (text.data() + i, text.data() + text.size(), value);
    // An out-of-range number becomes infinity, negative only when the number text starts with a
    // minus.
    if (result.ec == std::errc::result_out_of_range)
        return (i < text.size() && text[i] == '-') ? -HUGE_VAL : HUGE_VAL;
    // Text with no number, such as "abc" or "", gives 0 rather than an error.
    return result.ec == std::errc() ? value : 0.0;
}

int wholeNumber (std::string_view text)
{
    // Truncates toward zero, then clamps: "-3.7" gives -3, "1e12" and infinity give INT_MAX.
    const double v = std::trunc (leadingNumber (text));
    // The text "nan" parses to NaN, which has no int value, so it becomes 0.
    if (std::isnan (v))
        return 0;
    if (v >= static_cast<double> (INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double> (INT_MIN))
        return INT_MIN;
    return static_cast<int> (v);
}

// Index 0 is C, so "key=Eb" stores 3; only these exact spellings match, so "Db" leaves the key
// unchanged.
const char* const noteNames[12] = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };

// "key" names a note; any other whole-number field takes a number.
struct NoteField
{
    int Controls::*member;
};

struct Key
{
    const char* name;
    // The alternative held picks the Store overload, and so how the value text is converted.
    std::variant<std::string Controls::*, double Controls::*, int Controls::*, bool Controls::*, NoteField> field;
};

// Several names write one member ("step"/"rate", "len"/"length", "rot"/"rotate",
// "lilt"/"intonation"), so a later item overwrites an earlier one.
const Key keys[] = {
    { "order", &Controls::order },
    { "timing", &Controls::timing },
    { "stop", &Controls::stop },
    { "tempo", &Controls::tempo },
    { "step", &Controls::step },
    { "rate", &Controls::step },
    { "len", &Controls::length },
    { "length", &Controls::length },
    { "spread", &Controls::spread },
    { "xor", &Controls::xorMask },
    { "rot", &Controls::rotate },
    { "rotate", &Controls::rotate },
    { "drift", &Controls::drift },
    { "voice", &Controls::voice },
    { "padTone", &Controls::padTone },
    { "pad", &Controls::pad },
    { "scale", &Controls::scale },
    { "range", &Controls::range },
    { "decay", &Controls::decay },
    { "bits", &Controls::bits },
    { "drive", &Controls::drive },
    { "tone", &Controls::tone },
    { "width", &Controls::width },
    { "space", &Controls::space },
    { "size", &Controls::size },
    { "shimmer", &Controls::shimmer },
    { "echo", &Controls::echo },
    { "keyLock", &Controls::keyLock },
    { "key", NoteField { &Controls::key } },
    { "keyMode", &Controls::keyMode },
    { "robot", &Controls::robot },
    { "says", &Controls::says },
    { "talk", &Controls::talk },
    { "robotLevel", &Controls::robotLevel },
    { "lead", &Controls::lead },
    { "lilt", &Controls::lilt },
    { "intonation", &Controls::lilt },
    { "human", &Controls::human },
    { "low", &Controls::low },
    { "mud", &Controls::mud },
    { "air", &Controls::air },
    { "letters", &Controls::letters },
    { "numbers", &Controls::numbers },
    { "symbols", &Controls::symbols },
};

// Converts one item's value text into the member named by a key entry, by the member's type.
struct Store
{
    Controls& controls;
    std::string_view value;

    void operator() (std::string Controls::*m) const { controls.*m = std::string (value); }
    void operator() (double Controls::*m) const { controls.*m = leadingNumber (value); }
    void operator() (int Controls::*m) const { controls.*m = wholeNumber (value); }
    // A flag is set only when the number exceeds 0.5: "1" sets it, while "0.5" and "yes" clear it.
    void operator() (bool Controls::*m) const { controls.*m = leadingNumber (value) > 0.5; }
    void operator() (NoteField f) const
    {
        // A name that matches none of the twelve leaves the field as it was.
        for (int i = 0; i < 12; ++i)
            if (value == noteNames[i])
                controls.*(f.member) = i;
    }
};

// An exact name wins over a prefix, and the first scale whose name starts with the text comes
// next; unknown text gives index 0.
int scaleIndex (const std::string& text)
{
    for (int i = 0; i < numScales; ++i)
        if (text == scaleName (i))
            return i;
    for (int i = 0; i < numScales; ++i)
        if (std::string_view (scaleName (i)).substr (0, text.size()) == text)
            return i;
    return 0;
}
} // namespace

void Controls::read (const char* settings)
{
    if (settings == nullptr)
        return;

    std::string_view rest (settings);
    while (! rest.empty())
    {
        // The final item needs no trailing ';': npos takes the rest of the text and empties rest,
        // ending the loop.
        const auto end = rest.find (';');
        const auto item = rest.substr (0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr (end + 1);

        // Only the first '=' splits the item, so the value itself may contain '='.
        const auto equals = item.find ('=');
        if (equals == std::string_view::npos)
            continue;

        const auto name = item.substr (0, equals);
        // Names match case-sensitively, and only the first matching entry is applied.
        for (const auto& key : keys)
            if (name == key.name)
            {
                std::visit (Store { *this, item.substr (equals + 1) }, key.field);
                break;
            }
    }
}

Controls::Choices Controls::toSettings() const
{
    // Built once on first use; an unknown voice leaves c.voice at 0.
    static const std::map<std::string, int> voices {
        { "Digital", 0 }, { "Glass", 1 }, { "Pluck", 2 }, { "Warm", 3 },     { "Soft", 4 },       { "Piano", 5 },
        { "MusicBox", 6 }, { "Harp", 7 }, { "Hum", 8 },   { "SawBass", 9 }, { "MetalBass", 10 },
    };
    // Robot numbers start at 1, so "Off" or any unknown name stays 0.
    static const std::map<std::string, int> robots {
        { "Doris", 1 }, { "Bazza", 2 }, { "Clive", 3 }, { "Reginald", 4 }, { "Little Kevin", 5 }, { "Big Norman", 6 },
    };

    Choices c;
    c.order = order == "Text" ? 1 : 0;
    if (auto v = voices.find (voice); v != voices.end())
        c.voice = v->second;
    c.padSound = padTone == "Warm" ? 1 : 0;
    c.scale = scaleIndex (scale);
    if (auto r = robots.find (robot); r != robots.end())
        c.robot = r->second;
    c.robotSays = says == "Letters" ? 1 : says == "Babble" ? 2 : 0;
    // "Sing" and "Sing early" both give 2; "On the beat" or any other text gives 0.
    c.robotTiming = talk == "Arp" ? 3 : (talk == "Sing" || talk == "Sing early") ? 2 : talk == "Natural" ? 1 : 0;
    return c;
}

} // namespace Swashels

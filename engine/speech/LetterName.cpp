// Names of the letters A..Z (British "zed") and the digits 0..9 as phone strings.

#include "engine/speech/LetterName.h"

namespace Swashels::speech
{
namespace
{
// Indexed by letter position, so A is 0 and Z is 25.
const char* const names[26] = {
    "EY1",    "B IY1",  "S IY1",  "D IY1",   "IY1",    "EH1 F",     "JH IY1",
    "EY1 CH", "AY1",    "JH EY1", "K EY1",   "EH1 L",  "EH1 M",     "EH1 N",
    "OW1",    "P IY1",  "K Y UW1", "AA1 R",  "EH1 S",  "T IY1",     "Y UW1",
    "V IY1",  "D AH1 B AX0 L Y UW0", "EH1 K S", "W AY1", "Z EH1 D",
};

const char* const digits[10] = {
    "Z IH1 R OW0", "W AH1 N", "T UW1",  "TH R IY1",      "F AO1 R",
    "F AY1 V",     "S IH1 K S", "S EH1 V AX0 N", "EY1 T", "N AY1 N",
};
} // namespace

// Both cases share one table entry by subtracting their own base, e.g. 'c' - 'a' = 2 gives "S
// IY1". Any other code point, accented letters included, gives an empty view. Non-empty results
// view string literals, so they stay valid for the whole program.
std::string_view letterName (char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return names[c - U'a'];
    if (c >= U'A' && c <= U'Z')
        return names[c - U'A'];
    if (c >= U'0' && c <= U'9')
        return digits[c - U'0'];
    return {};
}
} // namespace Swashels::speech

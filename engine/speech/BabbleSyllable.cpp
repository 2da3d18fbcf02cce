// Babble syllables: Knuth's multiplicative hash of the code picks an opening
// consonant, a stressed vowel and, for one code in four, a closing stop.

#include "engine/speech/BabbleSyllable.h"

#include <cstdint>

namespace Swashels::speech
{
namespace
{
// The first six are the stops a closed syllable may end with.
const char* const consonants[20] = { "B", "D", "G", "K", "P", "T", "M", "N", "L", "R",
                                     "S", "SH", "Z", "F", "V", "W", "Y", "HH", "CH", "JH" };
const char* const vowels[12] = { "IY", "EH", "AA", "OW", "UW", "AE", "AH", "EY", "AY", "ER", "IH", "AO" };

constexpr std::uint32_t goldenRatio = 2654435761u; // 0x9E3779B1
} // namespace

std::string babbleSyllable (int code)
{
    const std::uint32_t h = static_cast<std::uint32_t> (code) * goldenRatio;

    std::string phones = consonants[(h >> 8) % 20];
    phones += ' ';
    phones += vowels[(h >> 16) % 12];
    phones += '1';
    if (((h >> 24) & 3u) == 0)
    {
        phones += ' ';
        phones += consonants[(h >> 4) % 6];
    }
    return phones;
}
} // namespace Swashels::speech

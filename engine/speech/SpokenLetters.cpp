// The Latin spelling of letters: ASCII letters, Latin-1 and Latin Extended-A
// letters folded to their base letters, Greek and Russian transliterated.

#include "engine/speech/SpokenLetters.h"

namespace Swashels::speech
{
namespace
{
// U+00C0..U+017F, indexed by code - 0xC0: the base letter without diacritics;
// ligatures and letters without a base spelled out, x and / signs empty.
const char* const folded[192] = {
    "a",   "a",   "a",   "a",   "a",   "a",   "ae",  "c", // 00C0 À Á Â Ã Ä Å Æ Ç
    "e",   "e",   "e",   "e",   "i",   "i",   "i",   "i", // 00C8 È É Ê Ë Ì Í Î Ï
    "d",   "n",   "o",   "o",   "o",   "o",   "o",   "", // 00D0 Ð Ñ Ò Ó Ô Õ Ö ×
    "o",   "u",   "u",   "u",   "u",   "y",   "th",  "ss", // 00D8 Ø Ù Ú Û Ü Ý Þ ß
    "a",   "a",   "a",   "a",   "a",   "a",   "ae",  "c", // 00E0 à á â ã ä å æ ç
    "e",   "e",   "e",   "e",   "i",   "i",   "i",   "i", // 00E8 è é ê ë ì í î ï
    "d",   "n",   "o",   "o",   "o",   "o",   "o",   "", // 00F0 ð ñ ò ó ô õ ö ÷
    "o",   "u",   "u",   "u",   "u",   "y",   "th",  "y", // 00F8 ø ù ú û ü ý þ ÿ
    "a",   "a",   "a",   "a",   "a",   "a",   "c",   "c", // 0100 Ā ā Ă ă Ą ą Ć ć
    "c",   "c",   "c",   "c",   "c",   "c",   "d",   "d", // 0108 Ĉ ĉ Ċ ċ Č č Ď ď
    "d",   "d",   "e",   "e",   "e",   "e",   "e",   "e", // 0110 Đ đ Ē ē Ĕ ĕ Ė ė
    "e",   "e",   "e",   "e",   "g",   "g",   "g",   "g", // 0118 Ę ę Ě ě Ĝ ĝ Ğ ğ
    "g",   "g",   "g",   "g",   "h",   "h",   "h",   "h", // 0120 Ġ ġ Ģ ģ Ĥ ĥ Ħ ħ
    "i",   "i",   "i",   "i",   "i",   "i",   "i",   "i", // 0128 Ĩ ĩ Ī ī Ĭ ĭ Į į
    "i",   "i",   "ij",  "ij",  "j",   "j",   "k",   "k", // 0130 İ ı Ĳ ĳ Ĵ ĵ Ķ ķ
    "k",   "l",   "l",   "l",   "l",   "l",   "l",   "l", // 0138 ĸ Ĺ ĺ Ļ ļ Ľ ľ Ŀ
    "l",   "l",   "l",   "n",   "n",   "n",   "n",   "n", // 0140 ŀ Ł ł Ń ń Ņ ņ Ň
    "n",   "n",   "n",   "n",   "o",   "o",   "o",   "o", // 0148 ň ŉ Ŋ ŋ Ō ō Ŏ ŏ
    "o",   "o",   "oe",  "oe",  "r",   "r",   "r",   "r", // 0150 Ő ő Œ œ Ŕ ŕ Ŗ ŗ
    "r",   "r",   "s",   "s",   "s",   "s",   "s",   "s", // 0158 Ř ř Ś ś Ŝ ŝ Ş ş
    "s",   "s",   "t",   "t",   "t",   "t",   "t",   "t", // 0160 Š š Ţ ţ Ť ť Ŧ ŧ
    "u",   "u",   "u",   "u",   "u",   "u",   "u",   "u", // 0168 Ũ ũ Ū ū Ŭ ŭ Ů ů
    "u",   "u",   "u",   "u",   "w",   "w",   "y",   "y", // 0170 Ű ű Ų ų Ŵ ŵ Ŷ ŷ
    "y",   "z",   "z",   "z",   "z",   "z",   "z",   "s", // 0178 Ÿ Ź ź Ż ż Ž ž ſ
};

// Alpha to omega, capitals and small letters alike; final sigma included.
const char* const greek[25] = {
    "a", "v", "g", "d", "e", "z", "i", "th", "i", "k", "l", "m", "n",
    "x", "o", "p", "r", "s", "s", "t", "i", "f", "ch", "ps", "o",
};

// Russian a to ya, capitals and small letters alike; the hard and soft signs are silent.
const char* const russian[32] = {
    "a", "b", "v", "g", "d", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya",
};
} // namespace

std::string spokenLetters (char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return std::string (1, (char) (c - U'A' + 'a'));
    if (c >= U'a' && c <= U'z')
        return std::string (1, (char) c);

    if (c >= 0xC0 && c <= 0x17F)
        return folded[c - 0xC0];

    if (c >= 0x391 && c <= 0x3C9)
    {
        const unsigned index = c < 0x3B1 ? (unsigned) (c - 0x391) : (unsigned) (c - 0x3B1);
        return index > 24 ? std::string() : std::string (greek[index]);
    }

    if (c == 0x401 || c == 0x451)
        return "yo";

    if (c >= 0x410 && c <= 0x44F)
        return russian[(c & 0x1F) ^ 0x10];

    return {};
}
} // namespace Swashels::speech

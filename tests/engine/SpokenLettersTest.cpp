// The Latin spelling of Latin, Greek and Cyrillic letters.

#include <gtest/gtest.h>

#include "engine/speech/SpokenLetters.h"

#include <string>

using Swashels::speech::spokenLetters;

TEST (SpokenLetters, spellsLettersInLowerCaseLatin)
{
    struct Case { char32_t c; const char* expected; };
    const Case cases[] = {
        // ASCII
        { U'A', "a" }, { U'Z', "z" }, { U'a', "a" }, { U'q', "q" },
        // Latin-1 and Latin Extended-A, folded
        { 0xC0, "a" }, { 0xC5, "a" }, { 0xC6, "ae" }, { 0xC7, "c" }, { 0xD0, "d" }, { 0xD1, "n" },
        { 0xD8, "o" }, { 0xDD, "y" }, { 0xDE, "th" }, { 0xDF, "ss" }, { 0xE6, "ae" }, { 0xE9, "e" },
        { 0xF0, "d" }, { 0xF8, "o" }, { 0xFE, "th" }, { 0xFF, "y" },
        { 0x100, "a" }, { 0x10D, "c" }, { 0x110, "d" }, { 0x111, "d" }, { 0x11F, "g" }, { 0x126, "h" },
        { 0x127, "h" }, { 0x130, "i" }, { 0x131, "i" }, { 0x132, "ij" }, { 0x133, "ij" }, { 0x135, "j" },
        { 0x138, "k" }, { 0x13F, "l" }, { 0x140, "l" }, { 0x141, "l" }, { 0x142, "l" }, { 0x148, "n" },
        { 0x149, "n" }, { 0x14A, "n" }, { 0x14B, "n" }, { 0x151, "o" }, { 0x152, "oe" }, { 0x153, "oe" },
        { 0x159, "r" }, { 0x161, "s" }, { 0x166, "t" }, { 0x167, "t" }, { 0x16F, "u" }, { 0x175, "w" },
        { 0x178, "y" }, { 0x17E, "z" }, { 0x17F, "s" },
        // Greek, capitals like small letters
        { 0x391, "a" }, { 0x392, "v" }, { 0x398, "th" }, { 0x39E, "x" }, { 0x3A1, "r" }, { 0x3A2, "s" },
        { 0x3A3, "s" }, { 0x3A5, "i" }, { 0x3A7, "ch" }, { 0x3A8, "ps" }, { 0x3A9, "o" },
        { 0x3B1, "a" }, { 0x3B3, "g" }, { 0x3B7, "i" }, { 0x3B8, "th" }, { 0x3BB, "l" }, { 0x3C0, "p" },
        { 0x3C2, "s" }, { 0x3C3, "s" }, { 0x3C6, "f" }, { 0x3C7, "ch" }, { 0x3C8, "ps" }, { 0x3C9, "o" },
        // Russian, capitals like small letters
        { 0x401, "yo" }, { 0x451, "yo" }, { 0x410, "a" }, { 0x430, "a" }, { 0x416, "zh" }, { 0x436, "zh" },
        { 0x419, "y" }, { 0x420, "r" }, { 0x440, "r" }, { 0x425, "kh" }, { 0x446, "ts" }, { 0x427, "ch" },
        { 0x448, "sh" }, { 0x429, "shch" }, { 0x449, "shch" }, { 0x42B, "y" }, { 0x44D, "e" },
        { 0x42E, "yu" }, { 0x44F, "ya" },
    };
    // On failure the code point is printed in hex, so the failing character can be found.
    for (const auto& c : cases)
        EXPECT_EQ (spokenLetters (c.c), c.expected) << std::hex << "U+" << (unsigned) c.c;
}

TEST (SpokenLetters, givesNothingForWhatIsNotALetter)
{
    // These cover digits, ASCII symbols, control codes, letters outside the covered blocks, and
    // values beyond U+10FFFF; each must give an empty string.
    const char32_t cases[] = {
        U'0', U'9', U' ', U'.', U'\'', U'@', U'[', U'`', U'{', 0x00, 0x7F, 0xA9, 0xBF,
        0xD7, 0xF7,                 // multiplication and division signs
        0x180, 0x2C6,               // past Latin Extended-A
        0x390, 0x3AA, 0x3AF, 0x3B0, // Greek with tonos or dialytika
        0x3CA, 0x3D0,               // past omega
        0x400, 0x402, 0x40F, 0x450, 0x452,
        0x42A, 0x44A, 0x42C, 0x44C, // hard and soft signs are silent
        0x20AC, 0x1F600, 0x110000, 0xFFFFFFFF,
    };
    for (const char32_t c : cases)
        EXPECT_EQ (spokenLetters (c), "") << std::hex << "U+" << (unsigned) c;
}

TEST (SpokenLetters, spellsCyrillicWordsLetterByLetter)
{
    std::string moscow;
    // Each letter is spelled on its own and the pieces are joined, with no rule that looks across
    // letters.
    for (const char32_t c : std::u32string (U"\u041C\u043E\u0441\u043A\u0432\u0430"))
        moscow += spokenLetters (c);
    EXPECT_EQ (moscow, "moskva");
}

TEST (SpokenLetters, everySpellingIsShortLowerCaseLatin)
{
    // The audio thread relies on short results (no allocation).
    for (char32_t c = 0; c < 0x11000; ++c)
    {
        // Checks every code point below 0x11000: each result has at most four characters, all from
        // a to z.
        const auto s = spokenLetters (c);
        ASSERT_LE (s.size(), 4u) << std::hex << (unsigned) c;
        for (const char ch : s)
            ASSERT_TRUE (ch >= 'a' && ch <= 'z') << std::hex << (unsigned) c;
    }
}

TEST (SpokenLetters, foldsEveryLetterOfLatinOneAndExtendedA)
{
    for (char32_t c = 0xC0; c <= 0x17F; ++c)
    {
        // Skips the two signs that the previous test expects to be silent; every other code point
        // from 0xC0 to 0x17F must have a spelling.
        if (c == 0xD7 || c == 0xF7)
            continue;
        EXPECT_FALSE (spokenLetters (c).empty()) << std::hex << (unsigned) c;
    }
}

// The engine's one rule for space characters and sound kinds: the field's
// normalisation, text fitting and the editor's legend all classify through it.

#include "engine/CharacterClass.h"
#include "engine/Field.h"
#include "engine/FitText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
TEST (CharacterClass, SpacesAreTheControlRangeAndTheUnicodeSpaces)
{
    struct Case { char32_t c; bool space; };
    const Case cases[] = {
        { 0x08, false }, { 0x09, true }, { 0x0A, true }, { 0x0D, true }, { 0x0E, false },
        { 0x20, true }, { 0x21, false }, { 0x85, false }, { 0xA0, true }, { 0x1680, true },
        { 0x1FFF, false }, { 0x2000, true }, { 0x200A, true }, { 0x200B, false },
        { 0x2028, true }, { 0x2029, true }, { 0x202F, true }, { 0x205F, true },
        { 0x3000, true }, { 0xFEFF, true }, { U'a', false }, { U'.', false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Swashels::isSpace (c.c), c.space) << std::hex << (unsigned) c.c;
}

// Every character the rule calls a space becomes a plain space in a text
// model, and no other character does. Each character stands between an "a"
// and a "b", as if typed alone between them; a thousand such triples share
// one model, since normalisation looks no further than the character before.
TEST (CharacterClass, FieldNormalisesExactlyTheSpaces)
{
    const Swashels::Field field;
    constexpr char32_t end = 0x10000;
    constexpr char32_t perText = 1024;

    for (char32_t first = 1; first < end; first += perText)
    {
        std::u32string typed;
        std::vector<char32_t> tried;

        for (char32_t c = first; c < std::min<char32_t> (first + perText, end); ++c)
        {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;

            typed += U'a';
            typed += c;
            typed += U'b';
            tried.push_back (c);
        }

        if (tried.empty())
            continue;

        const auto text = field.makeText (typed);
        ASSERT_EQ (text->chars.size(), typed.size()) << "from " << std::hex << (unsigned) first;

        for (size_t k = 0; k < tried.size(); ++k)
        {
            const bool becameSpace = text->chars[3 * k + 1] == U' ';
            ASSERT_EQ (becameSpace, Swashels::isSpace (tried[k])) << std::hex << (unsigned) tried[k];
            ASSERT_EQ (text->chars[3 * k], U'a');
            ASSERT_EQ (text->chars[3 * k + 2], U'b');
        }
    }
}

TEST (CharacterClass, KindIsTheTopThreeBitsUnlessARobotVoiceTakesTheCode)
{
    struct Case { int code, voice, kind; };
    const Case cases[] = {
        { 0, 0, 0 }, { 31, 0, 0 }, { 32, 0, 1 }, { 65, 0, 2 }, { 127, 0, 3 }, { 128, 0, 4 }, { 255, 0, 7 },
        { 0, 3, 10 }, { 31, 3, 10 }, { 32, 3, 1 }, { 63, 3, 1 }, { 64, 3, 10 }, { 127, 3, 10 },
        { 128, 3, 4 }, { 200, 1, 6 }, { 65, 10, 17 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Swashels::kindOf (c.code, c.voice), c.kind) << c.code << " voice " << c.voice;
}
} // namespace

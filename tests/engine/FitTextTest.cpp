// Fitting a text to whole bars.

#include <gtest/gtest.h>

#include "engine/FitText.h"

#include <cmath>
#include <string>

using Swashels::FitMode;
using Swashels::fitText;

namespace
{
std::string narrow (const std::u32string& s)
{
    std::string out;
    for (const char32_t c : s)
        out += c < 0x80 ? (char) c : '?';
    return out;
}
} // namespace

TEST (FitText, fitsTextsToWholeBars)
{
    struct Case
    {
        std::u32string text;
        int barSteps;
        double unitSteps;
        FitMode mode;
        std::u32string expected;
    };
    const auto bar = Swashels::toTheBar;
    const auto beat = Swashels::onTheBeat;

    const Case cases[] = {
        // 4/4 at 1/16: bar 16, unit 4
        { U"HELLO WORLD", 16, 4.0, bar, U"HELLO WORLD     " },
        { U"HELLO WORLD", 16, 4.0, beat, U"HELLO   WORLD   " },
        // exactly one bar gets a second bar, with nothing spread
        { U"ABCDEFGHIJKLMNOP", 16, 4.0, bar, U"ABCDEFGHIJKLMNOP                " },
        { U"ABCD EFGH IJKLMN", 16, 1.0, bar, U"ABCD EFGH IJKLMN                " },
        // the comma gap takes twice the plain gap's share, a beat stays at the end
        { U"AB, CD EF", 4, 1.0, bar, U"AB,     CD   EF " },
        // three equal gaps share four units: the spare one goes to the first
        { U"A B C D", 3, 1.0, bar, U"A   B  C  D " },
        // a full stop weighs three
        { U"A. B C", 3, 1.0, bar, U"A.     B  C " },
        // on the beat the spreading unit is a whole beat, so words stay on beats
        { U"A B C D", 3, 2.0, beat, U"A   B C D   " },
        // 1/8 at 1/16: the pool is negative, so the rest all goes at the end
        { U"A B", 2, 4.0, beat, U"A   B   " },
        // a step further after punctuation before rounding to the beat
        { U"Hi, there", 16, 2.0, beat, U"Hi,   there     " },
        { U"Hi there", 16, 2.0, beat, U"Hi  there       " },
        // one step per bar: no gap, nothing spread
        { U"AB", 1, 1.0, bar, U"AB  " },
        { U"A B", 1, 1.0, bar, U"A B " },
        // 5 to 8 bars become 8, more become a multiple of 8
        { std::u32string (17, U'X'), 4, 1.0, bar, std::u32string (17, U'X') + std::u32string (15, U' ') },
        { std::u32string (40, U'X'), 4, 1.0, bar, std::u32string (40, U'X') + std::u32string (24, U' ') },
        // texts without words stay as they are
        { U"", 16, 4.0, bar, U"" },
        { U"   ", 16, 4.0, beat, U"   " },
        { U"\t\n\u3000", 16, 4.0, bar, U"\t\n\u3000" },
        // to the bar: tabs and line breaks become plain spaces, leading spaces stay,
        // trailing ones go
        { U"  A\tB\n", 8, 2.0, bar, U"  A B   " },
        { U"A\u00A0B  ", 8, 2.0, bar, U"A\u00A0B     " },
        // on the beat: the text's own spacing gives way to the computed one
        { U"  A\tB\n", 8, 2.0, beat, U"A B     " },
        // a beat below one step counts as one step
        { U"A B", 1, 0.2, beat, U"A B " },
    };

    for (const auto& c : cases)
        EXPECT_EQ (narrow (fitText (c.text, c.barSteps, c.unitSteps, c.mode)), narrow (c.expected))
            << "text \"" << narrow (c.text) << "\" bar " << c.barSteps << " unit " << c.unitSteps << " mode " << c.mode;
}

TEST (FitText, unknownModeFitsToTheBar)
{
    const std::u32string text = U"AB, CD EF";
    EXPECT_EQ (fitText (text, 4, 1.0, static_cast<FitMode> (7)), fitText (text, 4, 1.0, Swashels::toTheBar));
}

TEST (FitText, lengthIsAlwaysWholeBarsLongerThanTheText)
{
    const std::u32string texts[] = { U"the river remembers every stone it has passed over",
                                     U"One. Two, three! Four? five; six: seven",
                                     U"x" };
    for (const auto& text : texts)
        for (int bar : { 1, 3, 4, 9, 12, 16, 32 })
            for (double unit : { 1.0, 2.0, 3.0, 4.0, 6.0 })
                for (auto mode : { Swashels::toTheBar, Swashels::onTheBeat })
                {
                    const auto fitted = fitText (text, bar, unit, mode);
                    EXPECT_EQ (fitted.size() % (size_t) bar, 0u);
                    EXPECT_GT (fitted.size(), mode == Swashels::toTheBar ? text.size() : 0u);
                    EXPECT_EQ (fitted.back(), U' ');
                }
}

TEST (FitText, wordsStartOnBeatsWhenFittingOnTheBeat)
{
    const std::u32string text = U"the river remembers every stone, it has passed over.";
    for (int unit : { 2, 3, 4 })
    {
        const auto fitted = fitText (text, 4 * unit, unit, Swashels::onTheBeat);
        for (size_t i = 0; i < fitted.size(); ++i)
        {
            const bool wordStarts = fitted[i] != U' ' && (i == 0 || fitted[i - 1] == U' ');
            if (wordStarts)
            {
                EXPECT_EQ (i % (size_t) unit, 0u) << "unit " << unit << " at " << i;
            }
        }
    }
}

TEST (FitText, fittingTheSameSourceTwiceGivesTheSameText)
{
    const std::u32string text = U"One. Two, three four";
    EXPECT_EQ (fitText (text, 4, 1.0, Swashels::toTheBar), fitText (text, 4, 1.0, Swashels::toTheBar));
}

TEST (FitText, absurdBeatsDoNotBreakIt)
{
    EXPECT_EQ (fitText (U"A B", 4, std::nan (""), Swashels::onTheBeat), U"A B ");
    EXPECT_EQ (fitText (U"A B", 0, -3.0, Swashels::onTheBeat), U"A B ");
}

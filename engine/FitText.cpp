// Fits a text to whole bars: rests pad one pass of the text to 1, 2, 4 or 8
// bars (or a multiple of 8), and beyond one bar of rest they are spread over
// the gaps between words, more after a full stop than after a comma.

#include "engine/FitText.h"

#include "engine/CharacterClass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Swashels
{
namespace
{
std::vector<std::u32string> splitWords (const std::u32string& text)
{
    std::vector<std::u32string> words;
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && isSpace (text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && ! isSpace (text[i]))
            ++i;
        if (i > start)
            words.push_back (text.substr (start, i - start));
    }
    return words;
}

// Rests weigh more after a sentence than after a clause.
int weightAfter (char32_t c)
{
    if (c == U'.' || c == U'!' || c == U'?')
        return 3;
    if (c == U',' || c == U';' || c == U':')
        return 2;
    return 1;
}

int64_t barsFor (int64_t k)
{
    if (k <= 1) return 1;
    if (k == 2) return 2;
    if (k <= 4) return 4;
    if (k <= 8) return 8;
    return (k + 7) / 8 * 8;
}
} // namespace

std::u32string fitText (const std::u32string& text, int barSteps, double unitSteps, FitMode mode)
{
    const auto words = splitWords (text);
    if (words.empty())
        return text;

    const int64_t bar = std::max (1, barSteps);

    // A beat of more than a million steps is no beat; keeping it bounded keeps
    // the padding bounded too.
    int64_t unit = 1;
    if (std::isfinite (unitSteps) && unitSteps >= 1.0)
        unit = std::max<int64_t> (1, std::lround (std::min (unitSteps, 1048576.0)));

    const bool onBeat = mode == onTheBeat;
    std::u32string s;

    if (onBeat)
    {
        // Each word starts at a multiple of the unit, a step further after punctuation.
        s = words.front();
        for (size_t w = 1; w < words.size(); ++w)
        {
            int64_t m = (int64_t) s.size() + 1;
            const char32_t last = s.back();
            if (last == U'.' || last == U',' || last == U'!' || last == U'?')
                ++m;
            m = (m + unit - 1) / unit * unit;
            s.resize ((size_t) m, U' ');
            s += words[w];
        }
    }
    else
    {
        s = text;
        while (! s.empty() && isSpace (s.back()))
            s.pop_back();
        for (auto& c : s)
            if (c >= 0x09 && c <= 0x0D)
                c = U' ';
    }

    const auto length = (int64_t) s.size();
    const int64_t target = barsFor ((length + bar) / bar) * bar;

    if (target - length > bar && length >= 2)
    {
        struct Gap
        {
            int64_t position = 0;
            int weight = 1;
            uint64_t count = 0;
            double remainder = 0.0;
        };

        const int64_t g = onBeat ? unit : 1;
        const int64_t pool = target - length - unit; // a beat of rest stays at the end

        std::vector<Gap> gaps;
        int64_t weights = 0;
        char32_t lastWordChar = 0;
        bool seenWord = ! isSpace (s[0]);
        if (seenWord)
            lastWordChar = s[0];

        for (int64_t i = 1; i < length; ++i)
        {
            const char32_t c = s[(size_t) i];
            if (isSpace (c))
                continue;
            if (seenWord && isSpace (s[(size_t) i - 1]))
            {
                const int weight = weightAfter (lastWordChar);
                gaps.push_back ({ i, weight, 0, 0.0 });
                weights += weight;
            }
            seenWord = true;
            lastWordChar = c;
        }

        if (weights > 0 && pool >= g)
        {
            const int64_t units = pool / g;
            uint64_t given = 0;

            for (auto& gap : gaps)
            {
                const double x = (double) gap.weight * (double) units / (double) weights;
                gap.count = (uint64_t) x;
                gap.remainder = x - (double) gap.count;
                given += gap.count;
            }

            // Leftover units go to the largest remainders; the earliest wins a tie.
            while (given < (uint64_t) units)
            {
                size_t best = 0;
                for (size_t k = 1; k < gaps.size(); ++k)
                    if (gaps[k].remainder > gaps[best].remainder + 1e-9)
                        best = k;
                ++gaps[best].count;
                gaps[best].remainder = -1.0;
                ++given;
            }

            std::u32string spread;
            spread.reserve ((size_t) (length + (int64_t) given * g));
            int64_t from = 0;
            for (const auto& gap : gaps)
            {
                spread.append (s, (size_t) from, (size_t) (gap.position - from));
                spread.append ((size_t) ((int64_t) gap.count * g), U' ');
                from = gap.position;
            }
            spread.append (s, (size_t) from, std::u32string::npos);
            s = std::move (spread);
        }
    }

    s.resize ((size_t) std::max (target, (int64_t) s.size()), U' ');
    return s;
}
} // namespace Swashels

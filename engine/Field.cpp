// The field's geometry, its ripple orders, lenient UTF-8 decoding and the
// building of a text model (characters, glyphs, cells and text orders).

#include "engine/Field.h"

#include "engine/CharacterClass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace Swashels
{
namespace
{
// Characters Mutate may write into a cell besides the text's own.
constexpr char32_t mutateGlyphs[] = U".:+*#%01";

// The control characters tab, line feed, vertical tab, form feed and carriage return.
bool isLineSpace (char32_t c) { return c >= 0x09 && c <= 0x0D; }

} // namespace

Field::Field()
{
    setGrid (175, 16, 25.0 / 3.0, 225.0 / 13.0);
}

void Field::setGrid (int newCols, int newRows, double newCellW, double newCellH)
{
    cols = std::max (1, newCols);
    rows = std::max (1, newRows);
    cells = cols * rows;
    cellW = newCellW;
    cellH = newCellH;
    height = rows * cellH;

    cacheDistances();

    orders.clear();
    orders.reserve ((size_t) cols);
    for (int c = 0; c < cols; ++c)
        orders.push_back (makeRippleOrder (c));

    text = makeText (text != nullptr ? text->chars : std::u32string (U"."));
}

// A column's source and a cell's centre differ by a horizontal term that is a
// difference of two rounded products, so equal column offsets do not always
// give bit-equal terms; the cache keys each distinct term by its exact value.
void Field::cacheDistances()
{
    std::vector<double> dys ((size_t) rows);
    for (int row = 0; row < rows; ++row)
        dys[(size_t) row] = (row + 0.5) * cellH - height;

    std::unordered_map<double, int> indexOfDx;
    distanceIndex.assign ((size_t) cols * (size_t) cols, 0);
    distances.clear();

    for (int c = 0; c < cols; ++c)
    {
        const double sx = (c + 0.5) * cellW;

        for (int col = 0; col < cols; ++col)
        {
            const double dx = (col + 0.5) * cellW - sx;
            auto [it, isNew] = indexOfDx.emplace (dx, (int) indexOfDx.size());

            if (isNew)
                for (int row = 0; row < rows; ++row)
                    distances.push_back (std::hypot (dx, dys[(size_t) row]));

            distanceIndex[(size_t) c * (size_t) cols + (size_t) col] = it->second;
        }
    }
}

double Field::distanceOf (int column, int cell) const
{
    const int col = cell % cols;
    const int row = cell / cols;
    const int index = distanceIndex[(size_t) column * (size_t) cols + (size_t) col];
    return distances[(size_t) index * (size_t) rows + (size_t) row];
}

Order Field::makeRippleOrder (int column) const
{
    Order order;
    if (column < 0 || column >= cols)
        return order;

    const double sx = (column + 0.5) * cellW;

    // Keys of the float distance's bits above the cell index: distances are
    // never negative, so their bits sort as the floats do, and sorting the keys
    // equals a stable sort by distance.
    std::vector<uint64_t> keys ((size_t) cells);
    for (int i = 0; i < cells; ++i)
    {
        const double dx = (i % cols + 0.5) * cellW - sx;
        double d = distanceOf (column, i);
        if (dx < 0.0)
            d += 0.01; // a cell right of the source comes before its mirror on the left
        const float distance = (float) d;
        uint32_t bits;
        std::memcpy (&bits, &distance, sizeof bits);
        keys[(size_t) i] = (uint64_t) bits << 32 | (uint32_t) i;
    }
    std::sort (keys.begin(), keys.end());

    const int n = cells;
    order.cells.resize ((size_t) n);
    order.dist.resize ((size_t) n);
    order.spacing.resize ((size_t) n);

    for (int k = 0; k < n; ++k)
    {
        const auto bits = (uint32_t) (keys[(size_t) k] >> 32);
        std::memcpy (&order.dist[(size_t) k], &bits, sizeof bits);
        order.cells[(size_t) k] = (int) (uint32_t) keys[(size_t) k];
    }

    std::vector<float> gap ((size_t) n, 0.0f);
    for (int k = 1; k < n; ++k)
        gap[(size_t) k] = order.dist[(size_t) k] - order.dist[(size_t) k - 1];

    for (int i = 0; i < n; ++i)
    {
        const int lo = std::max (1, i - 8);
        const int hi = std::min (i + 8, n - 1);
        float spacing = 1.0f;

        if (hi >= lo)
        {
            double sum = 0.0;
            for (int k = lo; k <= hi; ++k)
                sum += gap[(size_t) k];
            const double mean = sum / (hi - lo + 1);
            if (mean > 1e-6)
                spacing = (float) (gap[(size_t) i] / mean);
        }

        order.spacing[(size_t) i] = spacing;
    }

    return order;
}

std::u32string Field::decode (const std::string& utf8)
{
    std::u32string out;
    out.reserve (utf8.size());

    const size_t size = utf8.size();
    size_t i = 0;

    while (i < size)
    {
        const auto b = (unsigned char) utf8[i];
        char32_t value = b;
        size_t length = 1;

        if (b >= 0xC0 && b <= 0xDF)      { value = b & 0x1F; length = 2; }
        else if (b >= 0xE0 && b <= 0xEF) { value = b & 0x0F; length = 3; }
        else if (b >= 0xF0 && b <= 0xF7) { value = b & 0x07; length = 4; }

        if (length > 1 && i + length > size)
        {
            // A truncated sequence gives up only its lead byte.
            out.push_back (value);
            ++i;
            continue;
        }

        for (size_t k = 1; k < length; ++k)
            value = (value << 6) | ((unsigned char) utf8[i + k] & 0x3F);

        out.push_back (value);
        i += length;
    }

    return out;
}

std::unique_ptr<Field::Text> Field::makeText (const std::u32string& input) const
{
    auto model = std::make_unique<Text>();
    auto& chars = model->chars;

    // 1. Normalise spaces; a run of tabs and line breaks becomes one space.
    chars.reserve (input.size());
    bool afterLineSpace = false;
    for (const char32_t c : input)
    {
        const bool lineSpace = isLineSpace (c);
        if (lineSpace)
        {
            if (! afterLineSpace)
                chars.push_back (U' ');
        }
        else
        {
            chars.push_back (isSpace (c) ? U' ' : c);
        }
        afterLineSpace = lineSpace;
    }

    // 2. Never empty, never only spaces.
    if (chars.find_first_not_of (U' ') == std::u32string::npos)
        chars.assign (1, U'.');

    const int len = (int) std::min (chars.size(), (size_t) 0x7fffffff);

    // 3. Glyphs.
    {
        std::unordered_set<char32_t> seen;
        for (const char32_t c : chars)
            if (c != U' ' && seen.insert (c).second)
                model->glyphs.push_back (c);
        model->glyphs += mutateGlyphs;
    }

    // 4. Cells.
    model->cellChar.resize ((size_t) cells);
    model->cellCode.resize ((size_t) cells);
    for (int m = 0, k = 0; m < cells; ++m)
    {
        model->cellChar[(size_t) m] = chars[(size_t) k];
        model->cellCode[(size_t) m] = (int) (chars[(size_t) k] & 0xFF);
        if (++k == len)
            k = 0;
    }

    // 5. Text orders: each character at its copy nearest the column's source.
    // Only characters below index min (len, cells) can have a cell.
    const int listed = std::min (len, cells);
    std::vector<float> best ((size_t) listed);
    std::vector<int> bestCell ((size_t) listed);
    model->orders.resize ((size_t) cols);

    for (int c = 0; c < cols; ++c)
    {
        std::fill (best.begin(), best.end(), 1e9f);
        std::fill (bestCell.begin(), bestCell.end(), -1);

        const int* dxIndex = distanceIndex.data() + (size_t) c * (size_t) cols;
        int k = 0;

        for (int row = 0, m = 0; row < rows; ++row)
        {
            for (int col = 0; col < cols; ++col, ++m)
            {
                const double d = distances[(size_t) dxIndex[col] * (size_t) rows + (size_t) row];

                // The kept distance is compared as the float it was stored as.
                if (d < (double) best[(size_t) k])
                {
                    best[(size_t) k] = (float) d;
                    bestCell[(size_t) k] = m;
                }

                if (++k == len)
                    k = 0;
            }
        }

        auto& order = model->orders[(size_t) c];
        order.cells.reserve ((size_t) listed);
        order.dist.reserve ((size_t) listed);
        for (int i = 0; i < listed; ++i)
        {
            if (bestCell[(size_t) i] < 0)
                continue;
            order.cells.push_back (bestCell[(size_t) i]);
            order.dist.push_back (best[(size_t) i]);
        }
        order.spacing.assign (order.cells.size(), 1.0f);
    }

    // 6. Word members before the word stage fills them.
    model->wordOf.assign ((size_t) len, -1);
    model->wordStart.assign ((size_t) len, 0);

    // 7. Words, pronunciations and syllables.
    addWords (*model);

    return model;
}
} // namespace Swashels

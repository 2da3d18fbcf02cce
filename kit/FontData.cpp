/*
 * Checks that a buffer holds a whole sfnt font before JUCE loads it, and answers whether the
 * font's character map gives a character a glyph. Every read goes through Bytes, which returns 0
 * instead of reading past the buffer. isFontData walks the table directory and checks for the
 * required tables. typefaceFrom and hasCharacter both call it first; hasCharacter then finds the
 * cmap table and scans its Unicode subtables, format 12 before format 4.
 */
#include "kit/FontData.h"

#include <cstdint>
#include <optional>

namespace qel::fonts
{
namespace
{
    // A bounds-checked big-endian view of a font file.
    struct Bytes
    {
        const uint8_t* data;
        size_t size;

        // offset <= size is tested first, so the sum offset + length is never formed and cannot
        // overflow; e.g. size 10, offset 8, length 4 fails because 4 > 10 - 8.
        bool has (uint64_t offset, uint64_t length) const { return offset <= size && length <= size - offset; }

        // Big-endian, so bytes 0x01 0x02 read as 0x0102. A read outside the buffer gives 0, which
        // callers treat as an empty or absent field.
        uint32_t u16 (uint64_t at) const { return has (at, 2) ? (uint32_t (data[at]) << 8) | data[at + 1] : 0; }

        uint32_t u32 (uint64_t at) const { return has (at, 4) ? (u16 (at) << 16) | u16 (at + 2) : 0; }
    };

    // Packs a four-character literal into the big-endian number the font stores, so tag ("cmap")
    // compares directly with a u32 read from a table record.
    constexpr uint32_t tag (const char (&t)[5])
    {
        return (uint32_t (uint8_t (t[0])) << 24) | (uint32_t (uint8_t (t[1])) << 16)
             | (uint32_t (uint8_t (t[2])) << 8) | uint32_t (uint8_t (t[3]));
    }

    struct Table
    {
        uint64_t offset = 0, length = 0;
    };

    // The directory holds u16 (4) records of 16 bytes from byte 12: tag, checksum, offset and
    // length. Returns the first record whose tag matches.
    std::optional<Table> findTable (const Bytes& font, uint32_t wanted)
    {
        const auto count = font.u16 (4);

        for (uint32_t i = 0; i < count; ++i)
        {
            const uint64_t record = 12 + 16 * uint64_t (i);

            if (font.u32 (record) == wanted)
                return Table { font.u32 (record + 8), font.u32 (record + 12) };
        }

        return std::nullopt;
    }

    bool format4Has (const Bytes& font, uint64_t at, uint32_t c)
    {
        if (c > 0xffff)
            return false;

        // The header stores twice the segment count; the four parallel u16 arrays follow, with a
        // two-byte pad between the end codes and the start codes.
        const auto segments = font.u16 (at + 6) / 2;
        const uint64_t ends = at + 14, starts = ends + 2 * uint64_t (segments) + 2;
        const uint64_t deltas = starts + 2 * uint64_t (segments), rangeOffsets = deltas + 2 * uint64_t (segments);

        // The whole segment block must lie in the buffer before any array is indexed.
        if (! font.has (at, rangeOffsets + 2 * uint64_t (segments) - at))
            return false;

        // Segments are sorted by end code, so the first whose end reaches c is the only one that
        // can hold it; a start above c means no mapping.
        for (uint32_t i = 0; i < segments; ++i)
        {
            if (font.u16 (ends + 2 * i) < c)
                continue;

            const auto start = font.u16 (starts + 2 * i);

            if (start > c)
                return false;

            const auto delta = font.u16 (deltas + 2 * i);
            const uint64_t rangeOffsetAt = rangeOffsets + 2 * i;
            const auto rangeOffset = font.u16 (rangeOffsetAt);

            // A zero range offset maps through the delta alone, modulo 65536. Glyph 0 is .notdef,
            // so 0 means missing; e.g. c 0x41 with delta 0xffc3 gives glyph 4.
            if (rangeOffset == 0)
                return ((c + delta) & 0xffff) != 0;

            // A nonzero range offset counts bytes from its own position into the glyph index
            // array, two bytes per character past start.
            const uint64_t glyphAt = rangeOffsetAt + rangeOffset + 2 * uint64_t (c - start);
            return font.has (glyphAt, 2) && font.u16 (glyphAt) != 0;
        }

        return false;
    }

    bool format12Has (const Bytes& font, uint64_t at, uint32_t c)
    {
        // Groups begin 16 bytes into the subtable and are 12 bytes each: first character, last
        // character and the glyph of the first.
        const auto groups = font.u32 (at + 12);

        if (! font.has (at + 16, 12 * uint64_t (groups)))
            return false;

        for (uint32_t i = 0; i < groups; ++i)
        {
            const uint64_t group = at + 16 + 12 * uint64_t (i);
            const auto first = font.u32 (group), last = font.u32 (group + 4);

            // A group's glyphs run on consecutively, so c maps to the first glyph plus c - first.
            if (c >= first && c <= last)
                return font.u32 (group + 8) + (c - first) != 0;
        }

        return false;
    }
} // namespace

bool isFontData (const void* data, size_t size)
{
    if (data == nullptr)
        return false;

    const Bytes font { static_cast<const uint8_t*> (data), size };

    if (! font.has (0, 12))
        return false;

    const auto version = font.u32 (0);

    if (version != 0x00010000 && version != tag ("OTTO") && version != tag ("true"))
        return false;

    const auto count = font.u16 (4);

    // A font with no tables, or whose directory runs past the buffer, is rejected before any
    // record is read.
    if (count == 0 || ! font.has (12, 16 * uint64_t (count)))
        return false;

    for (uint32_t i = 0; i < count; ++i)
    {
        const uint64_t record = 12 + 16 * uint64_t (i);

        // Every table must fit, so later lookups can rely on a found table lying inside the data.
        if (! font.has (font.u32 (record + 8), font.u32 (record + 12)))
            return false;
    }

    for (auto required : { tag ("cmap"), tag ("head"), tag ("hhea"), tag ("hmtx"), tag ("maxp") })
        if (! findTable (font, required))
            return false;

    // Outlines may be TrueType (glyf) or CFF / CFF2.
    return findTable (font, tag ("glyf")) || findTable (font, tag ("CFF ")) || findTable (font, tag ("CFF2"));
}

juce::Typeface::Ptr typefaceFrom (const void* data, size_t size)
{
    if (! isFontData (data, size))
        return {};

    return juce::Typeface::createSystemTypefaceFor (data, size);
}

bool hasCharacter (const void* data, size_t size, juce::juce_wchar character)
{
    if (! isFontData (data, size))
        return false;

    const Bytes font { static_cast<const uint8_t*> (data), size };
    const auto cmap = findTable (font, tag ("cmap"));
    const auto c = uint32_t (character);
    // isFontData has already required a cmap table. The cmap header holds the number of encoding
    // records at offset 2.
    const auto subtables = font.u16 (cmap->offset + 2);

    // Full-range (format 12) maps first, then the Basic Multilingual Plane's.
    for (auto wantedFormat : { 12u, 4u })
    {
        for (uint32_t i = 0; i < subtables; ++i)
        {
            const uint64_t record = cmap->offset + 4 + 8 * uint64_t (i);
            const auto platform = font.u16 (record), encoding = font.u16 (record + 2);
            // Platform 0, and Windows platform 3 with encoding 1 or 10, count as Unicode maps.
            const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));

            if (! unicode || ! font.has (record, 8))
                continue;

            const uint64_t at = cmap->offset + font.u32 (record + 4);

            if (font.u16 (at) != wantedFormat)
                continue;

            // The first Unicode subtable of the wanted format decides the answer; later ones of
            // that format are not read.
            return wantedFormat == 12 ? format12Has (font, at, c) : format4Has (font, at, c);
        }
    }

    return false;
}
} // namespace qel::fonts

#pragma once

// How a cell's 8-bit code is bent before it sounds: Flip (xor), Shift (rotate
// left within 8 bits) and the mod wheel's per-cell Scramble. The robot's babble
// and word scrambling use the same functions, so letters and speech agree.

#include <cstdint>

namespace Swashels
{
inline int flipAndShift (int code, int xorMask, int rotate) noexcept
{
    const unsigned c = (unsigned) ((code ^ xorMask) & 0xFF);
    const unsigned r = (unsigned) (rotate & 7);
    return (int) (((c << r) | (c >> ((8 - r) & 7))) & 0xFF);
}

// MurmurHash3's 32-bit finaliser of the cell number: the same cell always
// scrambles the same way without any stored state.
inline uint32_t scrambleHash (int cell) noexcept
{
    uint32_t h = (uint32_t) cell * 0x9E3779B9u + 0x7F4A7C15u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

// The value xor-ed into a cell's code at this wheel amount; 0 when the cell is
// not scrambled. A larger amount scrambles more cells.
inline int scrambleMask (int cell, double amount) noexcept
{
    if (! (amount > 0.0))
        return 0;
    const uint32_t h = scrambleHash (cell);
    const double u = (h & 0xFFFFu) / 65536.0;
    return amount > u ? (int) ((h >> 16) % 255u) + 1 : 0;
}
} // namespace Swashels

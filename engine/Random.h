#pragma once

// The engine's random source: a 32-bit xorshift (shifts 13, 17, 5). Mutate and
// the letter instruments' noise share one state, Scatter has its own; both are
// reseeded at every prepare so a replay draws the same numbers.

#include <cstdint>

namespace Swashels
{
// Advances the state and returns it as a fraction in 0..1.
inline double randomDraw (uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 4294967296.0;
}
} // namespace Swashels

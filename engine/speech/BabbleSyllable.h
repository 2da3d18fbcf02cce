#pragma once

// The made-up syllable the robot babbles for an 8-bit character code.

#include <string>

namespace Swashels::speech
{
// A consonant-vowel or consonant-vowel-consonant phone string, the same for
// the same code every time ("B IY1 B" for 0, "R OW1" for 1).
std::string babbleSyllable (int code);
} // namespace Swashels::speech

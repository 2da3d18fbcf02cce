#pragma once

// The lower-case Latin spelling of a Latin, Greek or Cyrillic letter.

#include <string>

namespace Swashels::speech
{
// Empty for anything that is not a letter (digits included). The result is
// at most four bytes, so it stays in the string's own buffer and never
// allocates, which lets the audio thread call it.
std::string spokenLetters (char32_t c);
} // namespace Swashels::speech

#pragma once

// The phone strings of the names of the Latin letters and the digits.

#include <string_view>

namespace Swashels::speech
{
// "B IY1" for b or B, "S EH1 V AX0 N" for 7; empty for any other character.
std::string_view letterName (char32_t c);
} // namespace Swashels::speech

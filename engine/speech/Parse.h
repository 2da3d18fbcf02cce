#pragma once

// Turns a phone string ("HH EH0 L OW1", with "," "." and "|" as breaks) into
// the tokens the robot voice says.

#include "engine/speech/Token.h"

#include <string_view>
#include <vector>

namespace Swashels::speech
{
std::vector<Token> parse (std::string_view phones);
} // namespace Swashels::speech

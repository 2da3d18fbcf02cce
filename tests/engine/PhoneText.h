#pragma once

// Renders tokens back as a phone string ("HH EH0 L OW1", "," and "." for
// pauses) so that pronunciation tests compare readable text.

#include "engine/speech/Phones.h"
#include "engine/speech/Token.h"

#include <string>
#include <vector>

namespace testsupport
{
inline std::string phoneText (const std::vector<Swashels::speech::Token>& tokens)
{
    std::string text;
    for (const auto& token : tokens)
    {
        if (! text.empty())
            text += ' ';
        if (token.phone == nullptr)
            text += token.pause > 200.0f ? "," : ".";
        else if (token.phone->kind <= 1)
            text += token.phone->name + std::to_string (token.stress);
        else
            text += token.phone->name;
    }
    return text;
}
} // namespace testsupport

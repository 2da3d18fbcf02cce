// Phone-string parser: names with an optional stress digit become phone
// tokens, a comma or full stop a pause, and every break marks a boundary.

#include "engine/speech/Parse.h"

#include "engine/speech/Phones.h"

#include <string>

namespace Swashels::speech
{
namespace
{
constexpr float commaPauseMs = 260.0f;
constexpr float fullStopPauseMs = 120.0f;

const Phone* findPhone (const std::string& name)
{
    for (const auto& phone : phones)
        if (name == phone.name)
            return &phone;
    return nullptr;
}

void flush (std::string& name, std::vector<Token>& tokens)
{
    if (name.empty())
        return;

    int stress = 1;
    if (name.back() >= '0' && name.back() <= '9')
    {
        stress = name.back() - '0';
        name.pop_back();
    }

    // Unknown names are dropped: the dictionary is trusted, not checked.
    if (const auto* phone = findPhone (name))
        tokens.push_back ({ phone, stress, false, 0.0f });
    name.clear();
}

void markBoundary (std::vector<Token>& tokens)
{
    if (! tokens.empty())
        tokens.back().boundary = true;
}
} // namespace

std::vector<Token> parse (std::string_view text)
{
    std::vector<Token> tokens;
    std::string name;

    for (const char c : text)
    {
        if (c == ' ')
        {
            flush (name, tokens);
        }
        else if (c == ',' || c == '.' || c == '|')
        {
            flush (name, tokens);
            markBoundary (tokens);
            if (c == ',')
                tokens.push_back ({ nullptr, 1, false, commaPauseMs });
            else if (c == '.')
                tokens.push_back ({ nullptr, 1, false, fullStopPauseMs });
        }
        else
        {
            name += (c >= 'a' && c <= 'z') ? static_cast<char> (c - 'a' + 'A') : c;
        }
    }

    flush (name, tokens);
    markBoundary (tokens);
    return tokens;
}
} // namespace Swashels::speech

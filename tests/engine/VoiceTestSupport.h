#pragma once

// Token lists for the robot voice's tests, written as phone strings:
// "P IY1" gives two tokens, "|" marks the token before it as a boundary and
// "#260" is a pause of 260 ms. Also a voice fixture that queues utterances.

#include "engine/speech/Phones.h"
#include "engine/speech/Token.h"
#include "engine/speech/Voice.h"

#include <sstream>
#include <string>
#include <vector>

namespace testsupport
{
inline const Swashels::speech::Phone* phoneNamed (const std::string& name)
{
    for (const auto& phone : Swashels::speech::phones)
        if (name == phone.name)
            return &phone;
    return nullptr;
}

inline std::vector<Swashels::speech::Token> says (const std::string& text)
{
    std::vector<Swashels::speech::Token> tokens;
    std::istringstream words (text);
    std::string word;
    while (words >> word)
    {
        if (word == "|")
        {
            if (! tokens.empty())
                tokens.back().boundary = true;
            continue;
        }
        Swashels::speech::Token token;
        if (word[0] == '#')
        {
            token.pause = std::stof (word.substr (1));
            tokens.push_back (token);
            continue;
        }
        if (word.back() >= '0' && word.back() <= '9')
        {
            token.stress = word.back() - '0';
            word.pop_back();
        }
        token.phone = phoneNamed (word);
        if (token.phone != nullptr)
            tokens.push_back (token);
    }
    return tokens;
}

struct Queued
{
    double pitchHz = 110.0;
    Swashels::speech::Settings settings {};
    double targetLength = 0.0;
    int startOffset = 0;
    bool sing = false;
    bool accent = false;
    int64_t onsetBudget = -1;
};

// Appends an utterance to the voice's queue as the robot scheduling does.
inline void queue (Swashels::speech::Voice& voice, const std::vector<Swashels::speech::Token>& tokens,
                   const Queued& how = {})
{
    auto& u = voice.pending[(size_t) voice.pendingCount++];
    u.count = 0;
    for (const auto& token : tokens)
        if (u.count < Swashels::speech::Voice::maxTokens)
            u.tokens[(size_t) u.count++] = token;
    u.pitchHz = how.pitchHz;
    u.settings = how.settings;
    u.targetLength = how.targetLength;
    u.startOffset = how.startOffset;
    u.sing = how.sing;
    u.accent = how.accent;
    u.onsetBudget = how.onsetBudget;
}
} // namespace testsupport

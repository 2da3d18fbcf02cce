#pragma once

// What the robot says for one read character in Letters and Babble modes:
// token lists for all 256 character codes, built once per process so that the
// audio thread only reads them.

#include "engine/speech/Token.h"

#include <array>
#include <vector>

namespace Swashels::speech
{
class CharacterSpeech
{
public:
    CharacterSpeech();

    // Letter and digit names by code; empty for every other code.
    std::array<std::vector<Token>, 256> spoken;
    // One babble syllable for every code.
    std::array<std::vector<Token>, 256> babble;
};

// The one table of the process, built on the first call (the engine's first
// prepare) and read-only afterwards.
const CharacterSpeech& characterSpeech();
} // namespace Swashels::speech

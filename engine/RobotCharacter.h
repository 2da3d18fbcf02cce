#pragma once

// The robot's six characters: the sound each fills into an utterance's
// settings, its level and the lowest note it sings.

#include "engine/speech/Settings.h"

namespace Swashels
{
struct RobotCharacter
{
    const char* name;
    speech::Settings sound; // gain left at 1: the level comes from robotSettings
    double levelFactor;
    int lowestSungNote;     // sung notes are raised by octaves to reach it
};

constexpr int robotCharacterCount = 6;

// Character 1..6 (Doris .. Big Norman); values outside are limited to 1..6.
const RobotCharacter& robotCharacter (int robot);

// The settings of one utterance: the character's sound at a gain of
// level factor × velocity gain of `level` × `robotLevel` × 0.1592428.
speech::Settings robotSettings (int robot, double level, double robotLevel);
} // namespace Swashels

#pragma once

// Pads a text with rests so that one pass of it lasts whole bars.

#include <string>

namespace Swashels
{
// How the rests are laid; any value other than onTheBeat behaves as toTheBar.
enum FitMode : int
{
    toTheBar = 0,  // words stay as typed, rests go between words and at the end
    onTheBeat = 1  // each word starts on a beat
};

// barSteps: steps in one bar (at least 1); unitSteps: steps in one beat.
// Returns the text unchanged when it holds no word.
std::u32string fitText (const std::u32string& text, int barSteps, double unitSteps, FitMode mode);
} // namespace Swashels

#pragma once

// The Fit button's action: pads the text box's text with rests so that one
// pass of it lasts whole bars at the current Speed and the host's time
// signature, remembering what it started from so that fitting again never
// piles new rests on old ones.

#include <juce_gui_basics/juce_gui_basics.h>

class SwashelsProcessor;

// One bar and one beat of the reading grid, in reader steps.
struct FitGrid
{
    int barSteps = 1;
    double unitSteps = 1.0;
};

// The grid for a time signature and the raw "step" (Speed) parameter value.
// A denominator below 2 counts as 1; compound time (n/8 with n a multiple of
// 3) beats in dotted quarters when that is a whole number of steps.
FitGrid fitGrid (int timeSigNum, int timeSigDen, float stepRaw);

// Runs the fit on the text box: the source is the text as it was before the
// last fit while the box still holds that fit's result, else the box's text.
// Records "fitFrom" and "fitTo" and, when the result differs, replaces the
// box's whole text as one edit, so it reaches the processor like typing.
void fitAction (SwashelsProcessor& processor, juce::TextEditor& textBox);

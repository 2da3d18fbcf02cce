// The Fit action: gathers the grid from the host's time signature and the
// Speed, fits the text with Swashels::fitText and hands the result to the
// text box as an edit.

#include "editor/FitAction.h"

#include "core/Params.h"
#include "core/PluginProcessor.h"
#include "engine/FitText.h"

#include <cmath>

namespace
{
const juce::Identifier fitFromId { "fitFrom" };
const juce::Identifier fitToId { "fitTo" };

// Takes one code point per step from JUCE's string until its end; the character count passed to
// reserve is the exact final size.
std::u32string toUtf32 (const juce::String& text)
{
    std::u32string result;
    result.reserve ((size_t) text.length());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        result.push_back ((char32_t) p.getAndAdvance());
    return result;
}

// Appends one code point at a time; four bytes each covers the longest UTF-8 encoding, so the
// string need not grow.
juce::String fromUtf32 (const std::u32string& text)
{
    juce::String result;
    result.preallocateBytes (text.size() * 4);
    for (auto c : text)
        result += juce::String::charToString ((juce::juce_wchar) c);
    return result;
}
} // namespace

FitGrid fitGrid (int timeSigNum, int timeSigDen, float stepRaw)
{
    const auto denominator = timeSigDen < 2 ? 1 : timeSigDen;
    // Counts the bar in quarter notes: 6/8 gives 6 × 4 / 8 = 3, and 3/4 gives 3.
    const auto beatsPerBar = (double) timeSigNum * 4.0 / (double) denominator;

    // Halves away from zero, as the Speed list's indices are whole numbers.
    const auto rounded = std::isfinite (stepRaw) ? std::lround (stepRaw) : 0L;
    // Clamped to indices 0 to 8 of Params::stepBeats.
    const auto index = (size_t) juce::jlimit (0L, 8L, rounded);
    const auto stepsPerBeat = 1.0 / Params::stepBeats[index];

    FitGrid grid;
    // With 4/4 and steps of a quarter beat, 4 beats × 4 steps gives 16; a bar is never shorter
    // than 1 step.
    grid.barSteps = (int) juce::jmax (1L, std::lround (beatsPerBar * stepsPerBeat));

    const auto compound = timeSigDen == 8 && timeSigNum % 3 == 0;
    const auto unit = (compound ? 1.5 : 1.0) * stepsPerBeat;
    // In 6/8 with 2 steps per beat, a dotted quarter is 1.5 × 2 = 3 steps, which is whole, so it
    // is the unit; with 1 step per beat it would be 1.5, and the unit falls back to one beat.
    grid.unitSteps = std::abs (unit - std::round (unit)) <= 1e-6 ? unit : stepsPerBeat;
    return grid;
}

void fitAction (SwashelsProcessor& processor, juce::TextEditor& textBox)
{
    const auto text = textBox.getText();
    const auto lastFrom = processor.getStateProperty (fitFromId, juce::String()).toString();
    const auto lastTo = processor.getStateProperty (fitToId, juce::String()).toString();
    // While the box still holds the last fit's result, the text from before that fit is used
    // again, so a second fit starts from the same source; with no recorded source the box's text
    // is used.
    const auto source = (text == lastTo && lastFrom.isNotEmpty()) ? lastFrom : text;

    const auto* step = processor.state.getRawParameterValue ("step");
    // A missing step parameter falls back to Speed index 2.
    const auto grid = fitGrid (processor.timeSigNum.load(), processor.timeSigDen.load(),
                               step != nullptr ? step->load() : 2.0f);

    // Every fit mode other than on-the-beat fits to the bar.
    const auto mode = processor.fitMode() == Swashels::onTheBeat ? Swashels::onTheBeat : Swashels::toTheBar;
    const auto result = fromUtf32 (Swashels::fitText (toUtf32 (source), grid.barSteps, grid.unitSteps, mode));

    processor.setStateProperty (fitFromId, source);
    processor.setStateProperty (fitToId, result);

    // An unchanged result is not inserted, so no edit reaches the text box or the processor.
    if (result != text)
    {
        textBox.selectAll();
        textBox.insertTextAtCaret (result);
    }
}

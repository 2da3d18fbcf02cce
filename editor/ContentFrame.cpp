// The content's frame timer and the frame phases that keep the controls in
// step with the processor: the field's text, the printout's reset, lit keys,
// the mod-wheel bar, the text box, the keep-text switch, dimmed and hidden
// controls, the legend and the text box's face.

#include "editor/ControlRules.h"
#include "editor/SwashelsContent.h"
#include "editor/type/Type.h"
#include "engine/CharacterClass.h"
#include "engine/CharacterCode.h"
#include "engine/Scales.h"

#include <cmath>
#include <unordered_set>

namespace
{
constexpr int fastIntervalMs = 16;
constexpr int slowIntervalMs = 33;
constexpr int numKinds = 18;
constexpr int samplesPerKind = 8;

int wholeValue (const SwashelsProcessor& p, const char* id)
{
    const auto* value = p.state.getRawParameterValue (id);
    const auto v = value != nullptr ? value->load() : 0.0f;
    return std::isfinite (v) ? (int) std::lround (v) : 0;
}

float plainValue (const SwashelsProcessor& p, const char* id)
{
    const auto* value = p.state.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

template <typename Widget>
void setDimmed (Widget& widget, bool dimmed)
{
    if (widget.dimmed != dimmed)
    {
        widget.dimmed = dimmed;
        widget.repaint();
    }
}

// A knob's value text overhangs its bounds, so it repaints through its parent.
void setDimmed (SwashelsUI::Knob& knob, bool dimmed)
{
    if (knob.dimmed != dimmed)
    {
        knob.dimmed = dimmed;
        knob.repaintAll();
    }
}
} // namespace

void SwashelsContent::timerCallback()
{
    if (info->show != infoShown)
    {
        infoShown = info->show;
        repaint();
    }

    // The time since the previous frame, never negative, at most 0.1 s.
    const auto start = frameClock();
    const auto dt = juce::jlimit (0.0, 0.1, (start - lastTickMs) / 1000.0);

    tick (dt);
    lastTickMs = start;

    // The frame's painting happens here, not at some later message: JUCE
    // skips the editor's own paint at zoom 1.0 (an opaque child covers it),
    // so only the peer's flush sees the whole frame's cost.
    const auto ticked = frameClock();
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
    paintMs = frameClock() - ticked;

    takeFrameCost ((ticked - start) + paintMs);
}

void SwashelsContent::takeFrameCost (double costMs)
{
    frameCost += 0.05 * (costMs - frameCost);

    // Hysteresis: down to about 30 frames a second above 5 ms, back to about
    // 60 only below 2.5 ms.
    const auto interval = getTimerInterval();
    if (interval > 24 && frameCost < 2.5)
        startTimer (fastIntervalMs);
    else if (interval <= 24 && frameCost > 5.0)
        startTimer (slowIntervalMs);
}

void SwashelsContent::tick (double dt)
{
    // The text is read and compared only when its version moved: a long
    // pasted text is not copied or compared every frame.
    const auto version = processor.textVersion.load();
    const bool textMoved = version != shownTextVersion;
    if (textMoved)
    {
        shownTextVersion = version;
        shownText = processor.getText();
        playback.textChanged();
        syncFieldText (shownText);
    }

    playback.followScramble();
    playback.takeEvents();
    playback.animate (dt);

    const auto program = processor.getCurrentProgram();
    if ((textMoved && shownText != printoutText) || program != printoutProgram)
    {
        if (printoutProgram != -2)
            printout.clear();
        printoutText = shownText;
        printoutProgram = program;
    }
    printout.advance (dt);
    printout.repaint();

    keys.refreshLit();
    wheelBar.refresh();
    syncTextBox();
    keepTextSwitch.refresh();
    applyControlRules();
    refreshLegend();
    applyFont();
}

void SwashelsContent::syncFieldText (const juce::String& text)
{
    if (text == field.lastText)
        return;

    field.lastText = text;
    field.field.text = field.field.makeText (Swashels::Field::decode (text.toStdString()));
    field.dirty = true;

    // The sung word belonged to the old text.
    for (auto cell : field.sung.cells)
        if (cell >= 0 && (size_t) cell < field.holdUntil.size())
            field.holdUntil[(size_t) cell] = juce::jmin (field.holdUntil[(size_t) cell], field.clock);
    field.sung.word = -1;
    field.sung.cells.clear();
    field.sung.voices.clear();
    field.repaint();
}

void SwashelsContent::syncTextBox()
{
    // shownText is the text as of shownTextVersion: the box takes the version
    // the text was read under, never a newer one that may have come since, so
    // a text set meanwhile reaches the box on the next frame.
    if (shownTextVersion == seenTextVersion)
        return;

    seenTextVersion = shownTextVersion;
    if (textBox.getText() != shownText)
        textBox.setText (shownText, false);
}

void SwashelsContent::applyControlRules()
{
    const auto rules = controlRules (plainValue (processor, "robot"), plainValue (processor, "robotSays"),
                                     plainValue (processor, "robotTiming"), plainValue (processor, "followTempo"));

    if (! readRows.empty())
        setDimmed (*readRows[0], rules.readDimmed);
    setDimmed (restartButton, rules.restartDimmed);
    if (tempoKnob != nullptr)
        setDimmed (*tempoKnob, rules.tempoDimmed);

    if (autoVibratoRow.isVisible() != rules.autoVibratoShown)
        autoVibratoRow.setVisible (rules.autoVibratoShown);
    if (robotLiltRow.isVisible() != rules.robotLiltShown)
        robotLiltRow.setVisible (rules.robotLiltShown);
}

void SwashelsContent::refreshLegend()
{
    const auto flip = wholeValue (processor, "xor");
    const auto shift = wholeValue (processor, "rotate");
    const auto voice = wholeValue (processor, "voice");
    // The text stands in the key by its version, so the key stays short.
    const auto key = juce::String (shownTextVersion) + "|" + juce::String (flip) + "|" + juce::String (shift) + "|"
                   + juce::String (voice);

    if (key == legend.key)
        return;

    legend.key = key;
    legend.rows = Legend::rowsFor (shownText, flip, shift, voice);
    legend.repaint();
}

std::vector<SwashelsContent::Legend::Row> SwashelsContent::Legend::rowsFor (const juce::String& text, int flip, int shift,
                                                                           int voice)
{
    std::array<juce::String, numKinds> samples;
    std::array<int, numKinds> counts {};
    std::unordered_set<juce::juce_wchar> seen;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (Swashels::isSpace ((char32_t) c) || ! seen.insert (c).second)
            continue;

        // The engine's own rules: what a character plays as is what it shows as.
        const auto code = Swashels::flipAndShift ((int) c, flip, shift);
        const auto kind = Swashels::kindOf (code, voice);

        if (kind >= 0 && kind < numKinds && counts[(size_t) kind] < samplesPerKind)
        {
            samples[(size_t) kind] += juce::String::charToString (c);
            ++counts[(size_t) kind];
        }
    }

    std::vector<int> kinds;
    if (voice == 0)
        kinds = { 0, 1, 2, 3, 4, 5, 6, 7 };
    else
        kinds = { voice + 7, 1, 6, 4, 5, 7 };

    std::vector<Row> rows;
    for (auto kind : kinds)
    {
        const auto inRange = kind >= 0 && kind < numKinds;
        rows.push_back ({ kind, juce::String (Swashels::kindName (kind)).toUpperCase(),
                          inRange ? samples[(size_t) kind] : juce::String() });
    }
    return rows;
}

void SwashelsContent::applyFont()
{
    const auto generation = SwashelsUI::type::detail::generation();
    if (generation == seenFontGeneration)
        return;

    seenFontGeneration = generation;
    const auto font = SwashelsUI::typedFont (14.0f);
    textBox.setFont (font);
    // Also relayouts, scrolls to the caret and repaints.
    textBox.applyFontToAllText (font, true);
    textBox.repaint();
    repaint();
}

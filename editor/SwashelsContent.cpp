// The content's construction: its members, then the wiring of every control
// (help texts, rows and knobs, flags, the text box, callbacks) in the order
// that fixes the stacking of children, then its size and the frame timer.

#include "editor/SwashelsContent.h"

#include "core/Params.h"
#include "editor/FitAction.h"
#include "editor/PresetSource.h"
#include "editor/type/Colours.h"
#include "editor/type/Type.h"
#include "kit/Help.h"

namespace
{
namespace ui = SwashelsUI;

// One parameter control of a section: its parameter, caption and help text.
struct ControlSpec
{
    // The parameter ID, looked up in the processor's parameter tree when the row or knob is built.
    const char* id;
    const char* caption;
    const char* help;
    // Only knobs use this: addKnob sets it on the knob only when it differs from the knob's own
    // value.
    bool emphasised = false;
};

// 1 Reading.
const ControlSpec readRowSpecs[] = {
    { "order", "Read", "Nearest first: as the ripple spreads. As typed: in order, so words become riffs." },
    { "step", "Speed", "How fast the characters are read, from a bar down to 1/64." },
    { "length", "Loop", "How many characters a held note reads before it repeats." },
    { "timing", "Timing", "Lock to beat: on the song's grid. Play at once: the first sounds straight away. Free: its own time." },
};
// Each array is built in order in wire, and each widget is added as a child in that order, so
// reordering an array changes the stacking and the group's indices.
const ControlSpec readKnobSpecs[] = {
    { "spread", "Scatter", "Breaks up the even rhythm." },
    { "tempo", "Tempo", "The reading speed when FOLLOW SONG is off." },
    { "followTempo", "Follow song", "On: read at the song's tempo. Off: at TEMPO." },
    { "stopOnRelease", "Key up stops", "On: letting go stops the reading. Off: a tap reads the whole loop." },
};

// 2 Sound.
const ControlSpec soundRowSpecs[] = {
    { "voice", "Voice", "The instrument the letters play. Numbers and symbols stay digital." },
    { "scale", "Scale", "The notes the characters can land on." },
    { "range", "Octaves", "Lets some characters jump up an octave." },
    { "padSound", "Pad sound", "The pad's tone: made from your text, or warm." },
};
// Decay alone is emphasised here; in the effects, Tone, Reverb and Output are.
const ControlSpec soundKnobSpecs[] = {
    { "decay", "Decay", "How long each sound rings.", true },
    { "drive", "Drive", "Distortion, from warm to fuzzy." },
    { "bits", "Bits", "Crushes the sound. 16 is clean." },
    { "velocity", "Velocity", "How much playing harder makes it louder. Off: every note the same." },
    { "pad", "Pad", "A soft held tone under each note." },
};

// 3 Your text.
const ControlSpec robotRowSpecs[] = {
    { "robot", "Robot", "Pick a robot to read your text out on the notes you play." },
    { "robotSays", "Says", "Words, Letters (spelt out) or Babble (robot chatter)." },
    { "robotTiming", "Talks", "On the beat, Natural, Sing (a syllable a note), Arp (hold a chord) or Sing early (adds latency)." },
};
const ControlSpec textKnobSpecs[] = {
    { "xor", "Flip", "Flips the bits in every character, moving them to other sounds." },
    { "rotate", "Shift", "Rolls the bits in every character - another way to move the sounds." },
    { "drift", "Mutate", "Characters slowly swap for others. Turn it off to put them back." },
    { "robotLevel", "Robot level", "How loud the robot is." },
};
// These two rows and the strip's switches are members built by the constructor, not by the spec
// loops.
const ControlSpec autoVibratoSpec { "autoVibrato", "Auto vibrato", "Sung notes held longer than a beat grow a gentle vibrato." };
const ControlSpec robotLiltSpec { "robotLilt", "Intonation", "How much the robot's voice rises and falls as it talks." };

// 4 Effects, in creation order; the layout arranges them in two lines.
const ControlSpec spaceKnobSpecs[] = {
    { "tone", "Tone", "Softens the top end.", true },
    { "space", "Reverb", "How much reverb.", true },
    { "size", "Size", "From a small room to a huge hall." },
    { "shimmer", "Shimmer", "Makes the reverb's tail rise and glitter." },
};
const ControlSpec outKnobSpecs[] = {
    { "echo", "Echo", "A ping-pong echo." },
    { "width", "Width", "How wide the characters spread across the speakers." },
    { "output", "Output", "The level out.", true },
};
const ControlSpec eqKnobSpecs[] = {
    { "eqLow", "Low", "More or less low end." },
    { "eqMud", "Mud", "Clears the muddy middle that builds up in chords." },
    { "eqAir", "Bright", "More or less sparkle." },
};

// The strip under the printout.
const ControlSpec holdSpec { "hold", "Hold", "On: a key keeps playing after you let go. Play it again to stop it." };
const ControlSpec readOnSpec { "readOn", "Read On", "On: each new note carries on your text where the last one stopped." };
const ControlSpec chordSpec { "chord", "Chord", "One key plays a whole chord. With LOCK on, it fits your key." };
const ControlSpec modWheelSpec { "modWheel", "Mod wheel", "What the mod wheel does: scramble, mutate, scatter, darken or vibrato." };

// Controls without a parameter: help title and text.
struct HelpSpec
{
    // For widgets with no parameter; setHelp passes both strings to the kit's help.
    const char* title;
    const char* text;
};

const HelpSpec presetsHelp { "Presets", "Ready-made sounds, each with its own text. A * means you've changed it." };
const HelpSpec keyHelp { "Key", "Your song's key. LOCK keeps every note in it. Click to choose." };
const HelpSpec fieldHelp { "The Field", "Your text. Each note swashels out and plays the characters it reaches. Click to play." };
const HelpSpec printoutHelp { "The Printout", "What each note is reading, as you hear it - newest at the green line." };
const HelpSpec textBoxHelp { "The Text You Play", "Type anything: every character is a sound, and a space is a rest." };
const HelpSpec keysHelp { "Keys", "Click or drag to play. Lower on a key plays louder." };
const HelpSpec fitHelp { "Fit", "Adds rests so your text loops in whole bars. The arrow picks how." };
const HelpSpec fontHelp { "Font", "The font the characters are drawn in. Click to choose." };
const HelpSpec keepTextHelp { "Keep text", "On: presets change the sound only and keep your text." };
const HelpSpec restartHelp { "Restart", "Starts the robot's song again from the first word." };
const HelpSpec wheelHelp { "Mod Wheel", "Drag to try the mod wheel without a controller." };
const HelpSpec legendHelp { "What Your Text Turns Into", "Which characters make which sound, right now." };
// Factory presets set the robot and pad levels and user presets set all five,
// so only the letters, numbers and symbols levels survive a factory preset.
const HelpSpec mixHelp { "Mix", "The level of the letters, numbers, symbols, robot and pad. Factory presets keep the letters, numbers and symbols levels." };

// Builds the palette member, which is declared before header and footer, so it is ready when both
// take it.
qel::family::Palette editorPalette()
{
    qel::family::Palette p;
    p.background = ui::colours::void_;
    p.panel = ui::colours::panel;
    p.line = ui::colours::line;
    p.text = ui::colours::lit;
    p.textDim = ui::colours::dim;
    // The accent is also passed to every knob in addKnob and to the wheel bar in wire.
    p.accent = juce::Colour (0xff72e0a4);
    p.fill = ui::colours::panel;
    p.fillHover = ui::colours::line;
    p.radius = -1.0f;
    return p;
}

// Unpacks a HelpSpec into the kit's setHelp.
void setHelp (juce::Component& c, const HelpSpec& help)
{
    qel::setHelp (c, help.title, help.text);
}
} // namespace

// Members initialise in declaration order: presetSide before header, whose preset source calls
// into it; palette before header and footer; field before playback, which takes it.
SwashelsContent::SwashelsContent (SwashelsProcessor& p)
    : processor (p),
      presetSide (p, *this),
      palette (editorPalette()),
      header (palette, "CLATTERMERE", "Type it. Play it.", presetSource (p, presetSide)),
      field (p),
      playback (p, field),
      keys (p.keyboardState),
      keyBox (p.state),
      mixButton ("Mix", mixHelp.text),
      holdSwitch (p.state, holdSpec.id, holdSpec.caption, holdSpec.help),
      readOnSwitch (p.state, readOnSpec.id, readOnSpec.caption, readOnSpec.help),
      keepTextSwitch (keepTextHelp.title, keepTextHelp.text),
      restartButton (restartHelp.title, restartHelp.text),
      autoVibratoRow (p.state, autoVibratoSpec.id, autoVibratoSpec.caption, autoVibratoSpec.help),
      robotLiltRow (p.state, robotLiltSpec.id, robotLiltSpec.caption, robotLiltSpec.help),
      chordRow (p.state, chordSpec.id, chordSpec.caption, chordSpec.help),
      modWheelRow (p.state, modWheelSpec.id, modWheelSpec.caption, modWheelSpec.help),
      footer (*this, palette)
{
    // Wiring uses every member, so it runs in the body after all are built.
    wire();

    setSize (designWidth, designHeight);
    // Seeds the clock so the first frame measures its time from construction.
    lastTickMs = frameClock();
    // Starts at 16 ms; takeFrameCost may switch the interval to 33 ms and back.
    startTimer (16);
}

SwashelsContent::~SwashelsContent()
{
    // Stopped first so no frame runs while the members are being destroyed.
    stopTimer();
    // Undoes the deep mouse listener that wire registered on this content.
    removeMouseListener (this);
}

void SwashelsContent::addRow (RowGroup& group, const char* parameterID, const char* caption, const char* help)
{
    // The row is built on the processor's parameter tree, then owned by the group.
    auto row = std::make_unique<ui::ParamRow> (processor.state, parameterID, caption, help);
    addAndMakeVisible (*row);
    group.push_back (std::move (row));
}

SwashelsUI::Knob& SwashelsContent::addKnob (KnobGroup& group, const char* parameterID, const char* caption,
                                            const char* help, bool emphasised)
{
    auto knob = std::make_unique<ui::Knob> (processor.state, parameterID, caption, help, palette.accent);
    // The knob is touched only when the spec differs from its own value, saving a repaint for most
    // knobs.
    if (knob->emphasised != emphasised)
    {
        knob->emphasised = emphasised;
        knob->repaintAll();
    }
    addAndMakeVisible (*knob);
    group.push_back (std::move (knob));
    // Returned so a caller can keep a pointer, as wire does for the tempo knob; the knob is owned
    // by a unique_ptr, so it stays at the same address as the vector grows.
    return *group.back();
}

void SwashelsContent::wire()
{
    // Children stack in the order they are added below: the header first and lowest, the footer
    // last and on top.
    setHelp (header.pill, presetsHelp);
    header.onInfo = [this] { showAbout(); };
    addAndMakeVisible (header);

    setHelp (keyBox, keyHelp);
    keyBox.onOpen = [this] { showKeyPicker(); };
    addAndMakeVisible (keyBox);

    setHelp (field, fieldHelp);
    // Each read event the field reports is appended to the printout.
    field.onRead = [this] (const Swashels::ReadEvent& event) { printout.add (event); };
    addAndMakeVisible (field);

    setHelp (printout, printoutHelp);
    addAndMakeVisible (printout);

    wireTextBox();
    // true makes mouseDown see presses on every nested child, which the focus rule for the text
    // box needs.
    addMouseListener (this, true);
    setHelp (textBox, textBoxHelp);
    addAndMakeVisible (textBox);

    setHelp (keys, keysHelp);
    keys.isLit = [this] (int note)
    {
        // The range check keeps the soundingCount index in bounds: a note of -1 or of numKeys
        // shows unlit instead of reading outside the array.
        return note >= 0 && note < SwashelsProcessor::numKeys && processor.soundingCount[(size_t) note].load() > 0;
    };
    addAndMakeVisible (keys);

    mixButton.onPress = [this] { showMixer(); };
    addAndMakeVisible (mixButton);
    setHelp (fontButton, fontHelp);
    // A font change runs a zero-length frame, so it shows at once without advancing any animation.
    fontButton.onChange = [this] { tick (0.0); };
    addAndMakeVisible (fontButton);
    setHelp (fitButton, fitHelp);
    fitButton.onFit = [this] { fitAction (processor, textBox); };
    // The fit mode is read from the processor and written through setStateProperty under
    // "fitMode".
    fitButton.getMode = [this] { return processor.fitMode(); };
    fitButton.setMode = [this] (int mode) { processor.setStateProperty ("fitMode", mode); };
    addAndMakeVisible (fitButton);

    // The font generation at construction; a later different value means the font has changed.
    seenFontGeneration = ui::type::detail::generation();
    addAndMakeVisible (holdSwitch);
    addAndMakeVisible (readOnSwitch);
    addAndMakeVisible (autoVibratoRow);
    addAndMakeVisible (robotLiltRow);

    keepTextSwitch.getState = [this] { return processor.keepsText(); };
    keepTextSwitch.setState = [this] (bool on) { processor.setKeepsText (on); };
    addAndMakeVisible (keepTextSwitch);
    // Only raises a flag on the processor, which acts on it itself.
    restartButton.onPress = [this] { processor.restartRequested = true; };
    addAndMakeVisible (restartButton);

    // The chord and mod-wheel rows are drawn boxed; the flag is set and repainted before they are
    // shown.
    for (auto* row : { &chordRow, &modWheelRow })
    {
        row->boxed = true;
        row->repaint();
        addAndMakeVisible (*row);
    }

    wheelBar.colour = palette.accent;
    wheelBar.getValue = [this] { return processor.modWheelValue.load(); };
    // Clamped so a drag past either end stays in 0 to 1: 1.3 stores 1.
    wheelBar.setValue = [this] (float v) { processor.modWheelValue = juce::jlimit (0.0f, 1.0f, v); };
    setHelp (wheelBar, wheelHelp);
    addAndMakeVisible (wheelBar);

    for (auto& s : readRowSpecs)
    {
        addRow (readRows, s.id, s.caption, s.help);
        // Only the Speed row takes its choice order from Params::stepOrder; the repaint shows it.
        if (juce::String (s.id) == "step")
        {
            readRows.back()->order = Params::stepOrder();
            readRows.back()->repaint();
        }
    }
    for (auto& s : readKnobSpecs)
    {
        auto& knob = addKnob (readKnobs, s.id, s.caption, s.help, s.emphasised);
        // The tempo knob is kept by pointer from the reading knobs for later use.
        if (juce::String (s.id) == "tempo")
            tempoKnob = &knob;
    }
    for (auto& s : soundRowSpecs)
        addRow (soundRows, s.id, s.caption, s.help);
    for (auto& s : soundKnobSpecs)
        addKnob (soundKnobs, s.id, s.caption, s.help, s.emphasised);
    for (auto& s : robotRowSpecs)
        addRow (robotRows, s.id, s.caption, s.help);
    for (auto& s : textKnobSpecs)
        addKnob (textKnobs, s.id, s.caption, s.help, s.emphasised);

    // Runs once the read, sound and robot rows exist; the effects knobs built after it are not
    // rows and are not touched.
    alignValueColumns();

    for (auto& s : spaceKnobSpecs)
        addKnob (spaceKnobs, s.id, s.caption, s.help, s.emphasised);
    for (auto& s : outKnobSpecs)
        addKnob (outKnobs, s.id, s.caption, s.help, s.emphasised);
    for (auto& s : eqKnobSpecs)
        addKnob (eqKnobs, s.id, s.caption, s.help, s.emphasised);
    // Indices 0 and 2 are Low and Bright in eqKnobSpecs, so reordering that array changes which
    // knobs get fromZero; Mud keeps the default.
    for (auto* knob : { eqKnobs[0].get(), eqKnobs[2].get() })
    {
        knob->fromZero = true;
        knob->repaintAll();
    }

    setHelp (legend, legendHelp);
    addAndMakeVisible (legend);

    // onSizeMenu is set by the editor and may still be empty when the button is pressed, hence the
    // check.
    footer.onSize = [this] (juce::Component& sizeButton)
    {
        if (onSizeMenu)
            onSizeMenu (sizeButton);
    };
    addAndMakeVisible (footer);
}

void SwashelsContent::wireTextBox()
{
    // Wraps long lines, and Return inserts no newline.
    textBox.setMultiLine (true, true);
    textBox.setReturnKeyStartsNewLine (false);
    textBox.setFont (ui::typedFont (14.0f));
    textBox.setIndents (10, 8);
    textBox.setBorder (juce::BorderSize<int> (1, 1, 1, 96)); // room for the fit and font buttons on the right

    textBox.setColour (juce::TextEditor::backgroundColourId, ui::colours::panel);
    textBox.setColour (juce::TextEditor::textColourId, ui::colours::lit);
    textBox.setColour (juce::TextEditor::highlightColourId, ui::colours::dim.withAlpha ((juce::uint8) 0x99));
    textBox.setColour (juce::TextEditor::outlineColourId, ui::colours::line);
    textBox.setColour (juce::TextEditor::focusedOutlineColourId, ui::colours::dim);
    textBox.setColour (juce::CaretComponent::caretColourId, ui::colours::lit);

    // The version is read before the text: a text set in between (a state
    // restored on another thread) is then newer than the version noted, and
    // the first frame still shows it.
    const auto version = processor.textVersion.load();
    // false sends no change message, so onTextChange does not send this text straight back to the
    // processor.
    textBox.setText (processor.getText(), false);
    seenTextVersion = version;

    // JUCE posts the change, so this runs on the message after the edit. The
    // box then shows the processor's text as of the version read here, unless
    // a text set from elsewhere (a state restored on another thread) came in
    // meanwhile: then the next frame compares the box with the text again.
    textBox.onTextChange = [this]
    {
        // The box's text is read once and used both to send and to check what the processor
        // stored.
        const auto sent = textBox.getText();
        processor.setText (sent);
        const auto version = processor.textVersion.load();
        seenTextVersion = processor.getText() == sent ? version : -1;
    };
}

void SwashelsContent::alignValueColumns()
{
    const auto font = ui::valueFont (11.5f);

    for (auto* group : { &readRows, &soundRows, &robotRows })
    {
        // In each group, the widest value among unboxed kind-1 rows plus 8 px becomes every row's
        // value width: a widest value of 52 gives 60 for all. A group with no such rows gets 0.
        int width = 0;
        for (auto& row : *group)
            if (row->kind == 1 && ! row->boxed)
                width = juce::jmax (width, row->widestValue (font) + 8);

        for (auto& row : *group)
        {
            // Set on every row of the group, boxed and other kinds too, so the value column lines
            // up.
            row->valueWidth = width;
            row->repaint();
        }
    }
}

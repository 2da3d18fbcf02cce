// The on-screen keyboard: which key a point hits, the notes it sends through
// the keyboard state, the lit keys and how they are painted.

#include "WidgetHarness.h"

#include "tests/core/ProcessorHarness.h"

#include "editor/type/Colours.h"
#include "editor/widgets/KeyStrip.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace widgettest;
using SwashelsUI::KeyStrip;
namespace colours = SwashelsUI::colours;

namespace
{
// One keyAt check: the strip size, the point, the expected key index from 0 to 87, and a reason
// printed on failure.
struct KeyAtCase
{
    float width, height, x, y;
    int key;
    const char* why;
};

// On a 2600 px strip a white key is 50 px and a black key 31 px (15.5 each
// side of the white keys' edge). A0 = 0, A#0 = 1, B0 = 2, D#2 = 18, E2 = 19,
// F2 = 20, G2 = 22, C8 = 87.
const KeyAtCase keyAtCases[] = {
    { 2600, 100, 34.5f, 10, 1, "a black key's left edge belongs to it" },
    { 2600, 100, 34.0f, 10, 0, "just left of a black key" },
    { 2600, 100, 65.5f, 10, 2, "a black key's right edge belongs to the white key" },
    { 2600, 100, 65.0f, 10, 1, "just inside a black key's right edge" },
    { 2600, 100, 40.0f, 61.5f, 1, "above 0.62 of the height is the black key" },
    { 2600, 100, 40.0f, 62.0f, 0, "at 0.62 of the height is the white key below" },
    { 2600, 100, 50.0f, 80, 2, "a white key's left edge belongs to it" },
    { 2600, 100, 49.5f, 80, 0, "just left of a white key's edge" },
    { 2600, 100, -40, 50, 0, "left of the strip" },
    { 2600, 100, 4000, 50, 87, "right of the strip" },
    { 2600, 100, 2600, 100, 87, "the far corner" },
    { 2600, 100, 10, -30, 0, "above the strip" },
    // 1000 px: key edges are thirds of a pixel apart from whole numbers except
    // where they fall exactly on a half pixel.
    { 1000, 100, 217.5f, 10, 19, "D#2's right edge at exactly 217.5" },
    { 1000, 100, 217.0f, 10, 18, "inside D#2" },
    { 1000, 100, 250.0f, 80, 22, "G2's left edge at exactly 250" },
    { 1000, 100, 249.5f, 80, 20, "F2 just left of it" },
};

// A parameterised fixture with no state; each instance runs one keyAtCases row.
class KeyAt : public ::testing::TestWithParam<KeyAtCase>
{
};

// The notes the strip sends, as the keyboard state's listeners hear them.
struct NoteLog : juce::MidiKeyboardState::Listener
{
    // One listener call, recorded with its channel, note and velocity.
    struct Note
    {
        bool on;
        int channel, note;
        float velocity;
    };

    // Calls are appended in order, so tests can check that each note-off follows its note-on.
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        notes.push_back ({ true, channel, note, velocity });
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        notes.push_back ({ false, channel, note, velocity });
    }

    std::vector<Note> notes;
};

// The log listens before the strip exists and stops only after the strip is destroyed. Without
// that order, the note-off the strip sends on destruction would go unheard.
struct StripFixture : ::testing::Test
{
    StripFixture()
    {
        state.addListener (&log);
        strip = std::make_unique<KeyStrip> (state);
        // 520 px over 52 white keys gives 10 px per white key, so C4 (key 39) spans x 230 to 240.
        strip->setSize (520, 60); // white keys 10 px wide
    }
    ~StripFixture() override
    {
        strip.reset();
        state.removeListener (&log);
    }

    juce::MidiKeyboardState state;
    NoteLog log;
    std::unique_ptr<KeyStrip> strip;
};
} // namespace

TEST_P (KeyAt, FindsTheKeyUnderAPoint)
{
    const auto& c = GetParam();
    // keyAt is static and needs only a size and a point, so no strip is built.
    EXPECT_EQ (KeyStrip::keyAt ({ c.width, c.height }, { c.x, c.y }), c.key) << c.why;
}

// Gives one named test for each row of keyAtCases.
INSTANTIATE_TEST_SUITE_P (Strip, KeyAt, ::testing::ValuesIn (keyAtCases));

// Each press sends a note-on and a note-off on channel 1, with MIDI note = key + 21. Velocity is
// 0.35 + 0.65 × y / height: y 0 gives 0.35, y 60 gives 1.0, and y 45 gives 0.35 + 0.65 × 0.75.
TEST_F (StripFixture, PressPlaysOnChannelOneLouderLowerOnTheKey)
{
    // C4 is key 39, the 23rd white key: x 230..240.
    press (*strip, { 235, 0 });
    press (*strip, { 235, 60 });
    press (*strip, { 235, 45 });

    ASSERT_EQ (log.notes.size(), 6u);
    const float velocities[] = { 0.35f, 1.0f, 0.35f + 0.65f * 0.75f };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (log.notes[2 * i].on);
        EXPECT_EQ (log.notes[2 * i].channel, 1);
        EXPECT_EQ (log.notes[2 * i].note, 60);
        EXPECT_NEAR (log.notes[2 * i].velocity, velocities[i], 1e-6f);
        EXPECT_FALSE (log.notes[2 * i + 1].on);
        EXPECT_EQ (log.notes[2 * i + 1].note, 60);
    }
    // The mask 0xffff covers all 16 channels, so no note 60 may be left on anywhere.
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 60));
    EXPECT_EQ (strip->heldKey, -1);
}

// At y 50, below the black keys, the drag from B3 (x 220 to 230) crosses into C4 in 2.5 px moves
// and then jumps to D4 at 245. Each key sounds once, and each is switched off before the next is
// switched on.
TEST_F (StripFixture, DragGlidesFromKeyToKeyPlayingEachOnce)
{
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> start (225, 50); // B3, key 38
    strip->mouseDown (mouse (*strip, start, start, held));
    for (float x = 225; x <= 237.5f; x += 2.5f) // across B3 into C4, in small moves
        strip->mouseDrag (mouse (*strip, { x, 50 }, start, held, 1, true));
    strip->mouseDrag (mouse (*strip, { 245, 50 }, start, held, 1, true)); // D4
    // During a drag the hover follows the key under the mouse.
    EXPECT_EQ (strip->hoverKey, 41);
    strip->mouseUp (mouse (*strip, { 245, 50 }, start));

    const int expected[][2] = { { 1, 59 }, { 0, 59 }, { 1, 60 }, { 0, 60 }, { 1, 62 }, { 0, 62 } };
    ASSERT_EQ (log.notes.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ (log.notes[i].on, expected[i][0] == 1) << i;
        EXPECT_EQ (log.notes[i].note, expected[i][1]) << i;
    }
}

// Points past either end are held at the last key, 87 on the right and 0 on the left (MIDI 21).
// Releasing at the far left still turns note 21 off.
TEST_F (StripFixture, DragPastTheEndsStaysOnTheLastKeys)
{
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const juce::Point<float> start (515, 50);
    strip->mouseDown (mouse (*strip, start, start, held));
    strip->mouseDrag (mouse (*strip, { 900, 50 }, start, held, 1, true));
    EXPECT_EQ (strip->heldKey, 87);
    strip->mouseDrag (mouse (*strip, { -300, 50 }, start, held, 1, true));
    EXPECT_EQ (strip->heldKey, 0);
    EXPECT_TRUE (state.isNoteOn (1, 21));
    strip->mouseUp (mouse (*strip, { -300, 50 }, start));
    EXPECT_FALSE (state.isNoteOn (1, 21));
}

// Leaving the strip clears the hover, and so does a release below it at y 70 of 60. A release
// inside the strip sets the hover to the key under the release, here D4 (41).
TEST_F (StripFixture, HoverFollowsTheMouseAndAReleaseOutsideClearsIt)
{
    strip->mouseMove (mouse (*strip, { 235, 50 }, {}));
    EXPECT_EQ (strip->hoverKey, 39);
    strip->mouseExit (mouse (*strip, { 235, 80 }, {}));
    EXPECT_EQ (strip->hoverKey, -1);

    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    strip->mouseDown (mouse (*strip, { 235, 50 }, { 235, 50 }, held));
    EXPECT_EQ (strip->hoverKey, 39);
    strip->mouseUp (mouse (*strip, { 235, 70 }, { 235, 50 }));
    EXPECT_EQ (strip->hoverKey, -1);

    strip->mouseDown (mouse (*strip, { 235, 50 }, { 235, 50 }, held));
    strip->mouseUp (mouse (*strip, { 245, 50 }, { 235, 50 }));
    EXPECT_EQ (strip->hoverKey, 41);
}

// A second mouseDown with no mouseUp between switches off note 60 before note 62 sounds, giving
// three events.
TEST_F (StripFixture, ASecondPressReleasesTheHeldKeyFirst)
{
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    strip->mouseDown (mouse (*strip, { 235, 50 }, { 235, 50 }, held));
    strip->mouseDown (mouse (*strip, { 245, 50 }, { 245, 50 }, held));
    ASSERT_EQ (log.notes.size(), 3u);
    EXPECT_FALSE (log.notes[1].on);
    EXPECT_EQ (log.notes[1].note, 60);
    EXPECT_EQ (log.notes[2].note, 62);
}

// Destroying the strip while a key is held must release that key's note.
TEST_F (StripFixture, AKeyHeldWhenTheStripGoesAwayIsReleased)
{
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    strip->mouseDown (mouse (*strip, { 235, 50 }, { 235, 50 }, held));
    ASSERT_TRUE (state.isNoteOn (1, 60));
    strip.reset();
    EXPECT_FALSE (state.isNoteOn (1, 60));
}

// A key lights when the keyboard state has its note on, on any channel, or when isLit says so.
// Note 60 on channel 5 lights key 39, and isLit's 64 lights key 43.
TEST_F (StripFixture, LitKeysComeFromTheKeyboardStateOrTheSoundingTest)
{
    std::vector<int> asked;
    strip->isLit = [&] (int note) {
        asked.push_back (note);
        return note == 64;
    };
    state.noteOn (5, 60, 0.5f); // any channel lights

    EXPECT_TRUE (strip->refreshLit());
    EXPECT_TRUE (strip->lit[39]);
    EXPECT_TRUE (strip->lit[43]);
    EXPECT_EQ (std::count (strip->lit.begin(), strip->lit.end(), true), 2);
    // isLit may only be asked about notes 21 to 108, the strip's 88 keys.
    for (int note : asked)
    {
        EXPECT_GE (note, 21);
        EXPECT_LE (note, 108);
    }
    // refreshLit returns true only when the lit set changed, so a second call with nothing new
    // returns false.
    EXPECT_FALSE (strip->refreshLit()); // unchanged: no repaint
}

// Pixels are sampled at y 10 in the black-key band and at y 50 below it. x 239 is the gap at the
// right edge of C4.
TEST_F (StripFixture, PaintsLitHoveredAndIdleKeys)
{
    strip->lit[39] = true; // C4, white
    strip->lit[40] = true; // C#4, black
    strip->hoverKey = 41;  // D4
    auto image = painted (*strip, [&] (juce::Graphics& g) { strip->paint (g); });
    keep (image, "keystrip");

    EXPECT_EQ (pixel (image, 231, 10), colours::lit);                 // C4
    EXPECT_EQ (pixel (image, 242, 50), juce::Colour (0xff5e5e61));    // D4 hovered
    EXPECT_EQ (pixel (image, 252, 50), juce::Colour (0xff26262b));    // E4
    EXPECT_TRUE (near (pixel (image, 239, 50), juce::Colours::black)); // the gap between white keys
    EXPECT_EQ (pixel (image, 240, 10), colours::lit);                 // C#4
    EXPECT_EQ (pixel (image, 250, 10), juce::Colour (0xff040405));    // D#4
    EXPECT_EQ (pixel (image, 260, 0), colours::line);                 // the frame

    // The lit C4 carries a dark "C3" label, the idle C3 key a light "C2".
    int dark = 0, midText = 0;
    // The count covers pixels in C4's lower area. Dark pixels show that the label on the lit key
    // is dark.
    for (int y = 40; y < 56; ++y)
        for (int x = 230; x < 238; ++x)
            dark += pixel (image, x, y).getBrightness() < 0.5f;
    // x 160 to 168 lies in C3, the 17th white key (key 27). Bright pixels there show that the
    // label on an idle key is light.
    for (int y = 40; y < 56; ++y)
        for (int x = 160; x < 168; ++x)
            midText += pixel (image, x, y).getBrightness() > 0.4f;
    EXPECT_GT (dark, 0);
    EXPECT_GT (midText, 0);
}

TEST (KeyStripWithProcessor, AKeyStaysLitWhileItsChordStillSounds)
{
    // The strip drives a real processor with chord 2 and hold on. Lighting depends only on the
    // processor's soundingCount.
    auto processor = harness::makeProcessor();
    harness::setPlain (*processor, "chord", 2.0f); // Major
    harness::setPlain (*processor, "hold", 1.0f);

    KeyStrip strip (processor->keyboardState);
    strip.setSize (520, 60);
    strip.isLit = [&] (int note) {
        // The note is checked against numKeys before it indexes soundingCount.
        return note >= 0 && note < SwashelsProcessor::numKeys && processor->soundingCount[(size_t) note].load() > 0;
    };

    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    strip.mouseDown (mouse (strip, { 235, 50 }, { 235, 50 }, held)); // C4
    // A 512-sample block has to run so that the processor picks up the key from keyboardState and
    // updates soundingCount before refreshLit reads it.
    harness::process (*processor, 512);
    strip.refreshLit();
    EXPECT_TRUE (strip.lit[39]); // C4
    EXPECT_TRUE (strip.lit[43]); // E4
    EXPECT_TRUE (strip.lit[46]); // G4

    strip.mouseUp (mouse (strip, { 235, 50 }, { 235, 50 }));
    harness::process (*processor, 512);
    // After the release, C4 is no longer on in the keyboard state, yet its chord keeps sounding.
    EXPECT_FALSE (processor->keyboardState.isNoteOnForChannels (0xffff, 60));
    strip.refreshLit();
    EXPECT_TRUE (strip.lit[39]); // still sounding, held by Hold
    EXPECT_TRUE (strip.lit[46]);

    // A second press unlatches: nothing sounds any more.
    strip.mouseDown (mouse (strip, { 235, 50 }, { 235, 50 }, held));
    strip.mouseUp (mouse (strip, { 235, 50 }, { 235, 50 }));
    harness::process (*processor, 512);
    strip.refreshLit();
    EXPECT_FALSE (strip.lit[39]);
    EXPECT_FALSE (strip.lit[43]);
}

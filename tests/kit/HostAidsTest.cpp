// The host-window aids: the nudge that keeps a covered editor clickable, with
// the coverage check and the clock injected, and the keys given back to the
// host only for buttons, sliders and combo boxes inside the editor.

#include "kit/HostKeys.h"
#include "kit/HostWindows.h"

#include "KitTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

TEST (KeepClickable, LinuxWindowsAreNeverCovered)
{
    juce::Component c;
    c.setSize (100, 50);
    EXPECT_FALSE (qel::hostwindows::isCovered (c));
}

TEST (KeepClickable, NudgesAtMostEveryHalfSecondWhileCovered)
{
    juce::Component editor;
    editor.setBounds (10, 20, 100, 50);
    bool covered = true;
    juce::uint32 now = 1000;
    int looks = 0;

    qel::hostwindows::KeepClickable aid (
        editor, [&] (juce::Component& c) { ++looks; EXPECT_EQ (&c, &editor); return covered; }, [&] { return now; });
    aid.stop(); // driven by hand below

    aid.check();
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (10, 20, 100, 51));
    kittest::pumpMessages();
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (10, 20, 100, 50)); // undone on the next pass

    const struct
    {
        juce::uint32 at;
        bool covered, nudges;
    } steps[] {
        { 1200, true, false },
        { 1499, true, false }, // 499 ms after the last nudge
        { 1500, true, true },
        { 2100, false, false }, // not covered
        { 2101, true, true },
        { 2101 + 400, true, false },
    };

    for (const auto& step : steps)
    {
        now = step.at;
        covered = step.covered;
        aid.check();
        EXPECT_EQ (editor.getHeight(), step.nudges ? 51 : 50) << step.at;
        kittest::pumpMessages();
        EXPECT_EQ (editor.getHeight(), 50) << step.at;
    }

    EXPECT_GT (looks, 0);
}

TEST (KeepClickable, TheFirstHalfSecondOfTheClockNeverNudges)
{
    juce::Component editor;
    editor.setSize (100, 50);
    qel::hostwindows::KeepClickable aid (editor, [] (juce::Component&) { return true; }, [] { return juce::uint32 (300); });
    aid.stop();
    aid.check();
    EXPECT_EQ (editor.getHeight(), 50);
}

TEST (KeepClickable, RestoreDoesNothingOnceTheComponentIsGone)
{
    auto editor = std::make_unique<juce::Component>();
    editor->setSize (100, 50);
    auto aid = std::make_unique<qel::hostwindows::KeepClickable> (
        *editor, [] (juce::Component&) { return true; }, [] { return juce::uint32 (5000); });
    aid->check();
    EXPECT_EQ (editor->getHeight(), 51);

    aid.reset();
    editor.reset();
    kittest::pumpMessages(); // the posted restore finds nothing to do
    SUCCEED();
}

// Without a window nothing holds the keyboard focus; the aid must then leave
// everything alone (and never touch components outside the editor).
TEST (KeysToHost, IgnoresWhatIsNotAControlInsideTheEditor)
{
    juce::Component editor, outside;
    juce::Slider slider;
    juce::TextEditor text;
    editor.addAndMakeVisible (slider);
    editor.addAndMakeVisible (text);

    qel::hostkeys::KeysToHost aid (editor);

    for (auto* c : { (juce::Component*) nullptr, &editor, &outside, (juce::Component*) &text, (juce::Component*) &slider })
        aid.focusChanged (c);

    kittest::pumpMessages();
    EXPECT_FALSE (slider.hasKeyboardFocus (false));
    EXPECT_FALSE (text.hasKeyboardFocus (false));
}

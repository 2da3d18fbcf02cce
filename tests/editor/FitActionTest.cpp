// The Fit action: the bar and beat it derives from the host's time signature
// and the Speed, and the round trip through the text box and the processor.

#include "editor/FitAction.h"

#include "core/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
// Speed indices of the "step" parameter.
enum Speed
{
    eighth = 0, eighthTriplet = 1, sixteenth = 2, sixteenthTriplet = 3, thirtySecond = 4,
    sixtyFourth = 5, quarter = 6, half = 7, bar = 8
};

struct GridCase
{
    int num, den;
    float step;
    int barSteps;
    double unitSteps;
};
} // namespace

TEST (FitGrid, TimeSignaturesAndSpeeds)
{
    const GridCase cases[] = {
        // 4/4: four quarter beats.
        { 4, 4, sixteenth, 16, 4.0 },
        { 4, 4, eighth, 8, 2.0 },
        { 4, 4, eighthTriplet, 12, 3.0 },
        { 4, 4, thirtySecond, 32, 8.0 },
        { 4, 4, sixtyFourth, 64, 16.0 },
        { 4, 4, quarter, 4, 1.0 },
        { 4, 4, half, 2, 0.5 },           // a beat is half a step
        { 4, 4, bar, 1, 0.25 },
        // 3/4: three quarter beats.
        { 3, 4, sixteenth, 12, 4.0 },
        { 3, 4, eighth, 6, 2.0 },
        { 3, 4, sixteenthTriplet, 18, 6.0 },
        { 3, 4, quarter, 3, 1.0 },
        // 6/8: three quarters' length, beating in dotted quarters.
        { 6, 8, sixteenth, 12, 6.0 },
        { 6, 8, eighth, 6, 3.0 },
        { 6, 8, thirtySecond, 24, 12.0 },
        { 6, 8, eighthTriplet, 9, 3.0 }, // dotted quarter = 4.5 steps: falls back to a quarter, 3 steps
        { 6, 8, quarter, 3, 1.0 },       // the dotted quarter is 1.5 steps: a quarter, 1 step
        // Other meters.
        { 7, 8, sixteenth, 14, 4.0 },
        { 1, 8, sixteenth, 2, 4.0 },
        { 1, 4, bar, 1, 0.25 },
    };

    for (const auto& c : cases)
    {
        const auto grid = fitGrid (c.num, c.den, c.step);
        EXPECT_EQ (grid.barSteps, c.barSteps) << c.num << "/" << c.den << " speed " << c.step;
        EXPECT_DOUBLE_EQ (grid.unitSteps, c.unitSteps) << c.num << "/" << c.den << " speed " << c.step;
    }
}

TEST (FitGrid, SpeedRoundsHalvesAwayFromZeroAndIsLimited)
{
    // 2.5 is "1/16 T" (3), not "1/16" (2) as rounding ties to even would give.
    EXPECT_EQ (fitGrid (4, 4, 2.5f).barSteps, 24);
    EXPECT_EQ (fitGrid (4, 4, 1.5f).barSteps, 16);
    EXPECT_EQ (fitGrid (4, 4, -3.0f).barSteps, 8);  // limited to index 0, "1/8"
    EXPECT_EQ (fitGrid (4, 4, 42.0f).barSteps, 1);  // limited to index 8, "1 bar"
    EXPECT_EQ (fitGrid (4, 4, std::numeric_limits<float>::quiet_NaN()).barSteps, 8);
}

TEST (FitGrid, StrangeTimeSignaturesStillGiveABar)
{
    EXPECT_EQ (fitGrid (0, 4, sixteenth).barSteps, 1);
    EXPECT_EQ (fitGrid (-3, 4, sixteenth).barSteps, 1);
    EXPECT_EQ (fitGrid (4, 0, sixteenth).barSteps, 64); // a denominator below 2 counts as 1
    EXPECT_EQ (fitGrid (4, 1, sixteenth).barSteps, 64);
}

namespace
{
class FitActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box.onTextChange = [this] { processor.setText (box.getText()); };
        setSpeed (sixteenth);
    }

    void setSpeed (int index)
    {
        auto* p = processor.state.getParameter ("step");
        p->setValueNotifyingHost (p->convertTo0to1 ((float) index));
    }

    void type (const juce::String& text)
    {
        box.setText (text, true);
        pump();
    }

    void fit()
    {
        fitAction (processor, box);
        pump();
    }

    // Runs the text box's posted change notification.
    static void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); }

    SwashelsProcessor processor;
    juce::TextEditor box;
};
} // namespace

TEST_F (FitActionTest, FitsToTheBarAndReachesTheProcessor)
{
    type ("HELLO WORLD");
    fit();
    EXPECT_EQ (box.getText(), "HELLO WORLD     ");
    EXPECT_EQ (processor.getText(), "HELLO WORLD     ");
    EXPECT_EQ (processor.getStateProperty ("fitFrom").toString(), "HELLO WORLD");
    EXPECT_EQ (processor.getStateProperty ("fitTo").toString(), "HELLO WORLD     ");
}

TEST_F (FitActionTest, FittingAgainStartsFromTheOriginalText)
{
    type ("HELLO WORLD");
    fit();
    fit();
    EXPECT_EQ (box.getText(), "HELLO WORLD     ");

    // A new mode refits the text as first typed, not the padded one.
    processor.setStateProperty ("fitMode", 1);
    fit();
    EXPECT_EQ (box.getText(), "HELLO   WORLD   ");

    // So does a new Speed: at 1/32 a bar is 32 steps.
    setSpeed (thirtySecond);
    processor.setStateProperty ("fitMode", 0);
    fit();
    EXPECT_EQ (box.getText(), "HELLO WORLD" + juce::String::repeatedString (" ", 21));
}

TEST_F (FitActionTest, AnEditedFitIsTheNewSource)
{
    type ("HELLO WORLD");
    fit();
    type ("HELLO WORLD     AB");
    fit();
    EXPECT_EQ (processor.getStateProperty ("fitFrom").toString(), "HELLO WORLD     AB");
    // 18 characters: two bars (32), with the 14 spare steps staying at the end
    // since they are less than a bar.
    EXPECT_EQ (box.getText(), "HELLO WORLD     AB" + juce::String::repeatedString (" ", 14));
}

TEST_F (FitActionTest, ATextWithoutWordsIsLeftAloneButRecorded)
{
    type ("   ");
    fit();
    EXPECT_EQ (box.getText(), "   ");
    EXPECT_EQ (processor.getStateProperty ("fitFrom").toString(), "   ");
    EXPECT_EQ (processor.getStateProperty ("fitTo").toString(), "   ");
}

TEST_F (FitActionTest, UsesTheHostsTimeSignature)
{
    processor.timeSigNum = 6;
    processor.timeSigDen = 8;
    type ("AB CD");
    processor.setStateProperty ("fitMode", 1);
    fit();
    // 6/8 at 1/16: a bar of 12 steps, each word on a dotted-quarter beat of 6.
    EXPECT_EQ (box.getText(), "AB    CD    ");
}

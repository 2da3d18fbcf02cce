// Which controls are dimmed or hidden for the robot and tempo settings.

#include "editor/ControlRules.h"

#include <gtest/gtest.h>

namespace
{
// "robot": 0 Off, 1 and up a robot. "robotSays": 0 Words, 1 Letters, 2 Babble.
// "robotTiming": 0 On the beat, 1 Natural, 2 Sing, 3 Arp, 4 Sing early.
struct Case
{
    float robot, says, talks, follow;
    bool readDimmed, restartDimmed, autoVibrato, lilt, tempoDimmed;
};
} // namespace

TEST (ControlRules, RobotAndTempoSettings)
{
    const Case cases[] = {
        // A robot saying words naturally reads in typed order: Read is dimmed.
        { 1, 0, 1, 0, true, true, false, true, false },
        // Babble undims it.
        { 1, 2, 1, 0, false, true, false, true, false },
        // Letters on the beat dims it too; no robot never does.
        { 3, 1, 0, 0, true, true, false, true, false },
        { 0, 0, 0, 0, false, true, false, true, false },
        // Sing: Restart acts, Auto vibrato replaces Intonation.
        { 1, 0, 2, 0, false, false, true, false, false },
        // Arp shows Auto vibrato and dims Restart.
        { 1, 0, 3, 0, false, true, true, false, false },
        // Sing early with a robot: Restart acts; with the robot off it is dimmed.
        { 2, 0, 4, 0, false, false, true, false, false },
        { 0, 0, 4, 0, false, true, true, false, false },
        // Follow song dims the tempo knob.
        { 0, 0, 0, 1, false, true, false, true, true },
        // Values between choices round to the nearest one.
        { 0.6f, 0.4f, 1.4f, 0.4f, true, true, false, true, false },
        { 1, 0, 1.6f, 0.6f, false, false, true, false, true },
    };

    for (const auto& c : cases)
    {
        const auto r = controlRules (c.robot, c.says, c.talks, c.follow);
        const auto where = ::testing::Message() << "robot " << c.robot << " says " << c.says << " talks " << c.talks
                                                << " follow " << c.follow;
        EXPECT_EQ (r.readDimmed, c.readDimmed) << where;
        EXPECT_EQ (r.restartDimmed, c.restartDimmed) << where;
        EXPECT_EQ (r.autoVibratoShown, c.autoVibrato) << where;
        EXPECT_EQ (r.robotLiltShown, c.lilt) << where;
        EXPECT_NE (r.autoVibratoShown, r.robotLiltShown) << where;
        EXPECT_EQ (r.tempoDimmed, c.tempoDimmed) << where;
    }
}

// The pill's arrows: through the user presets while one is loaded, else
// through "Default" and the factory programs, wrapping at both ends.

#include "PresetSideFixture.h"

#include "editor/PresetStepping.h"

namespace
{
using PresetStep = PresetSideFixture;
} // namespace

// With 162 programs the last index is 161, so +1 from 161 wraps to 0 and -1 from 0 wraps to 161;
// the other cases step by one inside the range.
TEST_F (PresetStep, factoryProgramsWrapThroughDefault)
{
    const auto last = processor.getNumPrograms() - 1;
    // The wrap cases rely on this count, so a change to the number of factory programs must change
    // it too.
    ASSERT_EQ (last, 161);

    const struct
    {
        int from, delta, to;
    } cases[] = {
        { last, +1, 0 }, { 0, -1, last }, { 0, +1, 1 }, { 5, -1, 4 }, { 1, -1, 0 },
    };

    for (const auto& c : cases)
    {
        processor.setCurrentProgram (c.from);
        stepPreset (processor, c.delta);
        EXPECT_EQ (processor.getCurrentProgram(), c.to) << c.from << " " << c.delta;
    }
}

TEST_F (PresetStep, userPresetsWrapInNaturalOrder)
{
    // The names differ in case and in embedded numbers; the cases expect the order A, b, c 9, c
    // 10, so letters compare without case, "c 9" precedes "c 10", and stepping past "c 10" wraps
    // to "A".
    for (auto name : { "b", "A", "c 10", "c 9" })
        writePresetFile (name);

    const struct
    {
        const char* from;
        int delta;
        const char* to;
    } cases[] = {
        { "c 10", +1, "A" }, { "A", -1, "c 10" }, { "A", +1, "b" }, { "c 9", +1, "c 10" }, { "b", -1, "A" },
    };

    for (const auto& c : cases)
    {
        UserPresets::load (c.from, processor);
        // Checks the load first so that a failed load is not reported as a stepping fault.
        ASSERT_EQ (loaded(), c.from);
        stepPreset (processor, c.delta);
        EXPECT_EQ (loaded(), c.to) << c.from << " " << c.delta;
    }
}

TEST_F (PresetStep, aLoadedPresetDeletedFromOutsideCountsAsTheFirst)
{
    for (auto name : { "one", "three", "two" })
        writePresetFile (name);

    writePresetFile ("gone");
    UserPresets::load ("gone", processor);
    // Deleting the file leaves a loaded name that no longer appears among one, three, two.
    UserPresets::fileFor ("gone").deleteFile();

    // The missing name stands in the first position, so +1 lands on the second listed name,
    // "three".
    stepPreset (processor, +1);
    EXPECT_EQ (loaded(), "three") << "the second listed";

    UserPresets::load ("two", processor);
    UserPresets::fileFor ("two").deleteFile();
    // From the first position, -1 wraps to the last listed name; with "two" deleted the list is
    // one, three.
    stepPreset (processor, -1);
    EXPECT_EQ (loaded(), "three") << "the last listed";
}

TEST_F (PresetStep, withoutListedPresetsALoadedNameStepsTheFactoryPrograms)
{
    writePresetFile ("alone");
    processor.setCurrentProgram (10);
    UserPresets::load ("alone", processor);
    UserPresets::fileFor ("alone").deleteFile();

    // No listed presets remain, so the step moves the factory program from 10 to 11 and clears the
    // loaded name.
    stepPreset (processor, +1);
    EXPECT_EQ (processor.getCurrentProgram(), 11);
    EXPECT_EQ (loaded(), "");
}

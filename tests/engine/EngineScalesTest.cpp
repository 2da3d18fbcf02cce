// Key snapping, key membership, the sound tables and the code bending helpers.

#include "engine/CharacterCode.h"
#include "engine/Random.h"
#include "engine/Scales.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Swashels;

TEST (Scales, snapToKeyFindsTheNearestKeyNoteAndTiesGoDown)
{
    struct Case { int note, root, mode, expected; };
    const Case cases[] = {
        { 61, 0, 0, 60 },    // C sharp in C major: C and D are equally near, down wins
        { 66, 0, 0, 65 },    // F sharp in C major
        { 60, 0, 0, 60 },    // in the key
        { 63, 0, 0, 62 },    // E flat: D and E equally near
        { 61, 2, 0, 61 },    // C sharp is in D major
        { 68, 0, 1, 68 },    // A flat is in C minor
        { 69, 0, 1, 68 },    // A in C minor
        { 66, 0, 8, 65 },    // F sharp in C minor pentatonic: F and G equally near
        { -1, 0, 0, -1 },    // B below the lowest C: true modulo
        { -2, 0, 0, -3 },    // B flat below zero: A and B equally near
        { 61, -12, 0, 60 },  // a negative root is the same key
        { 64, 0, 99, 63 },   // modes past the last clamp to minor pentatonic
        { 61, 0, -5, 60 },   // modes below zero clamp to major
    };
    for (const auto& c : cases)
        EXPECT_EQ (snapToKey (c.note, c.root, c.mode), c.expected)
            << "note " << c.note << " root " << c.root << " mode " << c.mode;
}

TEST (Scales, inKeyUsesTheModeMaskFromTheRoot)
{
    struct Case { int note, root, mode; bool expected; };
    const Case cases[] = {
        { 60, 0, 0, true }, { 61, 0, 0, false }, { 64, 0, 0, true }, { 71, 0, 0, true },
        { 63, 0, 1, true }, { 64, 0, 1, false }, { 70, 0, 2, true }, { 61, 0, 3, true },
        { 66, 0, 4, true }, { 70, 0, 5, true }, { 71, 0, 6, true }, { 65, 0, 7, false },
        { 63, 0, 8, true }, { 62, 0, 8, false }, { 62, 2, 0, true }, { 73, 2, 0, true },
        { -12, 0, 0, true }, { -11, 0, 0, false }, { 60, 0, 42, true }, { 62, 0, 42, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (inKey (c.note, c.root, c.mode), c.expected)
            << "note " << c.note << " root " << c.root << " mode " << c.mode;
}

TEST (Scales, everySnappedNoteIsInTheKey)
{
    for (int mode = 0; mode < numKeyModes; ++mode)
        for (int root = 0; root < 12; ++root)
            for (int note = -24; note < 140; ++note)
            {
                const int snapped = snapToKey (note, root, mode);
                EXPECT_TRUE (inKey (snapped, root, mode));
                EXPECT_LE (std::abs (snapped - note), 2);
            }
}

TEST (Scales, namesCoverTheTablesAndOutsideValues)
{
    EXPECT_STREQ (scaleName (0), "Minor pentatonic");
    EXPECT_STREQ (scaleName (4), "Machine (5ths + octaves)");
    EXPECT_STREQ (scaleName (6), "Alien");
    EXPECT_STREQ (scaleName (7), "");
    EXPECT_STREQ (scaleName (-1), "");
    EXPECT_STREQ (kindName (0), "warble");
    EXPECT_STREQ (kindName (13), "music box");
    EXPECT_STREQ (kindName (17), "metal");
    EXPECT_STREQ (kindName (18), "rest");
    EXPECT_STREQ (kindName (-1), "rest");
    EXPECT_EQ (lengths[0], 4);
    EXPECT_EQ (lengths[6], 64);
    EXPECT_EQ (lengths[endlessLength], 0);
    EXPECT_EQ (scaleSteps[6][7], 25);
    EXPECT_DOUBLE_EQ (baseDur[12], 1.6);
    EXPECT_DOUBLE_EQ (kindGain[14], 3.05);
}

TEST (CharacterCode, flipAndShiftBendTheCodeWithinEightBits)
{
    struct Case { int code, xorMask, rotate, expected; };
    const Case cases[] = {
        { 0x61, 255, 0, 0x9E }, { 0x81, 0, 1, 0x03 }, { 0x61, 0, 0, 0x61 },
        { 0x61, 0, 1, 0xC2 }, { 0x80, 0, 7, 0x40 }, { 0x141 & 0xFF, 0, 0, 0x41 }, { 0xFF, 0x0F, 4, 0x0F },
    };
    for (const auto& c : cases)
        EXPECT_EQ (flipAndShift (c.code, c.xorMask, c.rotate), c.expected) << c.code;
}

TEST (CharacterCode, scrambleIsFixedPerCellAndGrowsWithTheAmount)
{
    int atHalf = 0, atFull = 0;
    for (int cell = 0; cell < 2800; ++cell)
    {
        EXPECT_EQ (scrambleMask (cell, 0.0), 0);
        const int full = scrambleMask (cell, 1.0);
        EXPECT_GE (full, 1);
        EXPECT_LE (full, 255);
        const int half = scrambleMask (cell, 0.5);
        if (half != 0)
        {
            EXPECT_EQ (half, full); // the same cell always scrambles the same way
            ++atHalf;
        }
        atFull += full != 0 ? 1 : 0;
    }
    EXPECT_EQ (atFull, 2800);
    EXPECT_NEAR (atHalf, 1400, 150);
}

TEST (Random, xorshiftFollowsItsShiftsAndStaysInTheUnitRange)
{
    uint32_t state = 1;
    const double first = randomDraw (state);
    EXPECT_EQ (state, 270369u); // 1 ^ 1 << 13 = 8193, ^ >> 17 = 8193, ^ << 5 = 270369
    EXPECT_DOUBLE_EQ (first, 270369.0 / 4294967296.0);
    for (int i = 0; i < 100000; ++i)
    {
        const double u = randomDraw (state);
        ASSERT_GE (u, 0.0);
        ASSERT_LT (u, 1.0);
    }
}

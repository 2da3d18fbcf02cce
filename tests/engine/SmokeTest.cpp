/*
 * Checks that the allocation counter ignores earlier allocations and counts one made while armed.
 */
#include <gtest/gtest.h>

#include "AllocationCounter.h"

#include <vector>

TEST (AllocationCounter, countsOnlyWhileArmed)
{
    std::vector<int> before (16);
    testsupport::ScopedAllocationCount allocations;
    EXPECT_EQ (allocations.count(), 0u);
    std::vector<int> during (16);
    EXPECT_EQ (allocations.count(), 1u);
}

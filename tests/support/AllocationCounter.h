#pragma once

// Counts the heap allocations (operator new in all its forms, and malloc,
// calloc and realloc) made on the calling thread while a ScopedAllocationCount
// is alive. Allocations on other threads are never counted, so a test can arm
// the counter around an audio call while its framework runs elsewhere.

#include <cstddef>

namespace testsupport
{
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

    // Allocations counted since this object was made.
    std::size_t count() const;

private:
    std::size_t startCount;
    bool wasArmed;
};
} // namespace testsupport

/*
 * Replaces every global operator new and delete and, unless built under the address or thread
 * sanitizer, malloc, calloc and realloc, so that each allocation bumps a thread-local counter
 * while that thread is armed. A ScopedAllocationCount arms its thread for its lifetime: it records
 * the count and the previous armed state on construction, and restores that state on destruction.
 * Scopes can nest, because an inner scope puts back the armed state the outer one set. Every
 * delete form ends in std::free, which matches memory from the C allocator and from
 * posix_memalign.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>


// The C allocator is reached through the symbols glibc exports for exactly this
// purpose, so that malloc-based code (C libraries, realloc growth) is counted
// too, and operator new counts once rather than again through malloc.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 // The sanitizers own malloc and free; memory must come from them.
 #define CLATTERMERE_RAW_MALLOC std::malloc
#else
 #define CLATTERMERE_RAW_MALLOC __libc_malloc
#endif

namespace
{
// Both are per thread, so allocations on other threads never reach this thread's count.
thread_local bool armed = false;
thread_local std::size_t allocations = 0;

void noteAllocation() noexcept
{
    if (armed)
        ++allocations;
}

void* allocate (std::size_t size)
{
    noteAllocation();
    // A zero-byte request asks for one byte, so operator new still gets a non-null pointer back; a
    // null result becomes std::bad_alloc.
    if (void* p = CLATTERMERE_RAW_MALLOC (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    noteAllocation();
    auto align = static_cast<std::size_t> (alignment);
    // posix_memalign needs an alignment that is at least sizeof(void*). A smaller request, such as
    // 4 on a 64-bit build, is raised to 8.
    if (align < sizeof (void*))
        align = sizeof (void*);
    void* p = nullptr;
    // A zero size asks for one alignment's worth of bytes. posix_memalign reports failure through
    // its return code, not through p.
    if (posix_memalign (&p, align, size == 0 ? align : size) != 0)
        throw std::bad_alloc();
    return p;
}
} // namespace

namespace testsupport
{
ScopedAllocationCount::ScopedAllocationCount()
    : startCount (allocations), wasArmed (armed)
{
    // wasArmed keeps the outer state, so when an inner scope ends an outer scope that is still
    // alive stays armed.
    armed = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    armed = wasArmed;
}

std::size_t ScopedAllocationCount::count() const
{
    // The difference since construction includes allocations counted while any nested scope was
    // alive.
    return allocations - startCount;
}
} // namespace testsupport

#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
// Each C entry point counts once and then forwards to glibc's own symbol. Calling malloc here
// would re-enter this function.
extern "C" void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t n, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}
#endif

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    // The nothrow forms turn the std::bad_alloc from allocate into a null return.
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// Every delete form frees with std::free; the size and alignment arguments are not needed to
// release the memory.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

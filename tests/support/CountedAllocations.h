#pragma once

// What a piece of code allocates at its peak, on top of what was held
// before it: counted by the address sanitizer's allocation hooks in its
// builds (the sanitize preset, the fuzzing build); in any other build, by a
// program that links CountedAllocations.cpp (pg_count_allocations in CMake):
// the thread sanitizer's hooks in its builds, else its own malloc and
// operator new in front of the program's allocator. Elsewhere nothing is
// counted.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PG_ADDRESS_SANITIZER_COUNTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PG_ADDRESS_SANITIZER_COUNTS 1
#endif
#endif

#if defined(__SANITIZE_THREAD__)
#define PG_THREAD_SANITIZER_COUNTS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PG_THREAD_SANITIZER_COUNTS 1
#endif
#endif

#if defined(PG_ADDRESS_SANITIZER_COUNTS) || defined(PG_THREAD_SANITIZER_COUNTS)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// gcc's runtime has the hooks without shipping their header.
extern "C" {
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif
#endif

namespace pgtest {

namespace counted_allocations {

// Bytes allocated since counting began less those freed, and the most of it.
// A block from before that is freed meanwhile counts off too, so the peak
// is never more than what the code held.
struct Allocations {
    std::atomic<bool> counting{false};
    std::atomic<long long> held{0}, peak{0};
    std::atomic<unsigned> count{0}; // of allocationPeakOf's calls, for sizes kept by count
};

inline Allocations& allocations()
{
    static Allocations counted;
    return counted;
}

inline void add(long long bytes)
{
    Allocations& a = allocations();
    const long long now = a.held.fetch_add(bytes) + bytes;
    long long most = a.peak.load();
    while (now > most && !a.peak.compare_exchange_weak(most, now)) {
    }
}

// Defined by CountedAllocations.cpp where it counts: absent, the weak
// reference is null.
[[gnu::weak]] extern const bool ownCount;

#if defined(PG_ADDRESS_SANITIZER_COUNTS) || defined(PG_THREAD_SANITIZER_COUNTS)
// The sanitizers' hooks: sizes as asked.
inline void allocated(const volatile void*, std::size_t size)
{
    if (allocations().counting.load(std::memory_order_relaxed))
        add(static_cast<long long>(size));
}

inline void freed(const volatile void* block)
{
    Allocations& a = allocations();
    if (a.counting.load(std::memory_order_relaxed) && block)
        a.held.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(block))));
}
#endif

#ifdef PG_ADDRESS_SANITIZER_COUNTS
inline const bool hooked = [] {
    __sanitizer_install_malloc_and_free_hooks(allocated, freed);
    return true;
}();
#endif

} // namespace counted_allocations

// Whether allocationPeakOf counts anything in this program.
inline bool allocationsCounted()
{
#ifdef PG_ADDRESS_SANITIZER_COUNTS
    return true;
#else
    return &counted_allocations::ownCount != nullptr;
#endif
}

// The peak `run` allocates on top of what was held before it (0 where
// nothing is counted).
template <class Run>
long long allocationPeakOf(Run run)
{
    counted_allocations::Allocations& a = counted_allocations::allocations();
    a.held = 0;
    a.peak = 0;
    ++a.count;
    a.counting = true;
    run();
    a.counting = false;
    return a.peak;
}

} // namespace pgtest

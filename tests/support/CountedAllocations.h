#pragma once

// What a piece of code allocates at its peak, on top of what was held
// before it, counted by the address sanitizer's allocation hooks: in
// sanitized builds (the sanitize preset, the fuzzing build) only, where
// every allocation passes through them; elsewhere nothing is counted.

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define PG_COUNT_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PG_COUNT_ALLOCATIONS 1
#endif
#endif

#ifdef PG_COUNT_ALLOCATIONS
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

#ifdef PG_COUNT_ALLOCATIONS
inline constexpr bool kAllocationsCounted = true;
#else
inline constexpr bool kAllocationsCounted = false;
#endif

namespace counted_allocations {

// Bytes allocated since counting began less those freed, and the most of it.
// A block from before that is freed meanwhile counts off too, so the peak
// is never more than what the code held.
struct Allocations {
    std::atomic<bool> counting{false};
    std::atomic<long long> held{0}, peak{0};
};

inline Allocations& allocations()
{
    static Allocations counted;
    return counted;
}

#ifdef PG_COUNT_ALLOCATIONS
inline void allocated(const volatile void*, std::size_t size)
{
    Allocations& a = allocations();
    if (!a.counting.load(std::memory_order_relaxed))
        return;
    const long long now = a.held.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long most = a.peak.load();
    while (now > most && !a.peak.compare_exchange_weak(most, now)) {
    }
}

inline void freed(const volatile void* block)
{
    Allocations& a = allocations();
    if (a.counting.load(std::memory_order_relaxed) && block)
        a.held.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(block))));
}

inline const bool hooked = [] {
    __sanitizer_install_malloc_and_free_hooks(allocated, freed);
    return true;
}();
#endif

} // namespace counted_allocations

// The peak `run` allocates on top of what was held before it (0 where
// nothing is counted).
template <class Run>
long long allocationPeakOf(Run run)
{
    counted_allocations::Allocations& a = counted_allocations::allocations();
    a.held = 0;
    a.peak = 0;
    a.counting = true;
    run();
    a.counting = false;
    return a.peak;
}

} // namespace pgtest

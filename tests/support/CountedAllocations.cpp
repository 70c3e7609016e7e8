// Allocations counted for allocationPeakOf in a program that links this
// (pg_count_allocations): by the thread sanitizer's hooks in its builds;
// where no sanitizer is, by the program's own malloc and operator new, which
// come before every library's (the C library's, libjpeg's and Qt's calls
// reach them) and hand each block on to the allocator the program has. The
// address sanitizer's builds count in the header alone.

#include "tests/support/CountedAllocations.h"

#ifndef PG_ADDRESS_SANITIZER_COUNTS

namespace pgtest::counted_allocations {
// Puts each allocation call of the program in front of the real allocator and counts its bytes
// while allocationPeakOf runs. Blocks handed out pass through counted, which adds their size to
// the header's shared totals; blocks given back pass through uncount, which takes the same size
// off again. Between the two, a fixed table remembers the size asked for by address. Under the
// thread sanitizer none of that is built, and two hooks feed the totals instead. The header tests
// only the address of ownCount, so its value is not read.
extern const bool ownCount = true;
} // namespace pgtest::counted_allocations

#ifdef PG_THREAD_SANITIZER_COUNTS

namespace {
// Exists for its initializer, which installs the hooks during static initialization.
const bool hooked = [] {
    using namespace pgtest::counted_allocations;
    __sanitizer_install_malloc_and_free_hooks(allocated, freed);
    return true;
}();
} // namespace

#else

#include <malloc.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <new>

#ifdef PG_MIMALLOC
#include <mimalloc.h>
#else
extern "C" {
// glibc's own entry points. Calling malloc or free here would land in the definitions below and
// recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}
#endif

namespace {

using pgtest::counted_allocations::add;
using pgtest::counted_allocations::allocations;

#ifdef PG_MIMALLOC
std::size_t sizeOf(void* block) { return mi_usable_size(block); }
void* takeBlock(std::size_t size) { return mi_malloc(size); }
void* takeZeroed(std::size_t count, std::size_t size) { return mi_calloc(count, size); }
void* takeAgain(void* block, std::size_t size) { return mi_realloc(block, size); }
// mimalloc takes the size first and the alignment second, the reverse of takeAligned.
void* takeAligned(std::size_t alignment, std::size_t size) { return mi_malloc_aligned(size, alignment); }
void giveBack(void* block) { mi_free(block); }
#else
std::size_t sizeOf(void* block) { return malloc_usable_size(block); }
void* takeBlock(std::size_t size) { return __libc_malloc(size); }
void* takeZeroed(std::size_t count, std::size_t size) { return __libc_calloc(count, size); }
void* takeAgain(void* block, std::size_t size) { return __libc_realloc(block, size); }
void* takeAligned(std::size_t alignment, std::size_t size) { return __libc_memalign(alignment, size); }
void giveBack(void* block) { __libc_free(block); }
#endif

// The sizes asked of the blocks taken while counting, by their address:
// they count off as they counted on, as the sanitizers count. A block taken
// before, or not kept here, counts by the size the allocator made it.
struct Sizes {
    struct Kept {
        void* block = nullptr;
        std::size_t size = 0;
        // allocationPeakOf raises its count before counting starts, so 0 never matches a running
        // call. A slot left from an earlier call counts as free too, so the table needs no
        // clearing between calls.
        unsigned count = 0; // allocationPeakOf's call that kept it; 0: none
    };
    // With 64-bit pointers a slot is 24 bytes, so the table takes 1.5 MiB.
    static constexpr std::size_t kSlots = std::size_t{1} << 16, kProbes = 64;
    // Held inside malloc and free, so nothing done under it may allocate: that would come back for
    // the same lock.
    std::mutex mutex;
    Kept kept[kSlots];

    static std::size_t slotOf(void* block, std::size_t probe)
    {
        // Blocks are normally 16-byte aligned, so the low four bits say nothing and are dropped.
        // The odd multiplier spreads neighbours: address 0x10 starts at slot 0x7C15 (31765), and
        // its next probe is 31766. Addresses 1 MiB apart start at the same slot, which the probes
        // sort out.
        return ((reinterpret_cast<std::uintptr_t>(block) >> 4) * 0x9E3779B97F4A7C15ull + probe) % kSlots;
    }
    // Whether it was kept: none free near its slot, it counts as allocated.
    bool keep(void* block, std::size_t size, unsigned count)
    {
        std::lock_guard lock(mutex);
        for (std::size_t probe = 0; probe < kProbes; ++probe)
            if (Kept& k = kept[slotOf(block, probe)]; k.count != count) {
                k = {block, size, count};
                return true;
            }
        return false;
    }
    std::size_t take(void* block, unsigned count)
    {
        std::lock_guard lock(mutex);
        // Looks at all the probes and doesn't stop at a free slot: an earlier slot may have been
        // freed since this block was kept further on.
        for (std::size_t probe = 0; probe < kProbes; ++probe)
            if (Kept& k = kept[slotOf(block, probe)]; k.count == count && k.block == block) {
                k.count = 0;
                return k.size;
            }
        return sizeOf(block);
    }
};

// The table's memory comes straight from takeBlock, because malloc or plain new would be counted
// and ask for this table while it is still being made.
Sizes& sizes()
{
    static Sizes* kept = new (takeBlock(sizeof(Sizes))) Sizes(); // never freed: frees may come after exit
    return *kept;
}

// Null, a failed allocation, passes through uncounted. Counting is program-wide, so blocks other
// threads take meanwhile count as well.
void* counted(void* block, std::size_t size)
{
    const auto& a = allocations();
    if (block && a.counting.load(std::memory_order_relaxed)) {
        const unsigned count = a.count.load(std::memory_order_relaxed);
        // A block the table had no room for counts on by sizeOf, the same size take falls back to,
        // so it still cancels out when freed.
        add(static_cast<long long>(sizes().keep(block, size, count) ? size : sizeOf(block)));
    }
    return block;
}

void uncount(void* block)
{
    const auto& a = allocations();
    if (block && a.counting.load(std::memory_order_relaxed))
        add(-static_cast<long long>(sizes().take(block, a.count.load(std::memory_order_relaxed))));
}

// 8 & 7 is 0, so 8 passes; 24 & 23 is 16, so 24 doesn't. Zero needs its own test, as it would pass
// the second.
bool powerOfTwo(std::size_t n) { return n != 0 && (n & (n - 1)) == 0; }

void* newBlock(std::size_t size, std::size_t alignment = 0)
{
    for (;;) {
        // Asks for at least one byte, so that null can only mean failure, but counts the size
        // asked, 0 included. Alignment 0 picks the plain allocation.
        void* block =
            counted(alignment ? takeAligned(alignment, size ? size : 1) : takeBlock(size ? size : 1), size);
        if (block)
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        // The handler may free some memory, so the allocation is tried again, until it succeeds,
        // no handler is left or the handler throws.
        handler();
    }
}

void deleteBlock(void* block) noexcept
{
    // Before the block goes back: afterwards its size can't be asked, and another thread may
    // already have been given the address.
    uncount(block);
    giveBack(block);
}

} // namespace

extern "C" {

void* malloc(std::size_t size) noexcept { return counted(takeBlock(size), size); }

// The product may overflow only where the allocator itself fails and returns null, and then
// counted doesn't use it.
void* calloc(std::size_t count, std::size_t size) noexcept { return counted(takeZeroed(count, size), count * size); }

void* realloc(void* block, std::size_t size) noexcept
{
    void* moved = takeAgain(block, size);
    // A failed resize leaves the old block with its owner, so it stays counted. With size 0, null
    // can mean it was freed. Growing 100 bytes to 300 takes off 100 and adds 300.
    if (moved || size == 0)
        uncount(block);
    return counted(moved, size);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept
{
    std::size_t bytes = 0;
    // On overflow the old block is left as it was. Otherwise realloc above does the counting, so
    // it happens once.
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, bytes);
}

void free(void* block) noexcept { deleteBlock(block); }

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    return counted(takeAligned(alignment, size), size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return counted(takeAligned(alignment, size), size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept
{
    // With 8-byte pointers, 4 is refused as too small and 24 as no power of two. Errors are
    // returned as the result, and out is then left unwritten.
    if (!powerOfTwo(alignment) || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* block = counted(takeAligned(alignment, size), size);
    if (!block && size != 0)
        return ENOMEM;
    *out = block;
    return 0;
}

void* valloc(std::size_t size) noexcept { return counted(takeAligned(4096, size), size); }

void* pvalloc(std::size_t size) noexcept
{
    // Rounds up to whole 4096-byte pages, and the rounded size is what counts: 5000 becomes 8192.
    const std::size_t pages = (size + 4095) & ~std::size_t{4095};
    return counted(takeAligned(4096, pages), pages);
}

} // extern "C"

// Its operator new too: mimalloc's own would hand blocks out past malloc.
void* operator new(std::size_t size) { return newBlock(size); }
void* operator new[](std::size_t size) { return newBlock(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return newBlock(size, std::size_t(alignment)); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return newBlock(size, std::size_t(alignment)); }
// Still goes through newBlock, so the new handler gets its turn before null is returned.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return newBlock(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try {
        return newBlock(size, std::size_t(alignment));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept
{
    return operator new(size, alignment, tag);
}
// Every form of delete ends in deleteBlock. The size and alignment passed to some are ignored, as
// the allocator finds both from the block.
void operator delete(void* block) noexcept { deleteBlock(block); }
void operator delete[](void* block) noexcept { deleteBlock(block); }
void operator delete(void* block, std::size_t) noexcept { deleteBlock(block); }
void operator delete[](void* block, std::size_t) noexcept { deleteBlock(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { deleteBlock(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { deleteBlock(block); }
void operator delete(void* block, std::align_val_t) noexcept { deleteBlock(block); }
void operator delete[](void* block, std::align_val_t) noexcept { deleteBlock(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { deleteBlock(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { deleteBlock(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { deleteBlock(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { deleteBlock(block); }

#endif
#endif

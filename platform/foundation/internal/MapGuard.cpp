#include "platform/foundation/internal/MapGuard.h"

#include "platform/foundation/Log.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>

namespace fnd::internal {

namespace map_guard {

// Read by the signal handler: atomics only, no lock.
struct Range {
    std::atomic<std::uintptr_t> begin{0}; // 0: free
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> cut{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

Range ranges[kGuardedMaps];
std::mutex claiming;
bool toldFull = false; // since a slot was last given back
struct sigaction unguarded;
std::uintptr_t pageSize = 4096;

void onBusError(int signal, siginfo_t* info, void* context)
{
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Range& range : ranges) {
        const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = range.end.load(std::memory_order_acquire);
        // A slot given back and taken again meanwhile is another map's.
        if (begin == 0 || at < begin || at >= end || range.begin.load(std::memory_order_acquire) != begin)
            continue;
        // Every page from the faulting one on is past the file's new end.
        const std::uintptr_t page = at & ~(pageSize - 1);
        if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED) {
            range.cut.store(true, std::memory_order_release);
            return;
        }
    }
    // Not a guarded map's fault: what would have happened without the guard.
    if ((unguarded.sa_flags & SA_SIGINFO) && unguarded.sa_sigaction) {
        unguarded.sa_sigaction(signal, info, context);
    } else if (unguarded.sa_handler != SIG_DFL && unguarded.sa_handler != SIG_IGN) {
        unguarded.sa_handler(signal);
    } else {
        ::signal(SIGBUS, SIG_DFL); // the fault repeats and stops the program
    }
}

bool installed()
{
    static const bool done = [] {
        pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction guard {};
        guard.sa_sigaction = &onBusError;
        guard.sa_flags = SA_SIGINFO | SA_NODEFER | SA_RESTART;
        sigemptyset(&guard.sa_mask);
        return ::sigaction(SIGBUS, &guard, &unguarded) == 0;
    }();
    return done;
}

} // namespace map_guard

int guardMap(const void* begin, std::size_t bytes)
{
    using namespace map_guard;
    if (!begin || bytes == 0 || !installed())
        return -1;
    std::lock_guard lock(claiming);
    for (int slot = 0; slot < kGuardedMaps; ++slot) {
        Range& range = ranges[slot];
        if (range.begin.load(std::memory_order_relaxed) != 0)
            continue;
        const auto from = reinterpret_cast<std::uintptr_t>(begin);
        range.cut.store(false, std::memory_order_relaxed);
        range.end.store(from + bytes, std::memory_order_relaxed);
        range.begin.store(from, std::memory_order_release); // guarded from here on
        return slot;
    }
    if (!std::exchange(toldFull, true))
        logWarning("every guard of mapped files is taken: files are read whole until one is free");
    return -1;
}

bool mapWasCut(int slot)
{
    return slot >= 0 && slot < kGuardedMaps && map_guard::ranges[slot].cut.load(std::memory_order_acquire);
}

void unguardMap(int slot)
{
    if (slot < 0 || slot >= kGuardedMaps)
        return;
    map_guard::Range& range = map_guard::ranges[slot];
    std::lock_guard lock(map_guard::claiming);
    range.begin.store(0, std::memory_order_release);
    range.end.store(0, std::memory_order_release);
    map_guard::toldFull = false;
}

} // namespace fnd::internal

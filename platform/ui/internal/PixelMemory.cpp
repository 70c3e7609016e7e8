#include "platform/ui/internal/PixelMemory.h"

#include "platform/ui/internal/Pages.h"

#include "platform/foundation/RunLoop.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace ui::detail {

namespace {

// Memory for bitmaps, kept once let go and handed out again. A bitmap made
// here paints straight on a kept buffer and gives it back when its last
// copy goes, on whatever thread.
class PixelMemory {
public:
    static PixelMemory& shared()
    {
        static auto* memory = new PixelMemory(); // outlives every bitmap
        return *memory;
    }

    QImage take(QSize pixels, QImage::Format format, PixelUse use)
    {
        const auto bytesPerLine = static_cast<qsizetype>(pixels.width()) * 4;
        const auto bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(pixels.height());
        if (bytes < kSmallest) {
            // The allocator itself serves small ones from pages it keeps.
            return QImage(pixels, format);
        }
        Ticket* ticket = nullptr;
        {
            std::lock_guard lock(mutex_);
            // The smallest buffer that holds it without wasting much, the
            // most recently given back of those, whose pages are warmest.
            auto best = free_.end();
            for (auto it = free_.begin(); it != free_.end(); ++it)
                if (fits(it->capacity, bytes) && (best == free_.end() || it->capacity <= best->capacity))
                    best = it;
            // A brief one takes the smallest that holds it: fresh memory
            // costs more than a frame, and the buffer is back within it.
            if (best == free_.end() && use == PixelUse::Brief)
                for (auto it = free_.begin(); it != free_.end(); ++it)
                    if (it->capacity >= bytes && (best == free_.end() || it->capacity <= best->capacity))
                        best = it;
            if (best != free_.end()) {
                ticket = new Ticket{best->buffer, best->capacity};
                freeBytes_ -= best->capacity;
                free_.erase(best);
            }
        }
        if (!ticket) {
            const std::size_t capacity = capacityFor(bytes);
            auto* buffer = mapPages(capacity, Pages::Large);
            if (!buffer)
                return {};
            makePages(buffer, capacity); // every pixel is written
            ticket = new Ticket{buffer, capacity};
        }
        return QImage(ticket->buffer, pixels.width(), pixels.height(), bytesPerLine, format, &PixelMemory::giveBack,
                      ticket);
    }

    std::size_t freeBytes()
    {
        std::lock_guard lock(mutex_);
        return freeBytes_;
    }

    bool ready(QSize pixels, std::size_t count, std::size_t step)
    {
        const std::size_t bytes = static_cast<std::size_t>(pixels.width()) * 4 * static_cast<std::size_t>(pixels.height());
        if (bytes < kSmallest)
            return true;
        if (!readying_.buffer) {
            const std::size_t capacity = capacityFor(bytes);
            {
                std::lock_guard lock(mutex_);
                const auto fitting = std::count_if(free_.begin(), free_.end(),
                                                   [&](const Ticket& t) { return fits(t.capacity, bytes); });
                // Kept free, they make way for others let go longer ago, never for each other.
                if (static_cast<std::size_t>(fitting) >= std::min(count, kMaxFreePixelBytes / capacity))
                    return true;
            }
            readying_.buffer = mapPages(capacity, Pages::Small);
            if (!readying_.buffer)
                return true;
            readying_.capacity = capacity;
            readying_.made = 0;
        }
        const std::size_t made = std::min(step, readying_.capacity - readying_.made);
        std::memset(readying_.buffer + readying_.made, 0, made);
        readying_.made += made;
        if (readying_.made == readying_.capacity) {
            giveBack(new Ticket{readying_.buffer, readying_.capacity});
            readying_ = {};
        }
        return false; // the next call counts again
    }

    bool firstToReady(QSize pixels)
    {
        std::lock_guard lock(mutex_);
        if (std::find(readiedSizes_.begin(), readiedSizes_.end(), pixels) != readiedSizes_.end())
            return false;
        readiedSizes_.push_back(pixels);
        return true;
    }

    void passTime(double now)
    {
        {
            std::lock_guard lock(mutex_);
            if (lastFrame_ && now > *lastFrame_)
                active_ += std::min(now - *lastFrame_, kMostCountedBetweenFrames);
            lastFrame_ = now;
        }
        scheduleGivingBack(now);
    }

    void reset()
    {
        std::vector<Ticket> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(free_);
            freeBytes_ = 0;
            readiedSizes_.clear();
            lastFrame_.reset();
            active_ = 0;
        }
        if (restWait_.use_count() > 1)
            fnd::RunLoop::main().cancel(restWaitId_);
        if (readying_.buffer)
            dropped.push_back({readying_.buffer, readying_.capacity});
        readying_ = {};
        for (const Ticket& buffer : dropped)
            ::munmap(buffer.buffer, buffer.capacity);
    }

private:
    static constexpr std::size_t kSmallest = std::size_t{64} << 10;
    static constexpr std::size_t kPage = 4096;
    static constexpr std::size_t kLargePage = std::size_t{2} << 20;
    // At most this much of the time between two frames counts as use: a
    // screen left standing costs no fresh memory when it moves again.
    static constexpr double kMostCountedBetweenFrames = 5;

    // Whether a buffer of `capacity` bytes serves a bitmap of `bytes`
    // without wasting much.
    static bool fits(std::size_t capacity, std::size_t bytes)
    {
        return capacity >= bytes && capacity <= capacityFor(bytes) + bytes / 4 + kSmallest;
    }

    // Whole large pages where they waste little.
    static std::size_t capacityFor(std::size_t bytes)
    {
        const std::size_t large = (bytes + kLargePage - 1) / kLargePage * kLargePage;
        return large - bytes <= bytes / 8 ? large : (bytes + kPage - 1) / kPage * kPage;
    }

    // Memory of its own for a bitmap, for a bitmap wanted now on large
    // pages where the system has them: a fresh bitmap then costs a fault per
    // 2 MB instead of one per 4 KB, and a fault is dear where pages are
    // mapped through a hypervisor. Memory made ready ahead stays on small
    // pages: a large one may cost the system tens of milliseconds of
    // compaction to find, more than a slice between frames may take, while
    // small ones are made a share at a time.
    enum class Pages { Small, Large };
    static uchar* mapPages(std::size_t capacity, Pages pages)
    {
        const std::size_t mapped = capacity + kLargePage;
        void* raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED)
            return nullptr;
        const auto from = reinterpret_cast<std::uintptr_t>(raw);
        const auto start = (from + kLargePage - 1) & ~(kLargePage - 1);
        if (start > from)
            ::munmap(raw, start - from);
        if (const std::size_t tail = from + mapped - (start + capacity); tail > 0)
            ::munmap(reinterpret_cast<void*>(start + capacity), tail);
        auto* buffer = reinterpret_cast<uchar*>(start);
        ::madvise(buffer, capacity, pages == Pages::Large ? MADV_HUGEPAGE : MADV_NOHUGEPAGE); // only a hint
        return buffer;
    }

    struct Ticket {
        uchar* buffer;
        std::size_t capacity;
        double freedAt = 0; // on the clock of passTime(), while kept free
    };

    // When buffer `t`'s time is up, by the frames' clock, with no frame
    // after the last: a rest counts up to kMostCountedBetweenFrames. None
    // when no frame has counted time yet. Under the lock.
    std::optional<double> dueAt(const Ticket& t) const
    {
        if (!lastFrame_)
            return std::nullopt;
        return *lastFrame_ + (kUnusedPixelSeconds - (active_ - t.freedAt));
    }
    bool isDue(const Ticket& t, double now) const
    {
        const auto at = dueAt(t);
        return at && *at <= now && *at <= *lastFrame_ + kMostCountedBetweenFrames;
    }

    // Unmapping takes a millisecond or more a screen of small pages, so it
    // is no frame's work: what is due goes back after the frame, a buffer a
    // turn; what falls due while no frame comes goes back then.
    void scheduleGivingBack(double now)
    {
        std::optional<double> next;
        {
            std::lock_guard lock(mutex_);
            // The longest unused first, whose time is up first.
            if (!free_.empty())
                next = dueAt(free_.front());
            if (next && *next > *lastFrame_ + kMostCountedBetweenFrames)
                next.reset(); // a rest counts too little to reach it
        }
        if (!next)
            return;
        auto& loop = fnd::RunLoop::main();
        if (*next <= now) {
            if (afterFrame_.use_count() == 1)
                loop.postBetweenFrames(turnHolding(afterFrame_, Turn::BetweenFrames));
            return;
        }
        if (restWait_.use_count() > 1) {
            if (restWaitAt_ <= *next)
                return; // it comes first and looks again
            loop.cancel(restWaitId_);
        }
        restWaitAt_ = *next;
        restWaitId_ = loop.quietlyAfter(*next - now, turnHolding(restWait_, Turn::AtRest));
    }

    // A turn that holds `token` while it waits, so that the token's count
    // tells whether one waits; a run loop that drops it (between tests)
    // lets the next be scheduled.
    enum class Turn { BetweenFrames, AtRest };
    static fnd::RunLoop::Task turnHolding(const std::shared_ptr<int>& token, Turn turn)
    {
        return [token = std::shared_ptr<int>(token), turn]() mutable {
            token.reset(); // it waits no longer
            shared().giveBackDue(turn);
        };
    }

    // Between frames a buffer a turn, so that no turn runs long; at rest,
    // where no frame waits, all that is due.
    void giveBackDue(Turn turn)
    {
        const double now = fnd::RunLoop::main().now();
        std::vector<Ticket> dropped;
        {
            std::lock_guard lock(mutex_);
            for (auto it = free_.begin(); it != free_.end();) {
                if (isDue(*it, now)) {
                    freeBytes_ -= it->capacity;
                    dropped.push_back(*it);
                    it = free_.erase(it);
                    if (turn == Turn::BetweenFrames)
                        break;
                } else {
                    ++it;
                }
            }
        }
        for (const Ticket& buffer : dropped)
            ::munmap(buffer.buffer, buffer.capacity);
        scheduleGivingBack(now); // at rest nothing is left due: it only waits again
    }

    static void giveBack(void* info)
    {
        auto* ticket = static_cast<Ticket*>(info);
        PixelMemory& memory = shared();
        std::vector<Ticket> dropped;
        {
            std::lock_guard lock(memory.mutex_);
            memory.free_.push_back({ticket->buffer, ticket->capacity, memory.active_});
            memory.freeBytes_ += ticket->capacity;
            // The longest unused go first.
            while (memory.freeBytes_ > kMaxFreePixelBytes) {
                dropped.push_back(memory.free_.front());
                memory.freeBytes_ -= memory.free_.front().capacity;
                memory.free_.erase(memory.free_.begin());
            }
        }
        for (const Ticket& buffer : dropped)
            ::munmap(buffer.buffer, buffer.capacity);
        delete ticket;
    }

    std::mutex mutex_;
    std::vector<Ticket> free_; // least recently given back first
    std::size_t freeBytes_ = 0;
    std::vector<QSize> readiedSizes_;
    // Time the screens were in use, by the frames' clock.
    std::optional<double> lastFrame_;
    double active_ = 0;
    // Giving back waiting for its turn (main thread): after a frame, or a
    // rest's until the next buffer's time is up.
    std::shared_ptr<int> afterFrame_ = std::make_shared<int>();
    std::shared_ptr<int> restWait_ = std::make_shared<int>();
    double restWaitAt_ = 0;
    fnd::RunLoop::TaskId restWaitId_ = 0;
    // A buffer being made ready, by the one thread that readies them.
    struct Readying {
        uchar* buffer = nullptr;
        std::size_t capacity = 0;
        std::size_t made = 0;
    } readying_;
};

} // namespace

QImage takePixels(QSize pixels, QImage::Format format, PixelUse use)
{
    return PixelMemory::shared().take(pixels, format, use);
}

std::size_t freePixelBytes() { return PixelMemory::shared().freeBytes(); }

bool readyPixels(QSize pixels, std::size_t count, std::size_t step)
{
    return PixelMemory::shared().ready(pixels, count, step);
}

bool firstToReady(QSize pixels) { return PixelMemory::shared().firstToReady(pixels); }

void passPixelTime(double now) { PixelMemory::shared().passTime(now); }

void resetPixelMemoryForTesting() { PixelMemory::shared().reset(); }

} // namespace ui::detail

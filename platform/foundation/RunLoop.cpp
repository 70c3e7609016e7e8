#include "platform/foundation/RunLoop.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

namespace fnd {

TimeInterval SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct RunLoop::Impl {
    // Delayed calls live in cells. Calls due at the same time share a bucket
    // and run in the order scheduled; a binary heap orders the buckets by due
    // time, so timers made together cost one heap entry. Buckets and cells
    // are reused and the due times are found by open addressing, so a call
    // due at its own instant allocates nothing either. A cancelled call
    // frees its cell at once (its captures go with it) and leaves a stale id
    // in its bucket that is skipped when reached.
    struct Cell {
        TaskId id = 0; // 0: free
        Task task;
    };
    // A bucket's ids: the first inline (most due times have one call), the
    // rest in a vector that keeps its capacity for the bucket's next use.
    class Ids {
    public:
        void push_back(TaskId id)
        {
            if (size_ == 0)
                first_ = id;
            else
                more_.push_back(id);
            ++size_;
        }
        std::size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        TaskId operator[](std::size_t k) const { return k == 0 ? first_ : more_[k - 1]; }
        void clear()
        {
            size_ = 0;
            more_.clear();
        }
        // Keeps, in order, the ids from `from` on that `keep` accepts.
        template <class Keep>
        void retain(std::size_t from, Keep keep)
        {
            std::size_t out = 0;
            for (std::size_t k = from; k < size_; ++k)
                if (const TaskId id = (*this)[k]; keep(id)) {
                    if (out == 0)
                        first_ = id;
                    else
                        more_[out - 1] = id;
                    ++out;
                }
            size_ = out;
            more_.resize(out > 0 ? out - 1 : 0);
        }

    private:
        TaskId first_ = 0;
        std::vector<TaskId> more_;
        std::size_t size_ = 0;
    };
    struct Bucket {
        TimeInterval when = 0;
        Ids ids;
        std::size_t next = 0; // ids before it have run or were cancelled
    };
    struct Entry {
        TimeInterval when;
        std::uint32_t bucket;
        // std::push_heap keeps the greatest on top: the earliest is greatest.
        bool operator<(const Entry& o) const { return when > o.when; }
    };

    // The due times of the buckets in the heap: linear probing over a flat
    // table, erased by shifting back (no tombstones).
    class TimeIndex {
    public:
        // The bucket index kept for `when`, and whether `when` was new.
        std::pair<std::uint32_t*, bool> findOrAdd(TimeInterval when)
        {
            if ((count_ + 1) * 2 > slots_.size())
                grow();
            std::size_t at = hash(when) & mask();
            for (; slots_[at].used; at = (at + 1) & mask())
                if (slots_[at].when == when)
                    return {&slots_[at].bucket, false};
            slots_[at] = Slot{when, 0, true};
            ++count_;
            return {&slots_[at].bucket, true};
        }
        void erase(TimeInterval when)
        {
            if (slots_.empty())
                return;
            std::size_t hole = hash(when) & mask();
            while (slots_[hole].used && slots_[hole].when != when)
                hole = (hole + 1) & mask();
            if (!slots_[hole].used)
                return;
            for (std::size_t next = (hole + 1) & mask(); slots_[next].used; next = (next + 1) & mask()) {
                const std::size_t home = hash(slots_[next].when) & mask();
                if (((next - home) & mask()) >= ((next - hole) & mask())) {
                    slots_[hole] = slots_[next];
                    hole = next;
                }
            }
            slots_[hole].used = false;
            --count_;
        }
        void clear()
        {
            slots_.clear();
            count_ = 0;
        }

    private:
        struct Slot {
            TimeInterval when = 0;
            std::uint32_t bucket = 0;
            bool used = false;
        };
        static std::size_t hash(TimeInterval when)
        {
            if (when == 0)
                when = 0; // -0 is 0
            std::uint64_t bits = 0;
            std::memcpy(&bits, &when, sizeof bits);
            bits ^= bits >> 30;
            bits *= 0xbf58476d1ce4e5b9ull;
            bits ^= bits >> 27;
            bits *= 0x94d049bb133111ebull;
            bits ^= bits >> 31;
            return static_cast<std::size_t>(bits);
        }
        std::size_t mask() const { return slots_.size() - 1; }
        void grow()
        {
            std::vector<Slot> old = std::move(slots_);
            slots_.assign(std::max<std::size_t>(16, old.size() * 2), Slot{});
            count_ = 0;
            for (const Slot& slot : old)
                if (slot.used)
                    *findOrAdd(slot.when).first = slot.bucket;
        }
        std::vector<Slot> slots_;
        std::size_t count_ = 0;
    };

    std::mutex postedMutex;
    std::vector<Task> posted;

    std::vector<Cell> cells;
    std::vector<std::uint32_t> freeCells;
    std::vector<Bucket> buckets;
    std::vector<std::uint32_t> freeBuckets;
    TimeIndex bucketAt; // the buckets in the heap
    std::vector<Entry> heap;
    std::size_t live = 0;
    std::size_t stored = 0; // ids waiting in buckets, stale ones included
    std::uint64_t nextSeq = 1;

    bool execMode = false;
    QEventLoop* loop = nullptr;
    QTimer* wakeTimer = nullptr;
    std::optional<TimeInterval> armedFor; // when the wake timer is due, while it runs
    std::atomic<bool> wakePosted{false};
    int exitCode = 0;

    // An id names its cell in the low 32 bits and a sequence above them, so
    // a reused cell never answers to an old id.
    static std::uint32_t cellOf(TaskId id) { return static_cast<std::uint32_t>(id); }
    bool isLive(TaskId id) const
    {
        auto cell = cellOf(id);
        return cell < cells.size() && cells[cell].id == id;
    }

    template <class T>
    static std::uint32_t take(std::vector<T>& items, std::vector<std::uint32_t>& free)
    {
        if (free.empty()) {
            items.emplace_back();
            return static_cast<std::uint32_t>(items.size() - 1);
        }
        auto index = free.back();
        free.pop_back();
        return index;
    }

    TaskId add(TimeInterval when, Task task)
    {
        const auto cell = take(cells, freeCells);
        const TaskId id = (nextSeq++ << 32) | cell;
        cells[cell] = Cell{id, std::move(task)};
        auto [slot, isNew] = bucketAt.findOrAdd(when);
        if (isNew) {
            *slot = take(buckets, freeBuckets);
            buckets[*slot].when = when;
            heap.push_back(Entry{when, *slot});
            std::push_heap(heap.begin(), heap.end());
        }
        buckets[*slot].ids.push_back(id);
        ++live;
        ++stored;
        return id;
    }

    Task release(TaskId id)
    {
        auto& cell = cells[cellOf(id)];
        Task task = std::move(cell.task);
        cell = Cell{};
        freeCells.push_back(cellOf(id));
        --live;
        return task;
    }

    bool remove(TaskId id)
    {
        if (!isLive(id))
            return false;
        release(id);
        if (stored > 64 && stored > 2 * live)
            compact();
        return true;
    }

    // Stale ids never outnumber live ones for long.
    void compact()
    {
        stored = 0;
        for (auto& bucket : buckets) {
            auto& ids = bucket.ids;
            ids.retain(std::min(bucket.next, ids.size()), [this](TaskId id) { return isLive(id); });
            bucket.next = 0;
            stored += ids.size();
        }
        std::erase_if(heap, [this](const Entry& e) {
            if (!buckets[e.bucket].ids.empty())
                return false;
            closeBucket(e.bucket);
            return true;
        });
        std::make_heap(heap.begin(), heap.end());
    }

    void closeBucket(std::uint32_t index)
    {
        auto& bucket = buckets[index];
        bucketAt.erase(bucket.when);
        stored -= bucket.ids.size() - std::min(bucket.next, bucket.ids.size());
        bucket.ids.clear(); // keeps its capacity for the next use
        bucket.next = 0;
        freeBuckets.push_back(index);
    }

    // The earliest bucket with a live call, spent ones dropped; null when none.
    Bucket* earliestBucket()
    {
        while (!heap.empty()) {
            const auto index = heap.front().bucket;
            auto& bucket = buckets[index];
            while (bucket.next < bucket.ids.size() && !isLive(bucket.ids[bucket.next])) {
                ++bucket.next;
                --stored;
            }
            if (bucket.next < bucket.ids.size())
                return &bucket;
            std::pop_heap(heap.begin(), heap.end());
            heap.pop_back();
            closeBucket(index);
        }
        return nullptr;
    }

    std::optional<TimeInterval> earliest()
    {
        const Bucket* bucket = earliestBucket();
        return bucket ? std::optional(bucket->when) : std::nullopt;
    }

    // Takes the earliest call when it is due by `now`.
    std::optional<Task> takeDue(TimeInterval now)
    {
        Bucket* bucket = earliestBucket();
        if (!bucket || bucket->when > now)
            return std::nullopt;
        const TaskId id = bucket->ids[bucket->next++];
        --stored;
        return release(id);
    }

    void clear()
    {
        cells.clear();
        freeCells.clear();
        buckets.clear();
        freeBuckets.clear();
        bucketAt.clear();
        heap.clear();
        live = 0;
        stored = 0;
    }
};

RunLoop& RunLoop::main()
{
    static RunLoop* instance = new RunLoop(); // lives for the process; never torn down mid-exit
    return *instance;
}

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()), clock_(std::make_shared<SystemClock>()) {}
RunLoop::~RunLoop() = default;

void RunLoop::setClock(std::shared_ptr<Clock> clock) { clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>(); }

void RunLoop::post(Task task)
{
    {
        std::lock_guard lock(impl_->postedMutex);
        impl_->posted.push_back(std::move(task));
    }
    if (impl_->execMode) {
        // One pass of the event loop runs every post made before it.
        if (!impl_->wakePosted.exchange(true))
            if (auto* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [this] { runPending(); }, Qt::QueuedConnection);
    } else if (auto* app = QCoreApplication::instance()) {
        // A runUntil() waiting for events wakes to run it.
        if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            dispatcher->wakeUp();
    }
}

RunLoop::TaskId RunLoop::scheduleAt(TimeInterval when, Task task)
{
    TaskId id = impl_->add(when, std::move(task));
    if (impl_->execMode && (!impl_->armedFor || when < *impl_->armedFor))
        armWakeTimer();
    return id;
}

RunLoop::TaskId RunLoop::after(TimeInterval delay, Task task)
{
    return scheduleAt(now() + (delay > 0 ? delay : 0), std::move(task));
}

bool RunLoop::cancel(TaskId id)
{
    return impl_->remove(id);
}

std::size_t RunLoop::pendingCount() const { return impl_->live; }

void RunLoop::reset()
{
    impl_->clear();
    std::lock_guard lock(impl_->postedMutex);
    impl_->posted.clear();
}

namespace {
// Runs what is ready at this moment; true when anything ran.
bool runReady(RunLoop::Impl& impl, TimeInterval now)
{
    bool ran = false;
    std::vector<RunLoop::Task> batch;
    {
        std::lock_guard lock(impl.postedMutex);
        batch.swap(impl.posted);
    }
    if (!batch.empty()) {
        for (auto& task : batch)
            task();
        ran = true;
        // The emptied buffer takes the next posts.
        batch.clear();
        std::lock_guard lock(impl.postedMutex);
        if (impl.posted.empty())
            impl.posted.swap(batch);
    }
    // One due task at a time: each may schedule or cancel others.
    while (auto task = impl.takeDue(now)) {
        (*task)();
        ran = true;
    }
    return ran;
}

bool processQtEvents()
{
    if (!QCoreApplication::instance())
        return false;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
}
} // namespace

void RunLoop::runUntilIdle()
{
    // Bounded so that a task re-posting itself forever cannot hang a test.
    for (int round = 0; round < 100000; ++round) {
        bool qt = processQtEvents();
        bool ran = runReady(*impl_, now());
        if (!qt && !ran)
            break;
    }
    armWakeTimer();
}

void RunLoop::runPending()
{
    // Called from the event loop, which handles its own events between
    // passes: one round of what is ready, with no nested event pass.
    impl_->wakePosted = false;
    impl_->armedFor.reset();
    runReady(*impl_, now());
    armWakeTimer();
}

void RunLoop::armWakeTimer()
{
    if (!impl_->execMode || !impl_->wakeTimer)
        return;
    const auto next = impl_->earliest();
    impl_->armedFor = next;
    if (!next) {
        impl_->wakeTimer->stop();
        return;
    }
    const double wait = *next - now();
    impl_->wakeTimer->start(std::max(0, static_cast<int>(wait * 1000.0 + 0.999)));
}

void RunLoop::advance(TimeInterval seconds)
{
    if (!clock_->isManual()) {
        auto deadline = now() + seconds;
        runUntil([&] { return now() >= deadline; }, seconds + 1.0);
        return;
    }
    auto& manual = static_cast<ManualClock&>(*clock_);
    const TimeInterval target = manual.now() + seconds;
    runUntilIdle();
    for (auto next = impl_->earliest(); next && *next <= target; next = impl_->earliest()) {
        manual.set(std::max(manual.now(), *next));
        runUntilIdle();
    }
    manual.set(target);
    runUntilIdle();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeout)
{
    using steady = std::chrono::steady_clock;
    const auto deadline = steady::now() + std::chrono::duration_cast<steady::duration>(std::chrono::duration<double>(realTimeout));
    // `done` may turn true on another thread without an event reaching this
    // one: it is looked at again at least this often.
    constexpr auto kRecheck = std::chrono::milliseconds(2);
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        runUntilIdle();
        if (done())
            return true;
        const auto start = steady::now();
        if (start >= deadline)
            return false;
        auto* dispatcher = QCoreApplication::instance() ? QAbstractEventDispatcher::instance() : nullptr;
        if (!dispatcher)
            continue;
        // Sleeps until a socket, timer or posted event arrives, the next
        // delayed call is due, or the recheck comes.
        auto wait = std::min<steady::duration>(deadline - start, kRecheck);
        if (!clock_->isManual())
            if (const auto next = impl_->earliest())
                wait = std::min<steady::duration>(
                    wait, std::chrono::duration_cast<steady::duration>(
                              std::chrono::duration<double>(std::max(0.0, *next - now()))));
        wake.start(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
        dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
    }
}

int RunLoop::exec()
{
    if (!QCoreApplication::instance())
        return -1;
    impl_->execMode = true;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] { runPending(); });
    impl_->wakeTimer = &timer;
    QEventLoop loop;
    impl_->loop = &loop;
    impl_->wakePosted = true;
    QMetaObject::invokeMethod(&loop, [this] { runPending(); }, Qt::QueuedConnection);
    loop.exec();
    impl_->loop = nullptr;
    impl_->wakeTimer = nullptr;
    impl_->armedFor.reset();
    impl_->execMode = false;
    return impl_->exitCode;
}

void RunLoop::quit(int code)
{
    impl_->exitCode = code;
    if (impl_->loop)
        impl_->loop->quit();
}

// ---- Timer ----

Timer::Timer(TimeInterval interval, bool repeats, Handler handler)
    : interval_(interval), repeats_(repeats), handler_(std::move(handler))
{
}

std::shared_ptr<Timer> Timer::scheduled(TimeInterval interval, bool repeats, Handler handler,
                                        std::optional<TimeInterval> firstFire)
{
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(handler)));
    auto& loop = RunLoop::main();
    timer->arm(firstFire.value_or(loop.now() + interval));
    return timer;
}

void Timer::arm(TimeInterval when)
{
    fireDate_ = when;
    // The run loop owns a valid timer through this capture.
    pending_ = RunLoop::main().scheduleAt(when, [self = shared_from_this()] {
        self->pending_ = 0;
        self->fire();
    });
}

void Timer::fire()
{
    if (!valid_)
        return;
    auto keep = shared_from_this();
    if (handler_)
        handler_(*this);
    if (!valid_)
        return;
    if (!repeats_) {
        invalidate();
        return;
    }
    if (pending_ == 0) {
        auto& loop = RunLoop::main();
        TimeInterval next = fireDate_ + interval_;
        if (next <= loop.now())
            next = loop.now() + interval_; // missed fires are skipped, not replayed
        arm(next);
    }
}

void Timer::invalidate()
{
    valid_ = false;
    if (pending_ != 0) {
        RunLoop::main().cancel(pending_);
        pending_ = 0;
    }
    handler_ = nullptr;
}

// ---- TimerSource ----

std::shared_ptr<TimerSource> TimerSource::create(TimeInterval interval, TimeInterval /*leeway*/)
{
    return std::shared_ptr<TimerSource>(new TimerSource(interval));
}

void TimerSource::resume()
{
    if (cancelled_ || timer_)
        return;
    std::weak_ptr<TimerSource> weak = weak_from_this();
    timer_ = Timer::scheduled(
        interval_, true,
        [weak](Timer&) {
            if (auto self = weak.lock(); self && !self->cancelled_ && self->handler_)
                self->handler_();
        },
        RunLoop::main().now());
}

void TimerSource::cancel()
{
    cancelled_ = true;
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

} // namespace fnd

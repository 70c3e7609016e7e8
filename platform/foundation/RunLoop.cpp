#include "platform/foundation/RunLoop.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace fnd {

TimeInterval SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct RunLoop::Impl {
    // Delayed calls live in cells; a binary heap holds one entry per call,
    // ordered by due time and then by the order scheduled, so a call costs a
    // cell and a heap slot whatever its due time (both reused). A cancelled
    // call frees its cell at once (its captures go with it) and leaves a
    // stale entry in the heap that is skipped when reached.
    struct Cell {
        TaskId id = 0; // 0: free
        Task task;
    };
    struct Entry {
        TimeInterval when;
        TaskId id; // its sequence, above the cell, keeps calls due together in order
        // std::push_heap keeps the greatest on top: the earliest is greatest.
        bool operator<(const Entry& o) const
        {
            return when != o.when ? when > o.when : (id >> 32) > (o.id >> 32);
        }
    };

    std::mutex postedMutex;
    std::vector<Task> posted;

    std::vector<Cell> cells;
    std::vector<std::uint32_t> freeCells;
    std::vector<Entry> heap;
    std::size_t live = 0;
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

    TaskId add(TimeInterval when, Task task)
    {
        std::uint32_t cell = 0;
        if (freeCells.empty()) {
            cells.emplace_back();
            cell = static_cast<std::uint32_t>(cells.size() - 1);
        } else {
            cell = freeCells.back();
            freeCells.pop_back();
        }
        const TaskId id = (nextSeq++ << 32) | cell;
        cells[cell].id = id;
        cells[cell].task = std::move(task);
        heap.push_back(Entry{when, id});
        std::push_heap(heap.begin(), heap.end());
        ++live;
        return id;
    }

    Task release(TaskId id)
    {
        auto& cell = cells[cellOf(id)];
        Task task = std::move(cell.task);
        cell.task = nullptr;
        cell.id = 0;
        freeCells.push_back(cellOf(id));
        --live;
        return task;
    }

    bool remove(TaskId id)
    {
        if (!isLive(id))
            return false;
        release(id);
        // Stale entries never outnumber live ones for long.
        if (heap.size() > 64 && heap.size() > 3 * live) {
            std::erase_if(heap, [this](const Entry& e) { return !isLive(e.id); });
            std::make_heap(heap.begin(), heap.end());
        }
        return true;
    }

    // The earliest live entry, stale ones dropped; null when none.
    const Entry* earliestEntry()
    {
        while (!heap.empty()) {
            if (isLive(heap.front().id))
                return &heap.front();
            std::pop_heap(heap.begin(), heap.end());
            heap.pop_back();
        }
        return nullptr;
    }

    std::optional<TimeInterval> earliest()
    {
        const Entry* entry = earliestEntry();
        return entry ? std::optional(entry->when) : std::nullopt;
    }

    // Takes the earliest call when it is due by `now`.
    std::optional<Task> takeDue(TimeInterval now)
    {
        const Entry* entry = earliestEntry();
        if (!entry || entry->when > now)
            return std::nullopt;
        const TaskId id = entry->id;
        std::pop_heap(heap.begin(), heap.end());
        heap.pop_back();
        return release(id);
    }

    void clear()
    {
        cells.clear();
        freeCells.clear();
        heap.clear();
        live = 0;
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

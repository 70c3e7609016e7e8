#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Log.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QSocketNotifier>
#include <QtCore/QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <semaphore.h>
#include <sys/eventfd.h>
#include <unistd.h>

#if PG_MIMALLOC
#include <mimalloc.h>
#endif

namespace fnd {

TimeInterval SystemClock::now() const
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct RunLoop::Impl {
    // Delayed calls live in cells; the queue holds only each call's due time,
    // as a key whose bits order like the times, and its id. New calls are
    // appended unsorted and ordered when the next due call is asked for: a
    // large batch by a radix sort merged into the sorted run (linear, however
    // many distinct due times), a few (a repeating timer re-arming) into a
    // small heap beside the run, so neither re-orders everything. Ties go by
    // id, whose high bits count the calls scheduled: calls due at the same
    // instant run in the order scheduled. A cancelled call frees its cell at
    // once (its captures go with it) and leaves a stale entry that is skipped
    // when reached.
    struct Cell {
        TaskId id = 0; // 0: free
        Task task;
    };
    struct Entry {
        std::uint64_t key;
        TaskId id;
        bool operator<(const Entry& o) const { return key != o.key ? key < o.key : id < o.id; }
    };
    static bool later(const Entry& a, const Entry& b) { return b < a; } // the heap's top is the earliest

    static std::uint64_t keyOf(TimeInterval when)
    {
        if (when == 0)
            when = 0; // -0 is 0
        const auto bits = std::bit_cast<std::uint64_t>(when);
        return bits >> 63 ? ~bits : bits | kSign;
    }
    static TimeInterval timeOf(std::uint64_t key)
    {
        return std::bit_cast<TimeInterval>(key & kSign ? key & ~kSign : ~key);
    }
    static constexpr std::uint64_t kSign = 1ull << 63;

    // Sorts calls in the order scheduled (ids rising). Many by a stable LSD
    // radix sort of their keys, a byte at a time, skipping the bytes all keys
    // share (due times close together differ only in their low bits); a few,
    // which a timer re-arming in a quiet loop brings, by comparison.
    static void sortAdded(std::vector<Entry>& items, std::vector<Entry>& spare)
    {
        if (items.size() < 64) {
            std::sort(items.begin(), items.end());
            return;
        }
        std::array<std::array<std::uint32_t, 256>, 8> counts{};
        for (const Entry& e : items)
            for (unsigned b = 0; b < 8; ++b)
                ++counts[b][(e.key >> (8 * b)) & 0xff];
        spare.resize(items.size());
        for (unsigned b = 0; b < 8; ++b) {
            auto& count = counts[b];
            if (count[(items.front().key >> (8 * b)) & 0xff] == items.size())
                continue;
            std::uint32_t at = 0;
            for (auto& c : count)
                at += std::exchange(c, at);
            for (const Entry& e : items)
                spare[count[(e.key >> (8 * b)) & 0xff]++] = e;
            items.swap(spare);
        }
    }

    std::mutex postedMutex;
    std::vector<Task> posted;
    int outsideWork = 0;   // with postedMutex
    bool awaiting = false; // with postedMutex: the main thread waits on `awoken`
    // Posted once for a wait by the post or end that ends it, and by a
    // signal's handler (a semaphore, as a condition cannot be, is posted
    // safely from one). A post left over wakes a later wait early, which
    // only pumps once more.
    sem_t awoken;

    Impl() { ::sem_init(&awoken, 0, 0); }
    ~Impl()
    {
        ::sem_destroy(&awoken);
        if (wakeWrite != wakeRead)
            ::close(wakeWrite);
        if (wakeRead >= 0)
            ::close(wakeRead);
    }

    // Opens what wakes the event loop, once: an eventfd, or a pipe where the
    // system refuses one (a sandbox's filter); false when neither opens.
    bool openWake()
    {
        if (wakeRead >= 0)
            return true;
        if (const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); fd >= 0) {
            wakeRead = wakeWrite = fd;
            return true;
        }
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        wakeRead = ends[0];
        wakeWrite = ends[1];
        return true;
    }

    void wakeEventLoop()
    {
        // Eight bytes, as an eventfd takes them; a full pipe is readable already.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeWrite, &one, sizeof one);
    }

    // Empties what woke it: an eventfd at one read, a pipe at a few.
    void takeWake()
    {
        std::array<char, 64> bytes;
        while (::read(wakeRead, bytes.data(), bytes.size()) > 0) {
        }
    }

    // With postedMutex held: true when the main thread is to be woken.
    bool takeAwaiting() { return std::exchange(awaiting, false); }

    std::function<void()> frameRequester;
    std::function<void()> changeObserver;
    std::vector<Task> afterFrame; // waiting for the next frame shown
    std::vector<Task> betweenFrames; // the same, asking for none, run quietly
    TimeInterval betweenSince = 0;   // when the first of them began to wait
    bool betweenDue = false;         // a frame was shown since
    TaskId frameWait = 0;         // runs them if no frame comes
    TaskId frameAt = 0;           // a frame asked for at a time
    TimeInterval frameAtTime = 0;

    std::vector<Cell> cells;
    std::vector<std::uint32_t> freeCells;
    // The few calls whose running is no change, apart from the cells,
    // which stay as small as a call needs.
    std::vector<TaskId> quietIds;
    std::vector<Entry> run; // sorted; entries before `head` are spent
    std::size_t head = 0;
    std::vector<Entry> few;   // a heap of calls added since the run was sorted
    std::vector<Entry> added; // unsorted, in the order scheduled
    std::vector<Entry> spare;
    std::size_t live = 0;
    std::size_t stored = 0; // entries waiting, stale ones included
    std::uint64_t nextSeq = 1;

    std::atomic<bool> execMode{false}; // read by posts from other threads
    // The time held for a gesture; 0 while time follows the clock. Painting
    // threads read the time too.
    std::atomic<TimeInterval> held{0};
    QEventLoop* loop = nullptr;
    QTimer* wakeTimer = nullptr;
    std::optional<TimeInterval> armedFor; // when the wake timer is due, while it runs
    std::atomic<bool> wakePosted{false};
    // Wakes the event loop for posts from any thread: a write here is read
    // by the loop's notifier before the posts run, and that pair is what a
    // thread sanitizer sees ordering the hand-off (a queued call through
    // Qt's own queue and wake-up would be ordered only by locks it cannot see).
    // Opened by exec(), before other threads' posts write to it.
    int wakeRead = -1;
    int wakeWrite = -1;
    int exitCode = 0;

    // An id names its cell in the low 32 bits and a sequence above them, so
    // a reused cell never answers to an old id.
    static std::uint32_t cellOf(TaskId id) { return static_cast<std::uint32_t>(id); }
    bool isLive(TaskId id) const
    {
        auto cell = cellOf(id);
        return cell < cells.size() && cells[cell].id == id;
    }

    TaskId add(TimeInterval when, Task&& task, bool quiet)
    {
        std::uint32_t cell;
        if (freeCells.empty()) {
            cell = static_cast<std::uint32_t>(cells.size());
            cells.emplace_back();
        } else {
            cell = freeCells.back();
            freeCells.pop_back();
        }
        const TaskId id = (nextSeq++ << 32) | cell;
        cells[cell].id = id;
        cells[cell].task = std::move(task);
        if (quiet)
            quietIds.push_back(id);
        added.push_back(Entry{keyOf(when), id});
        ++live;
        ++stored;
        return id;
    }

    // Whether the call was a quiet one; it is one no more.
    bool forgetQuiet(TaskId id)
    {
        const auto it = std::find(quietIds.begin(), quietIds.end(), id);
        if (it == quietIds.end())
            return false;
        *it = quietIds.back();
        quietIds.pop_back();
        return true;
    }

    Task release(TaskId id)
    {
        auto& cell = cells[cellOf(id)];
        Task task = std::move(cell.task);
        cell.task = nullptr;
        cell.id = 0;
        freeCells.push_back(cellOf(id));
        // With nothing left waiting, the next calls take cells from the
        // start again, in order, rather than scattered where the last ones ran.
        if (--live == 0)
            clear();
        return task;
    }

    bool remove(TaskId id)
    {
        if (!isLive(id))
            return false;
        forgetQuiet(id);
        release(id);
        if (stored > 64 && stored > 2 * live)
            compact();
        return true;
    }

    // Stale entries never outnumber live ones for long.
    void compact()
    {
        auto stale = [this](const Entry& e) { return !isLive(e.id); };
        run.erase(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
        std::erase_if(run, stale);
        std::erase_if(few, stale);
        std::make_heap(few.begin(), few.end(), later);
        std::erase_if(added, stale);
        stored = run.size() + few.size() + added.size();
    }

    // Puts the calls added since the last time in order. A batch that is
    // large beside the run (with the heap's calls) is sorted and merged, so
    // each call is moved a bounded number of times; a few go on the heap.
    void order()
    {
        if (added.empty())
            return;
        if ((few.size() + added.size()) * 4 < run.size() - head) {
            for (const Entry& e : added) {
                few.push_back(e);
                std::push_heap(few.begin(), few.end(), later);
            }
            added.clear();
            return;
        }
        sortAdded(added, spare);
        std::sort(few.begin(), few.end());
        mergeInto(few.begin(), few.end(), added);
        few.clear();
        mergeInto(run.begin() + static_cast<std::ptrdiff_t>(head), run.end(), added);
        run.swap(added);
        head = 0;
        added.clear();
    }

    // Merges the sorted [first, last) into the sorted `into`.
    void mergeInto(std::vector<Entry>::const_iterator first, std::vector<Entry>::const_iterator last,
                   std::vector<Entry>& into)
    {
        if (first == last)
            return;
        spare.resize(static_cast<std::size_t>(last - first) + into.size());
        std::merge(first, last, into.begin(), into.end(), spare.begin());
        into.swap(spare);
    }

    // The earliest live call's entry, stale ones dropped; null when none.
    const Entry* next()
    {
        order();
        while (head < run.size() && !isLive(run[head].id)) {
            ++head;
            --stored;
        }
        if (head == run.size()) {
            run.clear();
            head = 0;
        }
        while (!few.empty() && !isLive(few.front().id)) {
            std::pop_heap(few.begin(), few.end(), later);
            few.pop_back();
            --stored;
        }
        const Entry* first = run.empty() ? nullptr : &run[head];
        if (few.empty() || (first && *first < few.front()))
            return first;
        return &few.front();
    }

    std::optional<TimeInterval> earliest()
    {
        const Entry* e = next();
        return e ? std::optional(timeOf(e->key)) : std::nullopt;
    }

    // When the loop must wake next: the earliest call, or quiet work's turn.
    std::optional<TimeInterval> nextWake(TimeInterval now)
    {
        auto next = earliest();
        if (!betweenFrames.empty()) {
            const TimeInterval turn = betweenDue ? now : betweenSince + kFrameWait;
            if (!next || turn < *next)
                next = turn;
        }
        return next;
    }

    // Runs the quiet work whose turn has come (none of it counts as a change).
    void runBetweenFrames(TimeInterval now)
    {
        if (betweenFrames.empty() || (!betweenDue && now < betweenSince + kFrameWait))
            return;
        betweenDue = false;
        for (auto& task : std::exchange(betweenFrames, {}))
            task();
    }

    // Takes the earliest call when it is due by `now`.
    struct Due {
        Task task;
        bool quiet;
    };
    std::optional<Due> takeDue(TimeInterval now)
    {
        const Entry* e = next();
        if (!e || e->key > keyOf(now))
            return std::nullopt;
        const TaskId id = e->id;
        if (e == few.data()) {
            std::pop_heap(few.begin(), few.end(), later);
            few.pop_back();
        } else {
            ++head;
        }
        --stored;
        const bool quiet = forgetQuiet(id);
        return Due{release(id), quiet};
    }

    void clear()
    {
        cells.clear();
        freeCells.clear();
        quietIds.clear();
        run.clear();
        head = 0;
        few.clear();
        added.clear();
        live = 0;
        stored = 0;
    }
};

RunLoop& RunLoop::main()
{
    static RunLoop* instance = new RunLoop(); // lives for the process; never torn down mid-exit
    return *instance;
}

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()), clock_(std::make_shared<SystemClock>())
{
#if PG_MIMALLOC
    // Every program's main thread starts here. Freed memory stays mapped for
    // a second, not the allocator's 25 ms, before it goes back to the system:
    // the pictures of a page that replaced another then reuse its memory
    // instead of faulting fresh pages in one by one, which costs more than
    // decoding them.
    mi_option_set(mi_option_decommit_delay, static_cast<long>(kFreedMemoryKept.count()));
#endif
}

void giveBackFreedMemory()
{
#if PG_MIMALLOC
    // Frees the thread's empty pages, among them those other threads emptied;
    // the allocator then returns its regions' expired spans with them.
    mi_collect(true);
#endif
}
RunLoop::~RunLoop() = default;

void RunLoop::setClock(std::shared_ptr<Clock> clock)
{
    clock_ = clock ? std::move(clock) : std::make_shared<SystemClock>();
    impl_->held = 0;
}

TimeInterval RunLoop::now() const
{
    const TimeInterval held = impl_->held.load(std::memory_order_relaxed);
    return held != 0 ? held : clock_->now();
}

bool RunLoop::isManual() const { return clock_->isManual() || impl_->held.load(std::memory_order_relaxed) != 0; }

void RunLoop::holdTime()
{
    if (!isManual())
        impl_->held = clock_->now();
}

void RunLoop::releaseTime()
{
    const TimeInterval held = impl_->held;
    if (held == 0)
        return;
    for (TimeInterval left; (left = held - clock_->now()) > 0;)
        waitUntil([&] { return clock_->now() >= held; }, left);
    impl_->held = 0;
}

void RunLoop::post(Task task)
{
    bool wake = false;
    {
        std::lock_guard lock(impl_->postedMutex);
        impl_->posted.push_back(std::move(task));
        wake = impl_->takeAwaiting();
    }
    if (wake)
        ::sem_post(&impl_->awoken);
    if (impl_->execMode) {
        // One pass of the event loop runs every post made before it.
        if (!impl_->wakePosted.exchange(true))
            impl_->wakeEventLoop();
    } else if (auto* app = QCoreApplication::instance()) {
        // A runUntil() waiting for events wakes to run it.
        if (auto* dispatcher = QAbstractEventDispatcher::instance(app->thread()))
            dispatcher->wakeUp();
    }
}

void RunLoop::beginOutsideWork()
{
    std::lock_guard lock(impl_->postedMutex);
    ++impl_->outsideWork;
}

void RunLoop::endOutsideWork()
{
    bool wake = false;
    {
        std::lock_guard lock(impl_->postedMutex);
        wake = --impl_->outsideWork == 0 && impl_->takeAwaiting();
    }
    if (wake)
        ::sem_post(&impl_->awoken);
}

void RunLoop::wakeFromSignal() { ::sem_post(&impl_->awoken); }

RunLoop::TaskId RunLoop::quietlyAfter(TimeInterval delay, Task task)
{
    return schedule(now() + (delay > 0 ? delay : 0), std::move(task), true);
}

RunLoop::TaskId RunLoop::scheduleAt(TimeInterval when, Task task) { return schedule(when, std::move(task), false); }

RunLoop::TaskId RunLoop::schedule(TimeInterval when, Task&& task, bool quiet)
{
    TaskId id = impl_->add(when, std::move(task), quiet);
    if (impl_->execMode && (!impl_->armedFor || when < *impl_->armedFor))
        armWakeTimer();
    return id;
}

RunLoop::TaskId RunLoop::after(TimeInterval delay, Task task)
{
    return schedule(now() + (delay > 0 ? delay : 0), std::move(task), false);
}

bool RunLoop::cancel(TaskId id)
{
    return impl_->remove(id);
}

void RunLoop::postAfterFrame(Task task)
{
    if (!impl_->frameRequester) {
        post(std::move(task));
        return;
    }
    impl_->afterFrame.push_back(std::move(task));
    if (impl_->afterFrame.size() > 1)
        return;
    impl_->frameWait = after(kFrameWait, [this] {
        impl_->frameWait = 0;
        frameShown();
    });
    impl_->frameRequester();
}

void RunLoop::postBetweenFrames(Task task)
{
    if (!impl_->frameRequester) {
        post(std::move(task));
        return;
    }
    if (impl_->betweenFrames.empty()) {
        impl_->betweenSince = now();
        impl_->betweenDue = false;
    }
    impl_->betweenFrames.push_back(std::move(task));
    armWakeTimer();
}

void RunLoop::setFrameRequester(std::function<void()> request)
{
    impl_->frameRequester = std::move(request);
    if (!impl_->frameRequester) {
        frameShown(); // nothing waits for frames that will not come
        if (impl_->frameAt)
            cancel(std::exchange(impl_->frameAt, 0));
    }
}

void RunLoop::requestFrameAt(TimeInterval when)
{
    if (!impl_->frameRequester || (impl_->frameAt && impl_->frameAtTime <= when))
        return;
    if (impl_->frameAt)
        cancel(impl_->frameAt);
    impl_->frameAtTime = when;
    impl_->frameAt = scheduleAt(when, [this] {
        impl_->frameAt = 0;
        if (impl_->frameRequester)
            impl_->frameRequester();
    });
}

void RunLoop::frameShown()
{
    if (impl_->frameWait)
        cancel(std::exchange(impl_->frameWait, 0));
    for (auto& task : std::exchange(impl_->afterFrame, {}))
        post(std::move(task));
    if (!impl_->betweenFrames.empty()) {
        impl_->betweenDue = true;
        armWakeTimer();
    }
}

std::size_t RunLoop::pendingCount() const { return impl_->live; }

void RunLoop::reset()
{
    impl_->clear();
    impl_->afterFrame.clear();
    impl_->betweenFrames.clear();
    impl_->frameWait = 0;
    impl_->frameAt = 0;
    impl_->changeObserver = nullptr;
    impl_->frameRequester = nullptr;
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
    while (auto due = impl.takeDue(now)) {
        due->task();
        ran = ran || !due->quiet;
    }
    impl.runBetweenFrames(now);
    return ran;
}

// With nothing ready: waits while outside work runs until it posts, all of
// it ends or a signal comes; false when none runs and nothing was posted.
// Posts come first: work that posted and ended since the last look (while
// quiet calls ran, which count as nothing run) left its result behind.
bool awaitOutsideWork(RunLoop::Impl& impl)
{
    {
        std::lock_guard lock(impl.postedMutex);
        if (!impl.posted.empty())
            return true;
        if (impl.outsideWork == 0)
            return false;
        impl.awaiting = true;
    }
    while (::sem_wait(&impl.awoken) != 0 && errno == EINTR) {
    }
    std::lock_guard lock(impl.postedMutex);
    impl.awaiting = false;
    return true;
}

bool processQtEvents()
{
    if (!QCoreApplication::instance())
        return false;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
}
} // namespace

// Whoever pumps until idle has usually changed something first (a script's tap).
void RunLoop::runUntilIdle() { pumpReady(true); }

void RunLoop::runUntilSettled() { pumpReady(true, true); }

void RunLoop::pumpReady(bool changed, bool settle)
{
    // Outside work is waited for by a settle and on a manual clock, on which
    // it takes no time. On the system clock the time it takes passes: pumps
    // that wait for a time or a condition go on, and its post wakes them.
    const bool awaitOutside = settle || isManual();
    // Bounded so that a task re-posting itself forever cannot hang a test.
    for (int round = 0; round < 100000; ++round) {
        bool qt = processQtEvents();
        bool ran = runReady(*impl_, now());
        if (!qt && !ran && !(awaitOutside && awaitOutsideWork(*impl_)))
            break;
        changed = changed || ran; // Qt's own events are the window's to judge
    }
    armWakeTimer();
    if (changed && impl_->changeObserver)
        impl_->changeObserver();
}

void RunLoop::setChangeObserver(std::function<void()> observer) { impl_->changeObserver = std::move(observer); }

void RunLoop::runPending()
{
    // Called from the event loop, which handles its own events between
    // passes: one round of what is ready, with no nested event pass.
    impl_->wakePosted = false;
    impl_->armedFor.reset();
    const bool ran = runReady(*impl_, now());
    armWakeTimer();
    if (ran && impl_->changeObserver)
        impl_->changeObserver();
}

void RunLoop::armWakeTimer()
{
    if (!impl_->execMode || !impl_->wakeTimer)
        return;
    const auto next = impl_->nextWake(now());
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
    if (clock_->isManual()) {
        auto& manual = static_cast<ManualClock&>(*clock_);
        stepTo(manual.now() + seconds, [&manual](TimeInterval t) { manual.set(t); });
        return;
    }
    if (const TimeInterval held = impl_->held; held != 0) {
        stepTo(held + seconds, [this](TimeInterval t) { impl_->held = t; });
        return;
    }
    // Sleeps between the calls that fall due, and whatever arrives.
    const auto deadline = now() + seconds;
    while (now() < deadline)
        waitUntil([&] { return now() >= deadline; }, deadline - now());
    pumpReady(false);
}

void RunLoop::stepTo(TimeInterval target, const std::function<void(TimeInterval)>& set)
{
    pumpReady(false);
    for (auto next = impl_->earliest(); next && *next <= target; next = impl_->earliest()) {
        set(std::max(now(), *next));
        pumpReady(false);
    }
    set(target);
    pumpReady(false);
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeout)
{
    // `done` may turn true on another thread without an event reaching this
    // one: it is looked at again at least this often.
    return pumpUntil(done, realTimeout, 0.002);
}

bool RunLoop::waitUntil(const std::function<bool()>& done, double realTimeout)
{
    return pumpUntil(done, realTimeout, 0);
}

bool RunLoop::pumpUntil(const std::function<bool()>& done, double realTimeout, double recheck)
{
    using steady = std::chrono::steady_clock;
    const auto deadline = steady::now() + std::chrono::duration_cast<steady::duration>(std::chrono::duration<double>(realTimeout));
    QTimer wake;
    wake.setObjectName(QString::fromLatin1(kWakeTimerName));
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    for (;;) {
        pumpReady(false);
        if (done())
            return true;
        const auto start = steady::now();
        if (start >= deadline)
            return false;
        auto* dispatcher = QCoreApplication::instance() ? QAbstractEventDispatcher::instance() : nullptr;
        if (!dispatcher)
            continue;
        // Sleeps until a socket, timer or posted event arrives (a post from
        // any thread wakes the dispatcher), the next delayed call is due, or
        // the recheck comes.
        steady::duration wait = deadline - start;
        if (recheck > 0)
            wait = std::min<steady::duration>(
                wait, std::chrono::duration_cast<steady::duration>(std::chrono::duration<double>(recheck)));
        if (!isManual())
            if (const auto next = impl_->nextWake(now()))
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
    if (!impl_->openWake()) {
        // Posts from other threads would wait for the next timer, or for ever.
        fnd::logError(std::string("the run loop cannot open a descriptor to wake on: ") + std::strerror(errno));
        return -1;
    }
    impl_->execMode = true;
    QTimer timer;
    timer.setObjectName(QString::fromLatin1(kWakeTimerName));
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] { runPending(); });
    impl_->wakeTimer = &timer;
    QSocketNotifier woken(impl_->wakeRead, QSocketNotifier::Read);
    QObject::connect(&woken, &QSocketNotifier::activated, [this] {
        impl_->takeWake();
        runPending();
    });
    QEventLoop loop;
    impl_->loop = &loop;
    impl_->wakePosted = true;
    impl_->wakeEventLoop();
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

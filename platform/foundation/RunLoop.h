#pragma once

#include "platform/foundation/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace fnd {

class Timer;

// Memory freed on a thread stays mapped this long for the allocator to reuse,
// and goes back to the system only when that thread allocates beside it again.
inline constexpr std::chrono::milliseconds kFreedMemoryKept{1000};

// Gives back to the system what the calling thread's allocator keeps freed
// for longer than kFreedMemoryKept: for a worker thread that waits for work
// and would otherwise keep it for as long as it waits.
void giveBackFreedMemory();

// The main thread's queue of work: posted tasks, delayed calls and timers,
// all due by the run loop's clock. In the application Qt's event loop drives
// it; tests pump it themselves, usually on a manual clock.
class RunLoop {
public:
    using Task = std::function<void()>;
    using TaskId = std::uint64_t;

    static RunLoop& main();

    // The clock every timer, delayed call and animation is measured by.
    void setClock(std::shared_ptr<Clock> clock);
    Clock& clock() const { return *clock_; }
    // The clock's time, or the time held (below).
    TimeInterval now() const;
    // A manual clock, or time held: time moves only by advance().
    bool isManual() const;

    // A scripted gesture's time. From holdTime() on, time on the system
    // clock stands still but for advance(), which moves it as it moves a
    // manual clock (through each call due on the way, at once), so a script's
    // flick has the speed it was written with and glides as far, however late
    // a busy machine delivers its moves and runs its frames. releaseTime()
    // waits, pumping, for the clock to catch up, so time never runs back.
    // On a manual clock both do nothing. Main thread only.
    void holdTime();
    void releaseTime();

    // Main-queue hand-off; safe to call from any thread.
    void post(Task task);
    // Work on another thread that posts its result here (a picture being
    // decoded): runUntilSettled() waits for it to end, so what it brings is
    // there when it returns, and so does every pump on a manual clock, on
    // which such work takes no time. On the system clock time passes while
    // it runs: the other pumps go on meanwhile, and its post wakes them.
    // Any thread; the end comes after its post.
    void beginOutsideWork();
    void endOutsideWork();
    // Async-signal-safe: a pump waiting for outside work stops waiting and
    // pumps again, where the event a signal's handler raised (a byte on a
    // pipe the event loop watches) is handled at once, not after the work.
    void wakeFromSignal();
    // Runs `task` once, `delay` seconds from now. Returns an id for cancel().
    TaskId after(TimeInterval delay, Task task);
    // Delayed call that does nothing once `receiver` is gone.
    template <class T, class F>
    TaskId after(TimeInterval delay, const std::weak_ptr<T>& receiver, F&& fn)
    {
        return after(delay, [receiver, fn = std::forward<F>(fn)]() mutable {
            if (auto strong = receiver.lock())
                fn(*strong);
        });
    }
    bool cancel(TaskId id);

    // Frames. Where a window shows them, it hands the run loop a way to ask
    // for one and says when one has been shown; a task posted after a frame
    // then waits for the next one (at most kFrameWait, for a window that is
    // not painted), so what came before it reaches the screen first. With no
    // window, it runs as post() runs it. Main thread only.
    static constexpr TimeInterval kFrameWait = 0.1;
    void postAfterFrame(Task task);
    // Work that changes nothing the screen shows (memory made ready, kept
    // copies): it waits for the next frame shown as above, or runs once none
    // has come for kFrameWait, but asks for no frame, and its running is no
    // change the window repaints for. With no window, it runs as post().
    void postBetweenFrames(Task task);
    // The same at a time, with or without a window: runs `task` once,
    // `delay` seconds from now, and its running is no change. It posts no
    // work of its own (a pump that ran only quiet work ends there).
    TaskId quietlyAfter(TimeInterval delay, Task task);
    void setFrameRequester(std::function<void()> request);
    void frameShown();
    // What the window shows changes by itself at `when` (a spinner's next
    // spoke, the clock's next minute): a frame is asked for then. The
    // earliest of several asks holds; nothing happens without a window.
    void requestFrameAt(TimeInterval when);

    // Told on this thread after anything that may change what the screen
    // shows: work this loop ran, and each runUntilIdle() or runUntilSettled()
    // call (which follows a change made directly, a script's tap). A window
    // repaints on it.
    void setChangeObserver(std::function<void()> observer);
    // The name of the Qt timers that wake the loop: their events are no work
    // of their own (what they lead to is told above).
    static constexpr const char* kWakeTimerName = "fnd::RunLoop wake";

    // Pumping. runUntilIdle() runs everything ready now (posted tasks, due
    // timers, pending I/O events) until nothing is left ready; on the system
    // clock it never waits for outside work.
    void runUntilIdle();
    // The same, waiting for outside work as it runs and running what it
    // brings, until nothing is ready and none runs. For tests and script
    // steps, which look at what a step brought: input handling never waits
    // for other threads.
    void runUntilSettled();
    // Manual clock (or time held): moves time forward in steps, firing each
    // timer at its due time, in order. System clock: waits in real time
    // while pumping.
    void advance(TimeInterval seconds);
    void runFor(TimeInterval seconds) { advance(seconds); }
    // Pumps (including network I/O) until `done` is true or `realTimeout`
    // wall-clock seconds pass. Does not move a manual clock. `done` may turn
    // true on another thread with no event reaching this one (a test server
    // logging a request): it is looked at again every few milliseconds.
    bool runUntil(const std::function<bool()>& done, double realTimeout = 10.0);
    // The same for a `done` that only this thread's work changes (what the
    // screen shows, replies handled): between looks it sleeps, polling
    // nothing, until an event, a post from any thread, the next delayed call
    // on the system clock, or the timeout.
    bool waitUntil(const std::function<bool()>& done, double realTimeout);

    // Application mode: hands control to the event loop until quit(). -1
    // at once without a Qt application, or, logged, when no descriptor opens
    // for other threads' posts to wake it by.
    int exec();
    void quit(int code = 0);

    // Number of delayed calls and timers waiting (tests use it to check that
    // nothing was left scheduled).
    std::size_t pendingCount() const;
    // Drops everything scheduled, and the frame requester (between tests).
    void reset();

    // For Timer.
    TaskId scheduleAt(TimeInterval when, Task task);

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    struct Impl; // opaque

private:
    RunLoop();
    ~RunLoop();
    // Application mode: one round of ready work from the event loop, and the
    // wake-up timer set for the next delayed call.
    void runPending();
    void armWakeTimer();
    TaskId schedule(TimeInterval when, Task&& task, bool quiet);
    // Moves time to `target` by `set`, through each call due on the way at its time.
    void stepTo(TimeInterval target, const std::function<void(TimeInterval)>& set);
    // Runs what is ready, telling the change observer when anything ran or
    // `changed`; waits for outside work when `settle` or on a manual clock.
    void pumpReady(bool changed, bool settle = false);
    // `recheck`: at most this many seconds between looks at `done` (0: none).
    bool pumpUntil(const std::function<bool()>& done, double realTimeout, double recheck);
    std::unique_ptr<Impl> impl_;
    std::shared_ptr<Clock> clock_;
};

// A run-loop timer. A repeating timer keeps firing every `interval` seconds
// until invalidated; the run loop keeps it alive while it is valid. Its
// handler should capture its owner weakly (the timer never keeps a screen).
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Handler = std::function<void(Timer&)>;

    // `firstFire` may lie in the past: the timer then fires at once.
    static std::shared_ptr<Timer> scheduled(TimeInterval interval, bool repeats, Handler handler,
                                            std::optional<TimeInterval> firstFire = std::nullopt);

    void invalidate();
    bool isValid() const { return valid_; }
    void fire();
    TimeInterval interval() const { return interval_; }
    TimeInterval fireDate() const { return fireDate_; }

private:
    Timer(TimeInterval interval, bool repeats, Handler handler);
    void arm(TimeInterval when);

    TimeInterval interval_;
    bool repeats_;
    Handler handler_;
    bool valid_ = true;
    TimeInterval fireDate_ = 0;
    RunLoop::TaskId pending_ = 0;
};

// A dispatch-style timer source: an interval, a handler and explicit
// resume/cancel. Created suspended. The leeway is accepted and ignored.
class TimerSource : public std::enable_shared_from_this<TimerSource> {
public:
    static std::shared_ptr<TimerSource> create(TimeInterval interval, TimeInterval leeway = 0);
    void setEventHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    // Starts firing: the first event now, then every interval.
    void resume();
    void cancel();
    bool isCancelled() const { return cancelled_; }

private:
    explicit TimerSource(TimeInterval interval) : interval_(interval) {}
    TimeInterval interval_;
    std::function<void()> handler_;
    std::shared_ptr<Timer> timer_;
    bool cancelled_ = false;
};

} // namespace fnd

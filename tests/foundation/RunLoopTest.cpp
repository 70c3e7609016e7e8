#include "tests/support/HeldOutsideWork.h"
#include "tests/support/PlumgroveTest.h"

#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

#if defined(__x86_64__)
#define PG_AUDIT_ARCH AUDIT_ARCH_X86_64
#elif defined(__aarch64__)
#define PG_AUDIT_ARCH AUDIT_ARCH_AARCH64
#endif

#ifdef PG_AUDIT_ARCH

// A call to the system refused, always or only when its argument `argument`
// has one of the bits `anyOf` set.
struct Refusal {
    long call;
    int argument = -1;
    std::uint32_t anyOf = 0;
};

// From here on this thread's calls to the system that `refused` names fail
// with ENOSYS, as in a sandbox that filters them.
bool refuseSystemCalls(const std::vector<Refusal>& refused)
{
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "an argument's low word is read first");
    std::vector<sock_filter> program{
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PG_AUDIT_ARCH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    const sock_filter refuse = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA));
    const sock_filter allow = BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    for (const Refusal& r : refused) {
        const auto call = static_cast<unsigned>(r.call);
        if (r.argument < 0) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
            program.push_back(refuse);
            continue;
        }
        const auto argument = static_cast<unsigned>(offsetof(seccomp_data, args) + 8 * r.argument);
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 4));
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, r.anyOf, 0, 1));
        program.push_back(refuse);
        program.push_back(allow);
    }
    program.push_back(allow);
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// A child: the application's event loop where the system refuses eventfds
// (and pipes too with the argument "pipes"). A delayed call posts from
// another thread after the loop has taken its posts, so only a wake of the
// loop runs the post, which quits it. 0 when it ran, or, where nothing can
// wake the loop, when the loop refused to start.
int execWithWakesRefused(const std::vector<std::string>& args)
{
    const bool pipes = !args.empty() && args[0] == "pipes";
    std::vector<Refusal> refused{{SYS_eventfd2}};
#ifdef SYS_eventfd
    refused.push_back({SYS_eventfd});
#endif
    if (pipes) {
        // The program's own pipes, each asked close-on-exec. The sanitizers'
        // runtime opens pipes of its own (without flags) to tell whether
        // memory can be read: refused those, its checks fail and end the
        // program, so they go through.
        refused.push_back({SYS_pipe2, 1, O_CLOEXEC});
    }
    if (!refuseSystemCalls(refused) || ::eventfd(0, 0) >= 0)
        return 4;
    auto& loop = fnd::RunLoop::main();
    loop.after(0, [] {
        std::thread([] { fnd::RunLoop::main().post([] { fnd::RunLoop::main().quit(7); }); }).join();
    });
    const int code = loop.exec();
    return code == (pipes ? -1 : 7) ? 0 : 5;
}
const bool wakesChildRegistered = pgtest::registerChild("exec-with-wakes-refused", &execWithWakesRefused);
#endif

class RunLoopTest : public pgtest::Test {};

TEST_F(RunLoopTest, DelayedCallsAndTimersFireInDueOrder)
{
    std::vector<std::string> log;
    loop().after(2.0, [&] { log.push_back("after2"); });
    loop().after(0.5, [&] { log.push_back("after0.5"); });
    auto timer = fnd::Timer::scheduled(1.0, true, [&](fnd::Timer&) { log.push_back("tick@" + std::to_string(static_cast<int>(clock().now() - fnd::ManualClock::kDefaultStart))); });
    loop().post([&] { log.push_back("posted"); });

    advance(2.5); // equal due times keep the order they were scheduled in
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "after0.5", "tick@1", "after2", "tick@2"}));

    timer->invalidate();
    advance(5);
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(RunLoopTest, RepeatingTimerWithPastFirstFireFiresAtOnceThenEveryInterval)
{
    int fires = 0;
    auto timer = fnd::Timer::scheduled(360, true, [&](fnd::Timer&) { ++fires; }, 0.0);
    pump();
    EXPECT_EQ(fires, 1);
    advance(359);
    EXPECT_EQ(fires, 1);
    advance(1);
    EXPECT_EQ(fires, 2);
    advance(720);
    EXPECT_EQ(fires, 4);
    timer->invalidate();
}

TEST_F(RunLoopTest, CancelledCallAndGoneReceiverDoNothing)
{
    int calls = 0;
    auto id = loop().after(1, [&] { ++calls; });
    EXPECT_TRUE(loop().cancel(id));
    EXPECT_FALSE(loop().cancel(id));

    auto receiver = std::make_shared<int>(0);
    loop().after(1, std::weak_ptr<int>(receiver), [&](int&) { ++calls; });
    receiver.reset();
    advance(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(RunLoopTest, CallsRunInDueOrderHoweverTheyAreScheduled)
{
    // Calls scheduled up front, some sharing due times, some cancelled, and
    // calls that schedule others as they run (a few at a time and in large
    // batches; due in the past, now and later) run in the order a plain list
    // picking the earliest (then the first scheduled) gives.
    struct Case {
        const char* name;
        int calls;         // scheduled up front
        int dueTimes;      // distinct due times among them
        int cancelPercent; // of those, cancelled at once
        int spawnEvery;    // every k-th of them schedules `spawned` more as it runs (0: none)
        int spawned;       // of which every third is cancelled at once
    };
    const Case cases[] = {
        {"each due at its own instant, a fifth cancelled", 3000, 3000, 20, 0, 0},
        {"a few due times shared by many calls", 3000, 7, 25, 0, 0},
        {"most cancelled", 2000, 2000, 80, 0, 0},
        {"one more call as each runs", 2000, 2000, 0, 1, 1},
        {"large batches while calls run", 600, 150, 30, 100, 400},
        {"some of each", 1500, 500, 40, 7, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double start = clock().now();
        // The calls the call named `name` schedules when it runs at `now`.
        auto spawn = [&c](int name, double now, const auto& schedule) {
            if (c.spawnEvery == 0 || name >= c.calls || name % c.spawnEvery != 0)
                return;
            constexpr double kOffsets[] = {-1.0, 0.0, 0.0005, 0.25, 0.0};
            for (int j = 0; j < c.spawned; ++j)
                schedule(now + kOffsets[(name + j) % 5], c.calls + name * c.spawned + j, j % 3 == 2);
        };
        auto upFront = [&c, start](const auto& schedule) {
            for (int i = 0; i < c.calls; ++i)
                schedule(start + 0.5 + (i * 7919 % c.dueTimes) * 1e-4, i, i * 37 % 100 < c.cancelPercent);
        };

        std::vector<int> ran;
        std::function<void(double, int, bool)> schedule = [&](double when, int name, bool cancel) {
            const auto id = loop().scheduleAt(when, [&, name] {
                ran.push_back(name);
                spawn(name, loop().now(), schedule);
            });
            if (cancel) {
                EXPECT_TRUE(loop().cancel(id));
            }
        };
        upFront(schedule);
        advance(2.0);
        EXPECT_EQ(loop().pendingCount(), 0u);

        struct Pending {
            double when;
            int seq, name;
            bool operator<(const Pending& o) const { return when != o.when ? when < o.when : seq < o.seq; }
        };
        std::vector<Pending> pending;
        int seq = 0;
        const auto model = [&](double when, int name, bool cancel) {
            if (!cancel)
                pending.push_back({when, seq++, name});
        };
        upFront(model);
        std::vector<int> expected;
        for (double now = start; !pending.empty();) {
            const auto first = std::min_element(pending.begin(), pending.end());
            const Pending call = *first;
            pending.erase(first);
            now = std::max(now, call.when);
            expected.push_back(call.name);
            spawn(call.name, now, model);
        }
        EXPECT_EQ(ran, expected);
    }
}

TEST_F(RunLoopTest, CancelFreesCapturesAtOnceAndAnOldIdNeverNamesANewCall)
{
    auto captured = std::make_shared<int>(0);
    int ran = 0;
    for (int i = 0; i < 8; ++i)
        loop().after(1 + i, [&] { ++ran; });
    const auto early = loop().after(0.5, [captured] {});
    pump(); // puts the calls in order
    const auto late = loop().after(0.25, [captured] {}); // added after they were ordered
    pump();
    EXPECT_EQ(captured.use_count(), 3);
    EXPECT_TRUE(loop().cancel(early));
    EXPECT_TRUE(loop().cancel(late));
    EXPECT_EQ(captured.use_count(), 1);

    const auto reused = loop().after(0.5, [&] { ran += 100; });
    EXPECT_FALSE(loop().cancel(early));
    EXPECT_FALSE(loop().cancel(late));
    EXPECT_EQ(loop().pendingCount(), 9u);
    advance(10);
    EXPECT_EQ(ran, 108);
    EXPECT_FALSE(loop().cancel(reused));
}

TEST_F(RunLoopTest, TimerSourceTicksUntilCancelled)
{
    int ticks = 0;
    auto source = fnd::TimerSource::create(1.0, 1e-8);
    source->setEventHandler([&] { ++ticks; });
    advance(3);
    EXPECT_EQ(ticks, 0) << "created suspended";
    source->resume();
    pump();
    EXPECT_EQ(ticks, 1);
    advance(3);
    EXPECT_EQ(ticks, 4);
    source->cancel();
    advance(3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(RunLoopTest, NotificationsFilterBySenderAndSurviveRemovalDuringDelivery)
{
    auto& center = fnd::NotificationCenter::defaultCenter();
    int sender = 0, other = 0;
    std::vector<std::string> log;
    fnd::Observer second;
    auto first = center.addObserver("Changed", [&](const fnd::Notification&) {
        log.push_back("any");
        second.reset(); // removing a later observer mid-delivery
    });
    second = center.addObserver("Changed", [&](const fnd::Notification&) { log.push_back("second"); });
    auto filtered = center.addObserver("Changed", &sender, [&](const fnd::Notification& n) {
        log.push_back("filtered:" + std::any_cast<std::string>(n.object));
    });

    center.post("Changed", &other, std::string("x"));
    center.post("Changed", &sender, std::string("y"));
    EXPECT_EQ(log, (std::vector<std::string>{"any", "any", "filtered:y"}));

    first.reset();
    filtered.reset();
    EXPECT_EQ(center.observerCount("Changed"), 0u);
}

TEST_F(RunLoopTest, WorkAfterAFrameWaitsForTheWindowsNextFrameOrRunsWithoutOne)
{
    std::vector<std::string> log;
    // No window shows frames: it runs as a post does.
    loop().postAfterFrame([&] { log.push_back("headless"); });
    pump();
    EXPECT_EQ(log, std::vector<std::string>{"headless"});

    int requests = 0;
    loop().setFrameRequester([&] { ++requests; });
    loop().postAfterFrame([&] { log.push_back("a"); });
    loop().postAfterFrame([&] { log.push_back("b"); });
    loop().post([&] { log.push_back("posted"); });
    pump();
    EXPECT_EQ(requests, 1); // one frame asked for both
    EXPECT_EQ(log.back(), "posted");
    loop().frameShown();
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"headless", "posted", "a", "b"}));
    EXPECT_EQ(loop().pendingCount(), 0u); // the wait for the frame is over

    // A window that paints nothing lets it run after kFrameWait.
    loop().postAfterFrame([&] { log.push_back("unpainted"); });
    advance(fnd::RunLoop::kFrameWait / 2);
    EXPECT_EQ(log.back(), "b");
    advance(fnd::RunLoop::kFrameWait / 2);
    EXPECT_EQ(log.back(), "unpainted");
    loop().frameShown(); // a late frame runs nothing twice
    pump();
    EXPECT_EQ(log.size(), 5u);

    // A window that goes lets what waited run.
    loop().postAfterFrame([&] { log.push_back("window gone"); });
    loop().setFrameRequester(nullptr);
    pump();
    EXPECT_EQ(log.back(), "window gone");
    EXPECT_EQ(requests, 3);
}

TEST_F(RunLoopTest, AFrameAskedForAtATimeComesThenAndTheEarliestAskHolds)
{
    // No window: nothing is scheduled.
    loop().requestFrameAt(clock().now() + 1);
    EXPECT_EQ(loop().pendingCount(), 0u);

    const double start = clock().now();
    std::vector<double> frames;
    loop().setFrameRequester([&] { frames.push_back(clock().now() - start); });
    loop().requestFrameAt(start + 0.5);
    loop().requestFrameAt(start + 0.2);
    loop().requestFrameAt(start + 0.4); // later than one asked for: that frame shows it
    advance(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_NEAR(frames[0], 0.2, 1e-6);

    // A window that goes takes its asks with it.
    loop().requestFrameAt(clock().now() + 1);
    loop().setFrameRequester(nullptr);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(RunLoopTest, AWaitWakesForWorkPostedFromAnotherThread)
{
    // The thread posts once the wait has looked and found nothing, so the
    // post usually lands while it sleeps; a wait that slept on would fail
    // by its timeout.
    std::atomic<bool> looked{false};
    bool ran = false;
    std::thread worker([&] {
        while (!looked.load())
            std::this_thread::yield();
        fnd::RunLoop::main().post([&ran] { ran = true; });
    });
    const bool woke = loop().waitUntil(
        [&] {
            looked = true;
            return ran;
        },
        60);
    worker.join();
    EXPECT_TRUE(woke);
}

TEST_F(RunLoopTest, SettlingAndTheManualClockWaitForOutsideWorkWhileTheSystemClockPassesBesideIt)
{
    struct Case {
        const char* name;
        bool systemClock;
        std::function<void()> pass;
        bool waits;
    };
    const Case cases[] = {
        {"settling", false, [this] { loop().runUntilSettled(); }, true},
        {"a manual clock's step, on which the work takes no time", false, [this] { advance(1); }, true},
        {"settling on the system clock", true, [this] { loop().runUntilSettled(); }, true},
        {"running what is ready on the system clock, as input handling does", true, [this] { loop().runUntilIdle(); },
         false},
        {"the system clock's time passing", true, [this] { loop().advance(0.02); }, false},
        {"a wait on the system clock for something else", true,
         [this] { loop().runUntil([] { return false; }, 0.02); }, false},
    };
    // The manual clock's cases first: the next test sets a clock of its own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.systemClock)
            loop().setClock(std::make_shared<fnd::SystemClock>());
        bool arrived = false;
        {
            pgtest::HeldOutsideWork work([&] { arrived = true; }, std::chrono::milliseconds(1000));
            c.pass();
            EXPECT_EQ(work.endedByItself(), c.waits);
            EXPECT_EQ(arrived, c.waits);
        }
        pump();
        EXPECT_TRUE(arrived);
    }
}

// Outside work that posts and ends while only work that counts as no change
// runs (a quiet call, work between frames) has its post run before the
// settle returns: the settle looks for posts before it asks whether any
// work still runs. The thread is joined inside the call, so the post is
// always there, and the work over, by the time the call returns.
TEST_F(RunLoopTest, SettlingRunsAPostThatEndedOutsideWorkLeftWhileOnlyQuietWorkRan)
{
    bool arrived = false;
    auto work = [&] {
        loop().beginOutsideWork();
        std::thread([&] {
            fnd::RunLoop::main().post([&] { arrived = true; });
            fnd::RunLoop::main().endOutsideWork();
        }).join();
    };
    struct Case {
        const char* name;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"a quiet call", [&] { loop().quietlyAfter(0, work); }},
        {"work between frames",
         [&] {
             loop().setFrameRequester([] {});
             loop().postBetweenFrames(work);
             loop().frameShown();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arrived = false;
        c.start();
        pump();
        EXPECT_TRUE(arrived);
        loop().setFrameRequester(nullptr);
        pump(); // a post left behind runs while `arrived` lives
    }
}

// Where the system refuses an eventfd, the event loop wakes for other
// threads' posts by a pipe; where it refuses that too, it does not start
// rather than leave every post from another thread waiting.
#ifdef PG_AUDIT_ARCH
TEST_F(RunLoopTest, TheEventLoopWakesByAPipeWhereEventfdsAreRefusedOrDoesNotStart)
{
    for (const char* refused : {"eventfds", "pipes"}) {
        SCOPED_TRACE(refused);
        const int child = pgtest::startChild("exec-with-wakes-refused", {refused});
        ASSERT_GT(child, 0);
        EXPECT_EQ(pgtest::waitForChild(child, 30), 0);
    }
}
#endif

} // namespace

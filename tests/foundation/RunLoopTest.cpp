#include "tests/support/PlumgroveTest.h"

#include "platform/foundation/NotificationCenter.h"

#include <string>
#include <vector>

namespace {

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

} // namespace

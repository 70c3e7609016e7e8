// The phone's window: work waiting for a frame runs once the window has painted one.
#include "tests/support/PlumgroveTest.h"

#include "platform/render/Simulator.h"

#include <string>
#include <vector>

namespace {

class SimulatorTest : public pgtest::Test {};

TEST_F(SimulatorTest, WorkWaitingForAFrameRunsOnceTheWindowHasPaintedOne)
{
    std::vector<std::string> ran;
    {
        render::Simulator simulator(home());
        // A window not shown paints nothing: the work runs after the wait for a frame.
        loop().postAfterFrame([&] { ran.push_back("unshown"); });
        pump();
        EXPECT_TRUE(ran.empty());
        advance(fnd::RunLoop::kFrameWait);
        EXPECT_EQ(ran, std::vector<std::string>{"unshown"});

        simulator.show();
        loop().postAfterFrame([&] { ran.push_back("shown"); });
        const double start = clock().now();
        EXPECT_TRUE(loop().runUntil([&] { return ran.size() == 2; }, 10.0));
        EXPECT_EQ(clock().now(), start); // a frame came, not the end of the wait
    }
    // With the window gone, nothing waits for frames.
    loop().postAfterFrame([&] { ran.push_back("gone"); });
    pump();
    EXPECT_EQ(ran.back(), "gone");
}

} // namespace

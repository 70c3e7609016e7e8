#include "bench/PoolThreads.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// The paint benchmark's frame clock lists the process's threads to find
// Qt's pool, opening a file per thread. With many threads waiting, a frame
// that does nothing must read far less than one listing: the listing is the
// clock's own work, not the frame's.
TEST(FrameThreadsTest, AFrameCountsNoneOfTheClocksOwnListing)
{
    std::promise<void> end;
    const std::shared_future<void> ended = end.get_future().share();
    std::vector<std::thread> waiting;
    for (int i = 0; i < 96; ++i)
        waiting.emplace_back([ended] { ended.wait(); });

    const double before = bench::threadSeconds(::getpid());
    bench::qtPoolThreads();
    const double listing = bench::threadSeconds(::getpid()) - before;

    const bench::FrameThreads frame;
    const double nothing = frame.elapsed();

    end.set_value();
    for (auto& t : waiting)
        t.join();
    ASSERT_GT(listing, 0);
    EXPECT_LT(nothing, listing / 4) << "one listing took " << listing * 1e3 << " ms on this thread";
}

} // namespace

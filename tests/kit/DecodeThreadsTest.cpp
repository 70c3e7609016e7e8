#include "platform/kit/internal/DecodeThreads.h"

#include "tests/support/PlumgroveTest.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using kit::detail::DecodeThreads;

class DecodeThreadsTest : public pgtest::Test {};

// A decode taken before its jobs were dropped, reaching its memory wait only
// afterwards, gives up like one waiting then: it waits for no picture the
// dropping thread may still have to take, and a settle that follows returns.
TEST_F(DecodeThreadsTest, AJobTakenBeforeADropGivesUpItsMemoryWait)
{
    DecodeThreads threads;
    // All the memory held, as by a picture on its way to the main thread.
    auto picture = threads.hold(DecodeThreads::kDecodingBytes);
    ASSERT_TRUE(picture);

    std::mutex mutex;
    std::condition_variable changed;
    bool taken = false, go = false, done = false, heldAnyway = true;
    threads.submit(DecodeThreads::Decode, [&] {
        std::unique_lock lock(mutex);
        taken = true;
        changed.notify_all();
        changed.wait(lock, [&] { return go; });
        lock.unlock();
        auto held = threads.hold(1);
        lock.lock();
        heldAnyway = held != nullptr;
        done = true;
        changed.notify_all();
    });
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return taken; });
    threads.abandon(); // drops every job, the one running included
    go = true;
    changed.notify_all();
    const bool gaveUp = changed.wait_for(lock, std::chrono::seconds(20), [&] { return done; });
    lock.unlock();
    picture.reset(); // lets a job still waiting go on
    threads.settle();
    EXPECT_TRUE(gaveUp) << "the dropped job waited for memory";
    EXPECT_FALSE(heldAnyway);
}

} // namespace

#pragma once

// Header-only: work on another thread, as a picture's decode is, that the
// test holds.

#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace pgtest {

// Work on another thread that posts `result` to the main run loop as it
// ends, as a decode does, held until the test lets it end. It ends by itself
// after `patience` so that a test that waits for it fails rather than hangs.
class HeldOutsideWork {
public:
    explicit HeldOutsideWork(std::function<void()> result,
                             std::chrono::milliseconds patience = std::chrono::milliseconds(3000))
    {
        fnd::RunLoop::main().beginOutsideWork();
        thread_ = std::thread([this, patience, result = std::move(result)] {
            {
                std::unique_lock lock(mutex_);
                endedByItself_ = !released_.wait_for(lock, patience, [this] { return let_; });
            }
            fnd::RunLoop::main().post(result);
            fnd::RunLoop::main().endOutsideWork();
        });
    }
    ~HeldOutsideWork()
    {
        let();
        thread_.join();
    }
    HeldOutsideWork(const HeldOutsideWork&) = delete;
    HeldOutsideWork& operator=(const HeldOutsideWork&) = delete;

    void let()
    {
        std::lock_guard lock(mutex_);
        let_ = true;
        released_.notify_all();
    }
    // It ended before the test let it: someone waited for it.
    bool endedByItself()
    {
        std::lock_guard lock(mutex_);
        return endedByItself_;
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool let_ = false;
    bool endedByItself_ = false;
    std::thread thread_;
};

} // namespace pgtest

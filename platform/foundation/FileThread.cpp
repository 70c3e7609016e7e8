#include "platform/foundation/FileThread.h"

#include "platform/foundation/RunLoop.h"

#include <utility>

namespace fnd {

void FileThread::submit(Job job)
{
    std::lock_guard lock(mutex_);
    if (!running_) {
        // One that ended on its own (stopping, as this was asked) is joined first.
        if (thread_.joinable())
            thread_.join();
        thread_ = std::thread([this] { work(); });
        running_ = true;
    }
    RunLoop::main().beginOutsideWork();
    jobs_.push_back(std::move(job));
    wake_.notify_one();
}

void FileThread::settle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void FileThread::stop()
{
    std::thread thread;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        thread.swap(thread_);
    }
    wake_.notify_all();
    if (thread.joinable())
        thread.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void FileThread::work()
{
    std::unique_lock lock(mutex_);
    const auto woken = [this] { return stopping_ || !jobs_.empty(); };
    for (;;) {
        // Left waiting past the allocator's keeping time, the thread gives
        // back what its steps held.
        if (!wake_.wait_for(lock, kFreedMemoryKept + std::chrono::milliseconds(100), woken)) {
            lock.unlock();
            giveBackFreedMemory();
            lock.lock();
            wake_.wait(lock, woken);
        }
        if (jobs_.empty()) {
            running_ = false;
            return; // stopping, with every step taken
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        job = nullptr;
        RunLoop::main().endOutsideWork();
        lock.lock();
        busy_ = false;
        idle_.notify_all();
    }
}

} // namespace fnd

#include "platform/kit/internal/DecodeThreads.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <utility>

namespace kit::detail {

namespace {

// The drops counted when this thread took the job it runs: none is running
// outside a job (a hold asked there waits as if taken now).
thread_local std::optional<std::uint64_t> droppedWhenTaken;

} // namespace

void DecodeThreads::Hold::keep(std::size_t bytes)
{
    if (bytes < bytes_)
        owner_.giveBack(std::exchange(bytes_, bytes) - bytes);
}

DecodeThreads::~DecodeThreads() { stop(); }

void DecodeThreads::submit(Lane lane, Job job)
{
    std::lock_guard lock(mutex_);
    if (threads_.empty()) {
        threads_.emplace_back([this] { work(Lookup); });
        for (int i = 0; i < kDecodeThreads; ++i)
            threads_.emplace_back([this] { work(Decode); });
    }
    fnd::RunLoop::main().beginOutsideWork();
    jobs_[lane].push_back(std::move(job));
    wake_[lane].notify_one();
}

std::shared_ptr<DecodeThreads::Hold> DecodeThreads::hold(std::size_t bytes)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t round = droppedWhenTaken.value_or(dropped_);
    const auto ready = [&] {
        return dropped_ != round ||
               ((!pausedUntil_ || Clock::now() >= *pausedUntil_) && (held_ == 0 || held_ + bytes <= kDecodingBytes));
    };
    while (!ready()) {
        if (pausedUntil_)
            room_.wait_until(lock, *pausedUntil_);
        else
            room_.wait(lock);
    }
    if (dropped_ != round)
        return nullptr;
    held_ += bytes;
    mostHeld_ = std::max(mostHeld_, held_);
    return std::make_shared<Hold>(*this, bytes);
}

void DecodeThreads::pause(std::optional<Clock::time_point> until)
{
    {
        std::lock_guard lock(mutex_);
        pausedUntil_ = until;
    }
    room_.notify_all();
}

std::size_t DecodeThreads::mostHeld(bool restart)
{
    std::lock_guard lock(mutex_);
    return restart ? std::exchange(mostHeld_, held_) : mostHeld_;
}

std::uint64_t DecodeThreads::taken(Lane lane)
{
    std::lock_guard lock(mutex_);
    return taken_[lane];
}

void DecodeThreads::abandon()
{
    std::lock_guard lock(mutex_);
    dropQueued();
    for (int i = 0; i < running_ - abandonedRunning_; ++i)
        fnd::RunLoop::main().endOutsideWork();
    abandonedRunning_ = running_;
    ++abandons_;
}

void DecodeThreads::settle()
{
    std::unique_lock lock(mutex_);
    dropQueued();
    idle_.wait(lock, [this] { return running_ == 0; });
}

void DecodeThreads::stop()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        dropQueued();
        stopping_ = true;
        threads.swap(threads_);
    }
    for (auto& wake : wake_)
        wake.notify_all();
    for (auto& thread : threads)
        thread.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

// A job waiting for memory gives up too: what it would hold back may be a
// picture the main thread, waiting here, has yet to take.
void DecodeThreads::dropQueued()
{
    for (auto& jobs : jobs_) {
        for (std::size_t i = jobs.size(); i > 0; --i)
            fnd::RunLoop::main().endOutsideWork();
        jobs.clear();
    }
    ++dropped_;
    room_.notify_all();
}

void DecodeThreads::giveBack(std::size_t bytes)
{
    {
        std::lock_guard lock(mutex_);
        held_ -= bytes;
    }
    room_.notify_all();
}

void DecodeThreads::work(Lane lane)
{
    std::unique_lock lock(mutex_);
    std::deque<Job>& jobs = jobs_[lane];
    const auto woken = [&] { return stopping_ || !jobs.empty(); };
    for (;;) {
        // Left waiting past the allocator's keeping time, the thread gives
        // back what its pictures' decoding freed: nothing else would.
        if (!wake_[lane].wait_for(lock, fnd::kFreedMemoryKept + std::chrono::milliseconds(100), woken)) {
            lock.unlock();
            fnd::giveBackFreedMemory();
            lock.lock();
            wake_[lane].wait(lock, woken);
        }
        if (stopping_)
            return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        ++taken_[lane];
        ++running_;
        const unsigned startedAfter = abandons_;
        droppedWhenTaken = dropped_;
        lock.unlock();
        job();
        job = nullptr; // what it holds goes before its end is told
        lock.lock();
        droppedWhenTaken.reset();
        --running_;
        if (startedAfter == abandons_)
            fnd::RunLoop::main().endOutsideWork();
        else
            --abandonedRunning_; // its end was told when it was abandoned
        idle_.notify_all();
    }
}

} // namespace kit::detail

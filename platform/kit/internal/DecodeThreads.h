#pragma once

// The threads remote pictures are read and decoded on. A camera photo takes
// tens of milliseconds to read and decode: two threads do it, so frames go
// on meanwhile. Reading a cached file and its header has a thread of its
// own: a row scrolled back to never waits behind whole decodes, nor behind
// one waiting for memory. A job posts its result to the main run loop,
// whose idle wait covers it while it runs.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kit::detail {

class DecodeThreads {
public:
    using Job = std::function<void()>;
    using Clock = std::chrono::steady_clock;
    enum Lane { Lookup, Decode, kLanes };

    // Memory a decode holds from before it starts until its picture reaches
    // the main thread, given back as the last copy goes.
    class Hold {
    public:
        Hold(DecodeThreads& owner, std::size_t bytes) : owner_(owner), bytes_(bytes) {}
        ~Hold() { owner_.giveBack(bytes_); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        // The decode has ended: only its picture is held now.
        void keep(std::size_t bytes);

    private:
        DecodeThreads& owner_;
        std::size_t bytes_;
    };

    // Decodes together, with their pictures on their way to the main thread,
    // hold at most this: a decode that needs more runs alone, so two large
    // ones never add up.
    static constexpr std::size_t kDecodingBytes = std::size_t{24} << 20;

    DecodeThreads() = default;
    DecodeThreads(const DecodeThreads&) = delete;
    DecodeThreads& operator=(const DecodeThreads&) = delete;
    // Stops the threads.
    ~DecodeThreads();

    void submit(Lane lane, Job job);

    // Inside a job: waits until `bytes` fit beside what the others hold.
    // None when the jobs were dropped (settle, stop, abandon) since this
    // one was taken: what it would wait for may be a picture the thread
    // that dropped them, now waiting for it, has yet to take.
    std::shared_ptr<Hold> hold(std::size_t bytes);

    // Decodes wait for memory as if none were free until then (tests).
    void pause(std::optional<Clock::time_point> until);

    // The most held at once; `restart` starts counting again from what is held now.
    std::size_t mostHeld(bool restart);

    // The jobs taken on `lane` so far.
    std::uint64_t taken(Lane lane);

    // Quitting: drops the jobs not started and lets the running ones go on
    // alone, no longer outside work the run loop waits for; what they post
    // reaches a loop that has ended.
    void abandon();

    // Drops the jobs not started and waits for the running ones.
    void settle();

    // Ends the threads (joined); the next job starts them again.
    void stop();

private:
    static constexpr int kDecodeThreads = 2;

    void dropQueued();
    void giveBack(std::size_t bytes);
    void work(Lane lane);

    std::mutex mutex_;
    std::condition_variable wake_[kLanes], idle_, room_;
    std::deque<Job> jobs_[kLanes];
    std::vector<std::thread> threads_;
    int running_ = 0;
    int abandonedRunning_ = 0; // running, their end told already
    unsigned abandons_ = 0;
    bool stopping_ = false;
    std::optional<Clock::time_point> pausedUntil_;
    std::size_t held_ = 0, mostHeld_ = 0;
    std::uint64_t dropped_ = 0;
    std::uint64_t taken_[kLanes] = {};
};

} // namespace kit::detail

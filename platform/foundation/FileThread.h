#pragma once

// Steps on files taken one after another, in the order asked, on a thread
// of their own: the disk takes its time there (opening, writing, syncing,
// renaming: milliseconds, and hundreds under load), never where input
// waits. A step asked is work outside the main run loop until it is taken
// (runUntilSettled waits for it). Left waiting, the thread gives back what
// its steps freed. Any thread may ask.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace fnd {

class FileThread {
public:
    using Job = std::function<void()>;

    FileThread() = default;
    FileThread(const FileThread&) = delete;
    FileThread& operator=(const FileThread&) = delete;
    // Takes every step asked first.
    ~FileThread() { stop(); }

    void submit(Job job);
    // Waits until every step asked is taken.
    void settle();
    // Every step asked is taken, then the thread ends; the next one starts it again.
    void stop();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::thread thread_;
    bool running_ = false; // its thread takes steps (until it ends, stopping)
    bool busy_ = false, stopping_ = false;
};

} // namespace fnd

#pragma once

// The threads of Qt's pool in this process, to which the painter may hand
// large fills and scalings, the CPU time a thread has used, and a frame's
// CPU time on the threads it waits for.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace bench {

// A thread's CPU time in seconds (Linux names a thread's clock by its id).
inline double threadSeconds(pid_t thread)
{
    const auto clock = static_cast<clockid_t>((~static_cast<clockid_t>(thread) << 3) | 6); // per thread, scheduler time
    timespec t{};
    if (::clock_gettime(clock, &t) != 0)
        return 0;
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The ids of Qt's pool threads now.
inline std::vector<pid_t> qtPoolThreads()
{
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::FILE* comm = std::fopen((task.path() / "comm").c_str(), "r");
        if (!comm)
            continue;
        char name[32] = {};
        const bool pool = std::fgets(name, sizeof name, comm) && std::strncmp(name, "Thread (pooled)", 15) == 0;
        std::fclose(comm);
        if (pool)
            out.push_back(static_cast<pid_t>(std::atoi(task.path().filename().c_str())));
    }
    return out;
}

// The CPU time of the threads a frame waits for: the main thread and Qt's
// pool. Listing the pool reads a file per thread of the process, a tenth of
// a millisecond and more with the decode and network threads: it is done
// before the main thread's clock is read and after it is read again, so a
// frame's time is its own.
class FrameThreads {
public:
    FrameThreads()
    {
        for (pid_t pool : qtPoolThreads())
            pool_.emplace_back(pool, threadSeconds(pool));
        main_ = threadSeconds(::getpid());
    }
    // Their time since this was made; a pool thread started since counts whole.
    double elapsed() const
    {
        double seconds = threadSeconds(::getpid()) - main_;
        for (pid_t pool : qtPoolThreads()) {
            const auto it = std::find_if(pool_.begin(), pool_.end(), [&](const auto& p) { return p.first == pool; });
            seconds += threadSeconds(pool) - (it == pool_.end() ? 0 : it->second);
        }
        return seconds;
    }

private:
    double main_ = 0;
    std::vector<std::pair<pid_t, double>> pool_;
};

} // namespace bench

#pragma once

// The threads of Qt's pool in this process, to which the painter may hand
// large fills and scalings, and the CPU time a thread has used.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include <sys/types.h>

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

} // namespace bench

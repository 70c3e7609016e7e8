#pragma once

// The sandbox in a process of its own, for benchmarks that measure the
// application's process: what the server does and keeps is not counted.

#include "platform/foundation/Settings.h"

#include "sandbox/Sandbox.h" // for its JSON

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

// plumgrove-sandbox started with its settings written to a file, as
// scripts/run starts it; stopped when this goes.
class SandboxProcess {
public:
    // `dataDir`, when given, serves in place of the sample data; each of
    // `faults` is given as --fault; `options` are given as they are
    // ("--port", "8080").
    explicit SandboxProcess(const std::filesystem::path& settingsFile, const std::filesystem::path& dataDir = {},
                            const std::vector<std::string>& faults = {}, const std::vector<std::string>& options = {})
    {
        int out[2];
        if (::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string file = settingsFile.string();
        const std::string data = dataDir.string();
        std::vector<char*> argv{const_cast<char*>(PG_SANDBOX), const_cast<char*>("--settings-file"),
                                const_cast<char*>(file.c_str())};
        if (!data.empty())
            argv.insert(argv.end(), {const_cast<char*>("--data"), const_cast<char*>(data.c_str())});
        for (const auto& fault : faults)
            argv.insert(argv.end(), {const_cast<char*>("--fault"), const_cast<char*>(fault.c_str())});
        for (const auto& option : options)
            argv.push_back(const_cast<char*>(option.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, PG_SANDBOX, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        // It prints its settings once the file is written, or ends.
        char c = 0;
        ready_ = pid_ > 0 && ::read(out[0], &c, 1) == 1;
        ::close(out[0]);
    }
    ~SandboxProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    SandboxProcess(const SandboxProcess&) = delete;
    SandboxProcess& operator=(const SandboxProcess&) = delete;
    bool ready() const { return ready_; }

private:
    pid_t pid_ = 0;
    bool ready_ = false;
};

// Every address and key the sandbox serves, from its settings file.
inline bool applySandboxSettings(const std::filesystem::path& file)
{
    std::ifstream in(file);
    const sandbox::Json settings = sandbox::Json::parse(in, nullptr, false);
    if (!settings.is_object())
        return false;
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (it->is_string())
            fnd::Settings::set(it.key(), it->get<std::string>());
    return true;
}

} // namespace bench

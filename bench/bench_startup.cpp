// Cold start to the first painted frame, headless: the application launched
// as a new process that paints its first screen, saves it as PNG and ends,
// against a trivial Qt program that paints and saves one frame, rounds of the
// two interleaved. The application talks to a sandbox of this process, on an
// app home that a first launch has already made (as on every launch after
// the first); the time runs from the launch to the end of the process. Of
// that, the end: from the frame saved (the file's time) to the end of the
// process, against a tenth of a second.
#include "bench/Ratios.h"

#include "sandbox/Sandbox.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    std::filesystem::path folder; // the script, the frames and the app home
    std::vector<std::string> environment;
    std::string error;
};

Launch& launch()
{
    static Launch instance;
    return instance;
}

// Runs `argv` with the launch's environment, its output dropped (and its
// warnings unless `showWarnings`); its CPU time is added to `cpu`, and
// `ended` is when it ended.
bool run(const std::vector<std::string>& argv, double& cpu, bool showWarnings = false,
         std::filesystem::file_time_type* ended = nullptr)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const auto& e : launch().environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!showWarnings)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return false;
    if (ended)
        *ended = std::filesystem::file_time_type::clock::now();
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    cpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> plumgroveFrame()
{
    return {PG_PLUMGROVE, "--headless", "--script", (launch().folder / "first-frame.txt").string()};
}

std::vector<std::string> trivialFrame() { return {PG_TRIVIAL_FRAME, (launch().folder / "trivial.png").string()}; }

void startUp(benchmark::State& state, std::vector<std::string> (*command)())
{
    if (!launch().error.empty()) {
        state.SkipWithError(launch().error.c_str());
        return;
    }
    const auto argv = command();
    double cpu = 0;
    for (auto _ : state)
        if (!run(argv, cpu)) {
            state.SkipWithError(("failed: " + argv.front()).c_str());
            return;
        }
    state.counters["child_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

// From the first frame saved to the end of the process.
void quit(benchmark::State& state)
{
    if (!launch().error.empty()) {
        state.SkipWithError(launch().error.c_str());
        return;
    }
    const auto argv = plumgroveFrame();
    const auto frame = launch().folder / "first-frame.png";
    double cpu = 0;
    for (auto _ : state) {
        std::filesystem::remove(frame);
        std::filesystem::file_time_type ended;
        std::error_code ec;
        if (!run(argv, cpu, false, &ended) || !std::filesystem::exists(frame, ec)) {
            state.SkipWithError("the application saved no frame");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - std::filesystem::last_write_time(frame)).count());
    }
}

} // namespace

int main(int argc, char** argv)
{
    sandbox::Sandbox server;
    auto& l = launch();
    l.folder = std::filesystem::temp_directory_path() / ("plumgrove-bench-startup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(l.folder / "home");
    {
        std::ofstream script(l.folder / "first-frame.txt");
        script << "snapshot \"" << (l.folder / "first-frame.png").string() << "\"\n";
    }
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PLUMGROVE_", 0) != 0)
            l.environment.emplace_back(*e);
    l.environment.push_back("PLUMGROVE_HOME=" + (l.folder / "home").string());
    l.environment.push_back("PLUMGROVE_REACHABILITY_HOST=127.0.0.1");
    if (!server.start()) {
        l.error = "the sandbox did not start";
    } else {
        std::string lines = server.settingsLines();
        for (std::size_t at = 0, end; at < lines.size(); at = end + 1) {
            end = lines.find('\n', at);
            if (end == std::string::npos)
                end = lines.size();
            if (end > at)
                l.environment.push_back(lines.substr(at, end - at));
        }
        // The first launch makes the app home; the measured ones find it made.
        double cpu = 0;
        if (!run(plumgroveFrame(), cpu, true))
            l.error = "the application's first launch failed";
        else
            std::printf("first frame: %s\n", (l.folder / "first-frame.png").c_str());
    }
    benchmark::RegisterBenchmark("BM_StartUp_trivialQt", startUp, &trivialFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StartUp_plumgrove", startUp, &plumgroveFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Quit_plumgrove", quit)->UseManualTime()->Unit(benchmark::kMillisecond);
    const int code = bench::runWithChecks(
        argc, argv,
        {{"cold start to the first painted frame", "BM_StartUp_plumgrove",
          bench::benchmarkNamed("BM_StartUp_trivialQt", "a trivial Qt program"), 1.2, true},
         {"the end after the first frame", "BM_Quit_plumgrove", bench::budget(0.1, "a tenth of a second"), 1, true}},
        {.rounds = 9, .interleave = true});
    server.stop();
    std::error_code ec;
    std::filesystem::remove_all(l.folder, ec);
    return code;
}

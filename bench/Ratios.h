#pragma once

// Runs a program's benchmarks as BENCHMARK_MAIN does, then states each of its
// checks through bench::report: a benchmark's time against another of the
// same run or against a fixed budget, and the ratio against its target, so
// that a figure is never read against one from another day. Each benchmark
// runs several rounds (interleaved with the others' where the program allows)
// and a check reads the median round. On a busy machine the CPU time is the
// steadier figure.

#include "bench/Report.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// What a figure is read against: another benchmark of the run (by its name as
// printed, "BM_X/1000") or a budget in seconds.
struct Reference {
    std::string benchmark;
    double seconds = 0;
    std::string name; // how the line names it; the benchmark's name when empty
};

inline Reference budget(double seconds, std::string name) { return {{}, seconds, std::move(name)}; }
inline Reference benchmarkNamed(std::string benchmark, std::string name = {})
{
    return {std::move(benchmark), 0, std::move(name)};
}

struct Check {
    std::string label;
    std::string figure; // the benchmark measured
    Reference reference;
    double target; // the ratio the figure must stay within
    // Wall-clock time, for paths that wait on other threads; CPU time otherwise.
    bool realTime = false;
};

struct RunOptions {
    int rounds = 5;
    // Rounds of different benchmarks in random order; off where one
    // benchmark's state leads to the next's.
    bool interleave = true;
};

class CheckReporter : public benchmark::ConsoleReporter {
public:
    explicit CheckReporter(std::vector<Check> checks) : checks_(std::move(checks)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The console shows each benchmark's median round (or its only one).
        std::vector<Run> rounds, medians;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    medians.push_back(run);
                continue;
            }
            rounds.push_back(run);
            Times& t = times_[run.run_name.str()];
            if (run.error_occurred) {
                t.error = run.error_message;
            } else if (run.iterations > 0) {
                const double n = static_cast<double>(run.iterations);
                t.real.push_back(run.real_accumulated_time / n);
                t.cpu.push_back(run.cpu_accumulated_time / n);
            }
        }
        ConsoleReporter::ReportRuns(medians.empty() ? rounds : medians);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const Check& check : checks_)
            state(check);
    }

private:
    struct Times {
        std::vector<double> real, cpu; // seconds per iteration, one per round
        std::string error;
    };

    static double median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        const std::size_t mid = v.size() / 2;
        return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
    }

    // Benchmark names as printed carry "/real_time" or "/process_time" where
    // the run measures so; checks may name either form.
    const Times* find(const std::string& name) const
    {
        if (auto it = times_.find(name); it != times_.end())
            return &it->second;
        for (const auto& [key, times] : times_)
            if (key.rfind(name + "/", 0) == 0 || name.rfind(key + "/", 0) == 0)
                return &times;
        return nullptr;
    }

    void state(const Check& check) const
    {
        const Times* figure = find(check.figure);
        const Times* reference = check.reference.benchmark.empty() ? nullptr : find(check.reference.benchmark);
        if (!figure || (!check.reference.benchmark.empty() && !reference))
            return; // filtered out of this run
        for (const Times* t : {figure, reference})
            if (t && !t->error.empty())
                return reportMissing(check.label, t->error, check.target);
        auto seconds = [&](const Times& t) { return median(check.realTime ? t.real : t.cpu); };
        Figure ref;
        if (reference) {
            ref.name = check.reference.name.empty() ? check.reference.benchmark : check.reference.name;
            ref.value = seconds(*reference);
        } else {
            ref.name = check.reference.name;
            ref.value = check.reference.seconds;
        }
        report(check.label, {{}, seconds(*figure)}, ref, check.target);
    }

    std::vector<Check> checks_;
    std::map<std::string, Times> times_;
};

// Runs the benchmarks and states the checks. Rounds and interleaving given
// on the command line win over `options`.
inline int runWithChecks(int argc, char** argv, std::vector<Check> checks, RunOptions options = {})
{
    std::vector<std::string> defaults;
    auto given = [&](const char* flag) {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
                return true;
        return false;
    };
    if (!given("--benchmark_repetitions"))
        defaults.push_back("--benchmark_repetitions=" + std::to_string(options.rounds));
    if (!given("--benchmark_enable_random_interleaving"))
        defaults.push_back(std::string("--benchmark_enable_random_interleaving=") +
                           (options.interleave ? "true" : "false"));
    std::vector<char*> args(argv, argv + argc);
    for (auto& d : defaults)
        args.push_back(d.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    CheckReporter reporter(std::move(checks));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

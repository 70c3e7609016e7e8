#pragma once

// A console reporter that, after the usual table, prints each benchmark's
// mean real and CPU time beside a reference benchmark of the same run and
// beside a time budget, so that a figure is never read against one from
// another day. On a busy machine the CPU time is the steadier figure.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline constexpr double kFrame60Hz = 1.0 / 60;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `reference`: the full name of the reference benchmark ("" for none);
    // `budget` in seconds, described by `budgetName` ("half a 60 Hz frame").
    RatioReporter(std::string reference, double budget, std::string budgetName)
        : reference_(std::move(reference)), budget_(budget), budgetName_(std::move(budgetName))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                times_.push_back({run.benchmark_name(), run.real_accumulated_time / static_cast<double>(run.iterations),
                                  run.cpu_accumulated_time / static_cast<double>(run.iterations)});
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const Times* reference = nullptr;
        for (const Times& t : times_)
            if (t.name == reference_ || t.name.rfind(reference_ + "/", 0) == 0)
                reference = &t;
        std::printf("\n%-34s %11s %11s %9s %9s %9s %9s\n", "", "real", "cpu", reference ? "real/ref" : "",
                    reference ? "cpu/ref" : "", "real/bud", "cpu/bud");
        for (const Times& t : times_) {
            std::printf("%-44s %8.3f ms %8.3f ms", t.name.c_str(), t.real * 1e3, t.cpu * 1e3);
            if (reference)
                std::printf(" %9.2f %9.2f", t.real / reference->real, t.cpu / reference->cpu);
            else
                std::printf(" %9s %9s", "", "");
            std::printf(" %9.2f %9.2f\n", t.real / budget_, t.cpu / budget_);
        }
        if (reference)
            std::printf("ref: %s\n", reference_.c_str());
        std::printf("bud: %s (%.3f ms)\n", budgetName_.c_str(), budget_ * 1e3);
    }

private:
    std::string reference_;
    double budget_;
    std::string budgetName_;
    struct Times {
        std::string name;
        double real = 0, cpu = 0; // seconds per iteration
    };
    std::vector<Times> times_;
};

// Runs the benchmarks the command line selects with the reporter.
inline int runWithRatios(int argc, char** argv, RatioReporter& reporter)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

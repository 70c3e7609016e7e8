#pragma once

// Runs a program's benchmarks as BENCHMARK_MAIN does, then prints ratios
// between figures measured in that same run (a path against its reference,
// or the same path at two sizes), each with its target.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
    std::string label;
    std::string numerator;   // benchmark names as printed, "BM_X/1000"
    std::string denominator;
    double target;           // the ratio the path must stay within
    // Wall-clock time, for paths that wait on other threads; CPU time
    // otherwise (steadier on a busy machine).
    bool realTime = false;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const double n = static_cast<double>(run.iterations);
            auto& times = seconds_[run.benchmark_name()];
            times.real = std::min(times.real, run.real_accumulated_time / n);
            times.cpu = std::min(times.cpu, run.cpu_accumulated_time / n);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const std::vector<Ratio>& ratios) const
    {
        for (const auto& ratio : ratios) {
            auto num = seconds_.find(ratio.numerator);
            auto den = seconds_.find(ratio.denominator);
            if (num == seconds_.end() || den == seconds_.end())
                continue; // filtered out
            const double a = ratio.realTime ? num->second.real : num->second.cpu;
            const double b = ratio.realTime ? den->second.real : den->second.cpu;
            if (b <= 0)
                continue;
            const double value = a / b;
            std::printf("%s: %.2fx (%s / %s, %s time; target <= %.1fx) %s\n", ratio.label.c_str(), value,
                        ratio.numerator.c_str(), ratio.denominator.c_str(), ratio.realTime ? "real" : "CPU",
                        ratio.target, value <= ratio.target ? "ok" : "OVER TARGET");
        }
    }

private:
    struct Times {
        double real = std::numeric_limits<double>::infinity();
        double cpu = std::numeric_limits<double>::infinity();
    };
    std::map<std::string, Times> seconds_;
};

inline int runWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatios(ratios);
    return 0;
}

} // namespace bench

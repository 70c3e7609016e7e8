#pragma once

// Runs a program's benchmarks as BENCHMARK_MAIN does, then prints figures
// against others of that same run, so that a figure is never read against
// one from another day: named ratios (a path against its reference, or the
// same path at two sizes) each with its target, and optionally every
// benchmark beside a reference benchmark and a time budget. On a busy machine
// the CPU time is the steadier figure.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline constexpr double kFrame60Hz = 1.0 / 60;

struct Ratio {
    std::string label;
    std::string numerator;   // benchmark names as printed, "BM_X/1000"
    std::string denominator;
    double target;           // the ratio the path must stay within
    // Wall-clock time, for paths that wait on other threads; CPU time otherwise.
    bool realTime = false;
};

// Every benchmark beside `reference` (a full name, or "" for none) and a
// budget in seconds, described by `name` ("half a 60 Hz frame").
struct Budget {
    std::string reference;
    double seconds = 0;
    std::string name;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::vector<Ratio> ratios, const Budget* budget)
        : ratios_(std::move(ratios)), budget_(budget ? *budget : Budget{}), hasBudget_(budget != nullptr)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            const double n = static_cast<double>(run.iterations);
            const std::string name = run.benchmark_name();
            Times* times = find(name);
            if (!times)
                times = &times_.emplace_back(Times{name, run.real_accumulated_time / n, run.cpu_accumulated_time / n});
            times->real = std::min(times->real, run.real_accumulated_time / n);
            times->cpu = std::min(times->cpu, run.cpu_accumulated_time / n);
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        printRatios();
        if (hasBudget_)
            printBudget();
    }

private:
    struct Times {
        std::string name;
        double real = 0, cpu = 0; // seconds per iteration, the best repetition
    };

    const Times* find(const std::string& name) const
    {
        auto it = std::find_if(times_.begin(), times_.end(), [&](const Times& t) { return t.name == name; });
        return it == times_.end() ? nullptr : &*it;
    }
    Times* find(const std::string& name)
    {
        return const_cast<Times*>(std::as_const(*this).find(name));
    }

    void printRatios() const
    {
        for (const auto& ratio : ratios_) {
            const Times* num = find(ratio.numerator);
            const Times* den = find(ratio.denominator);
            if (!num || !den)
                continue; // filtered out
            const double a = ratio.realTime ? num->real : num->cpu;
            const double b = ratio.realTime ? den->real : den->cpu;
            if (b <= 0)
                continue;
            const double value = a / b;
            std::printf("%s: %.2fx (%s / %s, %s time; target <= %.1fx) %s\n", ratio.label.c_str(), value,
                        ratio.numerator.c_str(), ratio.denominator.c_str(), ratio.realTime ? "real" : "CPU",
                        ratio.target, value <= ratio.target ? "ok" : "OVER TARGET");
        }
    }

    void printBudget() const
    {
        const Times* reference = nullptr;
        for (const Times& t : times_)
            if (!budget_.reference.empty()
                && (t.name == budget_.reference || t.name.rfind(budget_.reference + "/", 0) == 0))
                reference = &t;
        std::printf("\n%-34s %11s %11s %9s %9s %9s %9s\n", "", "real", "cpu", reference ? "real/ref" : "",
                    reference ? "cpu/ref" : "", "real/bud", "cpu/bud");
        for (const Times& t : times_) {
            std::printf("%-44s %8.3f ms %8.3f ms", t.name.c_str(), t.real * 1e3, t.cpu * 1e3);
            if (reference)
                std::printf(" %9.2f %9.2f", t.real / reference->real, t.cpu / reference->cpu);
            else
                std::printf(" %9s %9s", "", "");
            std::printf(" %9.2f %9.2f\n", t.real / budget_.seconds, t.cpu / budget_.seconds);
        }
        if (reference)
            std::printf("ref: %s\n", budget_.reference.c_str());
        std::printf("bud: %s (%.3f ms)\n", budget_.name.c_str(), budget_.seconds * 1e3);
    }

    std::vector<Ratio> ratios_;
    Budget budget_;
    bool hasBudget_;
    std::vector<Times> times_;
};

inline int runWithRatios(int argc, char** argv, std::vector<Ratio> ratios, const Budget* budget = nullptr)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(ratios), budget);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

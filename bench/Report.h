#pragma once

// The one way a benchmark states a result, so that every program reads the
// same and scripts/bench can gather them into one table:
//
//   home tab paint: 9.10 ms / sign-in 4.20 ms = 2.17 (target <= 1.5) ✘
//
// A figure is always read against a reference of the same run (another path,
// or a fixed budget such as half a 60 Hz frame), and the ratio against its
// target. When the environment names a file in PG_BENCH_TABLE, each line is
// also appended to it as a tab-separated row: program, label, figure,
// reference, ratio, target, mark.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

inline constexpr double kFrame60Hz = 1.0 / 60;

// A measured or given quantity: a time in seconds unless `unit` says otherwise.
struct Figure {
    std::string name; // "sign-in", "half a 60 Hz frame"; may be empty
    double value = 0;
    std::string unit = "s";
};

namespace report_detail {

inline std::string format(double value, const char* spec)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, spec, value);
    return buf;
}

// "9.10 ms", "412 µs", "1.25 s"; other units as given.
inline std::string amount(const Figure& f)
{
    if (f.unit != "s")
        return format(f.value, "%.3g") + (f.unit.empty() ? "" : " " + f.unit);
    const double v = std::fabs(f.value);
    if (v >= 1)
        return format(f.value, "%.3g s");
    if (v >= 1e-3)
        return format(f.value * 1e3, v >= 0.1 ? "%.0f ms" : v >= 0.01 ? "%.1f ms" : "%.2f ms");
    if (v >= 1e-6)
        return format(f.value * 1e6, v >= 1e-4 ? "%.0f µs" : v >= 1e-5 ? "%.1f µs" : "%.2f µs");
    return format(f.value * 1e9, "%.0f ns");
}

inline std::string described(const Figure& f) { return f.name.empty() ? amount(f) : f.name + " " + amount(f); }

inline void appendRow(const std::string& label, const std::string& figure, const std::string& reference,
                      const std::string& ratio, const std::string& target, const char* mark)
{
    const char* path = std::getenv("PG_BENCH_TABLE");
    if (!path || !*path)
        return;
    if (std::FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\t%s\t%s\t%s\t%s\t%s\t%s\n", program_invocation_short_name, label.c_str(), figure.c_str(),
                     reference.c_str(), ratio.c_str(), target.c_str(), mark);
        std::fclose(out);
    }
}

} // namespace report_detail

// Prints `label: figure / reference = ratio (target <= T) ✔|✘`; true when
// the ratio is within the target.
inline bool report(const std::string& label, const Figure& figure, const Figure& reference, double target)
{
    using namespace report_detail;
    const bool measured = reference.value > 0 && std::isfinite(figure.value);
    const double ratio = measured ? figure.value / reference.value : 0;
    const bool holds = measured && ratio <= target;
    const char* mark = holds ? "✔" : "✘";
    const std::string ratioText = measured ? format(ratio, "%.2f") : "?";
    const std::string targetText = "<= " + format(target, "%g");
    std::printf("%s: %s / %s = %s (target %s) %s\n", label.c_str(), amount(figure).c_str(), described(reference).c_str(),
                ratioText.c_str(), targetText.c_str(), mark);
    std::fflush(stdout);
    appendRow(label, amount(figure), described(reference), ratioText, targetText, mark);
    return holds;
}

// A figure that could not be measured (a screen not reached, a request that
// failed) still gets its line, marked as missing its target.
inline void reportMissing(const std::string& label, const std::string& why, double target)
{
    using namespace report_detail;
    const std::string targetText = "<= " + format(target, "%g");
    std::printf("%s: not measured: %s (target %s) ✘\n", label.c_str(), why.c_str(), targetText.c_str());
    std::fflush(stdout);
    appendRow(label, "not measured: " + why, "", "?", targetText, "✘");
}

} // namespace bench

#pragma once

// A program that measures each picture in a child process of its own (this
// program run again with --picture=NAME), so that no picture's memory or
// allocator state is another's.

#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

namespace bench {

// What the child measuring `name` printed, or none when it failed.
inline std::optional<std::string> childOutput(const std::string& name)
{
    std::fflush(stdout);
    const std::string command = std::filesystem::read_symlink("/proc/self/exe").string() + " --picture=" + name;
    std::FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        return std::nullopt;
    std::string out;
    char buffer[256];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, child))
        out.append(buffer, n);
    return ::pclose(child) == 0 ? std::optional(out) : std::nullopt;
}

// The child's part, or a run filtered out: the program's status then. None
// when the parent measures (no --picture, and `benchmark` not filtered out).
template <typename Pictures, typename MeasureOne>
std::optional<int> childPart(int argc, char** argv, const Pictures& pictures, const char* benchmark,
                             const MeasureOne& measureOne)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        for (const auto& picture : pictures)
            if (arg == std::string("--picture=") + picture.name) {
                ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
                QGuiApplication qt(argc, argv);
                return measureOne(picture);
            }
        if (arg.rfind("--benchmark_filter=", 0) == 0 && !std::regex_search(benchmark, std::regex(arg.substr(19))))
            return 0;
    }
    return std::nullopt;
}

} // namespace bench

// Runs a fuzz target once over every file of the folders (or files) given,
// without libFuzzer: how the tests replay the seed corpora with any compiler.
// Files named in a folder's "skip.txt" are left out (reproducers of faults
// another change is still fixing), and so is skip.txt itself.

#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::set<std::string> skipped(const std::filesystem::path& folder)
{
    std::set<std::string> names{"skip.txt"};
    std::ifstream in(folder / "skip.txt");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() != '#')
            names.insert(line);
    return names;
}

int runFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "running %s (%zu bytes)\n", file.c_str(), bytes.size());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // As libFuzzer does before its first input.
    LLVMFuzzerInitialize(&argc, &argv);
    int failures = 0;
    std::size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path given = argv[i];
        if (!std::filesystem::is_directory(given)) {
            failures += runFile(given);
            ++runs;
            continue;
        }
        const auto skip = skipped(given);
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(given))
            if (entry.is_regular_file() && !skip.count(entry.path().filename().string()))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            failures += runFile(file);
            ++runs;
        }
    }
    std::fprintf(stderr, "%zu input(s) ran\n", runs);
    return failures == 0 && runs > 0 ? 0 : 1;
}

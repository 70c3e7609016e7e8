#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Writes through a temporary file in the same folder, then renames it over
// the target: a crash never leaves a torn file. False when any step fails
// (the old file is then untouched). `mode` applies to the new file.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);
std::optional<std::string> readFile(const std::filesystem::path& path);

// Tests: while installed, writeFileAtomically fails for every path the fault
// answers true for, after the temporary file is written and before it would
// replace the target (a crash at the worst moment). Null removes it.
using WriteFault = std::function<bool(const std::filesystem::path&)>;
void setWriteFaultForTesting(WriteFault fault);

} // namespace fnd

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Writes through a temporary file in the same folder, then renames it over
// the target: a crash never leaves a torn file. False when any step fails
// (the old file is then untouched). `mode` applies to the new file.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644);
std::optional<std::string> readFile(const std::filesystem::path& path);

} // namespace fnd

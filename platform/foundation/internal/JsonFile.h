#pragma once

#include "platform/foundation/Json.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace fnd::internal {

// The top-level object of a JSON text; none when the text is no JSON or its
// top level is not an object.
std::optional<Json> jsonObject(std::string_view bytes);
// The same for a file's contents; none also when the file cannot be read.
std::optional<Json> readJsonObjectFile(const std::filesystem::path& file);

} // namespace fnd::internal

#pragma once

#include "platform/foundation/Json.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// XML property lists (the platform's "plist" files) as JSON values:
// dictionary <-> object (key order kept), array <-> array, string <-> string,
// integer <-> integer, real <-> floating number, true/false <-> boolean,
// data <-> binary. A date is read as its text ("2016-05-01T08:00:00Z") and so
// written back as a string. JSON null has no property-list form: a value
// holding one is not written.
class PropertyList {
public:
    // None when the text is not a well-formed property list, nests deeper
    // than kMaxDepth, or is larger than kMaxBytes.
    static std::optional<Json> parse(std::string_view xml);
    // None for a value holding null.
    static std::optional<std::string> serialize(const Json& value);

    // None for a missing or unreadable file.
    static std::optional<Json> read(const std::filesystem::path& path);
    // Written atomically: a failed write leaves the old file as it was.
    static bool write(const std::filesystem::path& path, const Json& value);

    static constexpr int kMaxDepth = 512;
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
};

} // namespace fnd

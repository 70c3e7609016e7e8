#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// A flat keyed archive of texts: a record written as a whole to one file.
// Absent values stay absent: setting none, or the text "(null)", removes the
// key, and a "(null)" found in a file reads as absent.
class KeyedArchive {
public:
    void setString(std::string_view key, std::optional<std::string> value);
    std::optional<std::string> string(std::string_view key) const;
    bool contains(std::string_view key) const { return values_.find(key) != values_.end(); }
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

    // A handful of short texts: a larger file is no archive of ours.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 10;

    // Replaces `file` atomically (mode 0600). False when the write failed; the
    // old file is then untouched.
    bool writeToFile(const std::filesystem::path& file) const;
    // None when the file is missing. A file that is no archive or is larger
    // than kMaxFileBytes is set aside and reads as missing too; `unusable`
    // (when given) then says so.
    static std::optional<KeyedArchive> readFromFile(const std::filesystem::path& file, bool* unusable = nullptr);
    // None when the bytes are no archive.
    static std::optional<KeyedArchive> fromBytes(std::string_view bytes);

    bool operator==(const KeyedArchive&) const = default;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace fnd

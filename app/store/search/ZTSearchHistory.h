#pragma once

// The goods search's history file: a property-list dictionary of keywords
// under the time of their search (milliseconds since 1970 as text). Keys of
// current times all have 13 digits, so their text order is time order.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZTSearchHistory {

inline constexpr std::string_view kFileName = "searchHistory.plist";
// A save keeps at most this many keywords.
inline constexpr std::size_t kMaxEntries = 20;
// Twenty keywords: a larger file is not the history.
inline constexpr std::size_t kMaxFileBytes = std::size_t{256} << 10;

// Caches/searchHistory.plist under the app home.
std::filesystem::path path();

// The keywords, newest first; none when the file does not exist. A file that
// does not read as a dictionary, or is larger than kMaxFileBytes, is set
// aside (logged) and counts as missing.
std::optional<std::vector<std::string>> read(const std::filesystem::path& file);

// Moves or adds the keyword under `key`, dropping the oldest entries past the
// limit, and writes the file atomically (a failed write leaves the old one).
// The keywords, newest first, as saved.
std::vector<std::string> save(const std::filesystem::path& file, const std::string& keyword, const std::string& key);

// Deletes the file; false when it could not be deleted (or was not there).
bool clear(const std::filesystem::path& file);

} // namespace ZTSearchHistory

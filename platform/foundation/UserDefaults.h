#pragma once

#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

// The application's preferences: a persisted dictionary of keys to JSON values
// (texts, numbers, flags, arrays, dictionaries). Every change is written at
// once, atomically, to Paths::preferences()/com.plumgrove.json; a failed write
// keeps the old file and the change stays in memory until synchronize()
// succeeds. A file that is no JSON object or larger than 1 MiB is set aside
// and the store starts empty. The store follows the app home: a new home is read on next access.
// "AppleLanguages" (the preferred languages, from the setting "languages",
// comma-separated, default "zh-Hans-CN") answers when the app stored none.
class UserDefaults {
public:
    static UserDefaults& standard();

    std::optional<Json> object(std::string_view key) const;
    // Text values as they are, numbers as their text; none otherwise.
    std::optional<std::string> string(std::string_view key) const;
    // Flags; numbers are true when not 0; texts "YES"/"true" (any case) or a
    // leading non-zero integer are true. Absent: false.
    bool boolean(std::string_view key) const;
    // Numbers (a fraction cut toward zero; 0 beyond the range), flags as 0/1,
    // texts by their leading number. Absent: 0.
    long long integer(std::string_view key) const;
    double doubleValue(std::string_view key) const;
    // The texts of an array value (other items left out); empty when absent.
    std::vector<std::string> stringArray(std::string_view key) const;

    // A JSON null removes the key.
    void setObject(std::string_view key, const Json& value);
    void setString(std::string_view key, std::string_view value);
    void setBool(std::string_view key, bool value);
    void setInteger(std::string_view key, long long value);
    void setDouble(std::string_view key, double value);
    void removeObject(std::string_view key);
    // Writes what is in memory; false when the file could not be written.
    bool synchronize();

    // A new launch: forgets what is in memory and reads the file again.
    void reload();
    static void resetForTesting() { standard().reload(); }

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    UserDefaults();
    ~UserDefaults();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace fnd

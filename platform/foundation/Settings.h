#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Configuration texts by key (server addresses, keys, screen size, time
// zone...). Where a value comes from, strongest first:
//   1. Settings::set() (tests),
//   2. the environment variable PLUMGROVE_<KEY>, the key upper-cased with
//      every character other than a letter or digit turned into "_"
//      ("account_base_url" -> PLUMGROVE_ACCOUNT_BASE_URL),
//   3. the settings file <app home>/settings.json, a JSON object of key ->
//      text (numbers and flags are taken as their text; other values are
//      logged by key and ignored); a file that is no JSON object or larger
//      than 256 KiB is set aside and ignored,
//   4. the compiled-in default registered by the code that owns the key.
// Keys are lower snake case by convention. Values are never logged; a key
// registered as secret is reported as such so that callers keep it out of
// logs too. Safe to use from any thread.
class Settings {
public:
    static void registerDefault(std::string_view key, std::string value, bool secret = false);

    // The value, or none when no source has one.
    static std::optional<std::string> value(std::string_view key);
    // The value, or `fallback` when there is none.
    static std::string get(std::string_view key, std::string_view fallback = {});
    static bool isSecret(std::string_view key);

    // Overrides every other source until cleared with std::nullopt or reset.
    static void set(std::string_view key, std::optional<std::string> value);

    // Re-reads the settings file on the next access.
    static void reload();
    // Drops every set() override and the cached file; registered defaults stay.
    static void resetForTesting();

    static std::string environmentName(std::string_view key);
};

} // namespace fnd

/*
 * Looks up text settings by key in four layers, strongest first: an override set in the process,
 * an environment variable, settings.json in the home directory, and a registered default. The
 * layers other than the environment live in one process-wide State, behind one mutex. The file is
 * read by the first lookup that neither an override nor the environment answers, then kept until
 * reload(), resetForTesting() or a changed home path makes a later such lookup read it again.
 */
#include "platform/foundation/Settings.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/internal/JsonFile.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>

namespace fnd {

namespace {
// A dozen addresses and keys; a larger file is no settings file.
constexpr std::size_t kMaxSettingsBytes = std::size_t{256} << 10;

struct State {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> defaults;
    std::set<std::string, std::less<>> secrets;
    std::map<std::string, std::optional<std::string>, std::less<>> overrides;
    std::map<std::string, std::string, std::less<>> file;
    std::filesystem::path fileLoadedFrom;
    bool fileLoaded = false;
};

State& state()
{
    static State* s = new State(); // used by static objects' destructors too
    return *s;
}

// The caller must already hold s.mutex; it is not recursive, so locking it here too would hang.
void loadFileLocked(State& s)
{
    auto path = Paths::home() / "settings.json";
    if (s.fileLoaded && s.fileLoadedFrom == path)
        return;
    s.file.clear();
    // Marked as loaded before the read, so a missing or malformed file counts as an empty one and
    // is not opened again at every lookup.
    s.fileLoaded = true;
    s.fileLoadedFrom = path;
    auto bytes = readOwnFile(path, kMaxSettingsBytes);
    if (!bytes)
        return;
    auto json = internal::jsonObject(*bytes);
    if (!json) {
        setAsideUnreadable(path, "not a JSON object");
        return;
    }
    for (auto& [key, v] : json->items()) {
        if (v.is_string())
            s.file[key] = v.get<std::string>();
        else if (v.is_boolean())
            s.file[key] = v.get<bool>() ? "1" : "0";
        else if (v.is_number())
            s.file[key] = v.dump();
        else // the value may be a secret: only its key is named
            logWarning("settings: " + path.filename().string() + ": \"" + key +
                       "\" is not a text, number or flag; ignored");
    }
}
} // namespace

std::string Settings::environmentName(std::string_view key)
{
    std::string name = "PLUMGROVE_";
    // "api.url" becomes PLUMGROVE_API_URL, and so does "api-url": keys that differ only in case or
    // punctuation share one variable.
    for (unsigned char c : key)
        name += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    return name;
}

void Settings::registerDefault(std::string_view key, std::string value, bool secret)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.defaults[std::string(key)] = std::move(value);
    // The mark is only ever added: registering the key again with `secret` false replaces its
    // default but leaves it secret.
    if (secret)
        s.secrets.emplace(key);
}

std::optional<std::string> Settings::value(std::string_view key)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (auto it = s.overrides.find(key); it != s.overrides.end() && it->second)
        return it->second;
    // A variable that is set but empty still counts, and hides the file and the default.
    if (const char* env = std::getenv(environmentName(key).c_str()))
        return std::string(env);
    loadFileLocked(s);
    if (auto it = s.file.find(key); it != s.file.end())
        return it->second;
    if (auto it = s.defaults.find(key); it != s.defaults.end())
        return it->second;
    return std::nullopt;
}

std::string Settings::get(std::string_view key, std::string_view fallback)
{
    auto v = value(key);
    return v ? *v : std::string(fallback);
}

bool Settings::isSecret(std::string_view key)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.secrets.find(key) != s.secrets.end();
}

void Settings::set(std::string_view key, std::optional<std::string> value)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // An empty string is a value and stays an override; only nullopt uncovers the layers below.
    if (value)
        s.overrides[std::string(key)] = std::move(value);
    else
        s.overrides.erase(std::string(key));
}

void Settings::reload()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The old entries stay in place until the next load clears them.
    s.fileLoaded = false;
}

void Settings::resetForTesting()
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Defaults and secret marks survive, so keys need no second registration.
    s.overrides.clear();
    s.file.clear();
    s.fileLoaded = false;
}

} // namespace fnd

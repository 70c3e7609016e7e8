/*
 * Keeps key-value preferences in one JSON file, held in memory and loaded on first use. The typed
 * getters read through object() and convert what they find; the typed setters go through
 * setObject, which rewrites the whole file on each change. One mutex guards the shared state, and
 * the Impl methods rely on their caller holding it. A failed write leaves the change in memory and
 * marks it dirty, so that a later write or synchronize() can save it.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/internal/JsonFile.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <mutex>

namespace fnd {

namespace {
constexpr std::string_view kFileName = "com.plumgrove.json";
// A few flags and names; a larger file is not the application's own.
constexpr std::size_t kMaxDefaultsBytes = std::size_t{1} << 20;

// Parses as far as the digits go: "12abc" gives 12, "abc" gives 0, and a number out of range is
// clamped to the nearest limit.
long long leadingInteger(const std::string& s)
{
    return std::strtoll(s.c_str(), nullptr, 10);
}

bool textIsTrue(const std::string& s)
{
    auto lower = lowercase(trimWhitespaceAndNewlines(s));
    if (lower == "yes" || lower == "true")
        return true;
    // Any other text is true when it starts with a nonzero number, so "1" and "2 items" are true
    // while "0", "no" and "y" are false.
    return leadingInteger(s) != 0;
}
} // namespace

struct UserDefaults::Impl {
    mutable std::recursive_mutex mutex;
    std::filesystem::path path;
    Json values = Json::object();
    // Set while `values` holds a change that the last write failed to save.
    bool dirty = false;
    bool loaded = false;

    void load()
    {
        path = Paths::preferences() / kFileName;
        values = Json::object();
        // Loading starts from the file alone, so changes not yet saved are dropped.
        dirty = false;
        loaded = true;
        auto bytes = readOwnFile(path, kMaxDefaultsBytes);
        if (!bytes)
            return;
        if (auto parsed = internal::jsonObject(*bytes))
            values = std::move(*parsed);
        else // kept for recovery: the next write would otherwise replace it
            setAsideUnreadable(path, "not a JSON object");
    }

    void ensureLoaded()
    {
        // The path is compared on each access, so a changed preferences directory causes a fresh
        // load instead of writing the old values into the new place.
        if (!loaded || path != Paths::preferences() / kFileName)
            load();
    }

    bool write()
    {
        // Mode 0600 lets only the file's owner read and write it.
        bool ok = writeFileAtomically(path, writeJsonCompact(values), 0600);
        dirty = !ok;
        if (!ok)
            logWarning("user defaults: could not write the preferences file");
        return ok;
    }

    std::optional<Json> get(std::string_view key)
    {
        ensureLoaded();
        auto it = values.find(std::string(key));
        if (it != values.end())
            return *it;
        // A stored value has been returned by now, so the Settings list is just a fallback. It is
        // built on each call and not saved; "zh-Hans-CN, en" gives two entries, with the blank
        // trimmed.
        if (key == "AppleLanguages") {
            Json langs = Json::array();
            for (auto& lang : split(Settings::get("languages", "zh-Hans-CN"), ",")) {
                auto trimmed = trimWhitespaceAndNewlines(lang);
                if (!trimmed.empty())
                    langs.push_back(trimmed);
            }
            return langs;
        }
        return std::nullopt;
    }
};

UserDefaults::UserDefaults() : impl_(std::make_unique<Impl>()) {}
UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard()
{
    // Never deleted, so code that runs during static destruction can still use it.
    static UserDefaults* instance = new UserDefaults(); // lives for the process
    return *instance;
}

std::optional<Json> UserDefaults::object(std::string_view key) const
{
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, which the getters can convert after the lock is released.
    return impl_->get(key);
}

std::optional<std::string> UserDefaults::string(std::string_view key) const
{
    auto v = object(key);
    return v ? scalarDescription(*v) : std::nullopt;
}

bool UserDefaults::boolean(std::string_view key) const
{
    auto v = object(key);
    if (!v)
        return false;
    if (v->is_boolean())
        return v->get<bool>();
    if (v->is_number())
        return v->get<double>() != 0;
    if (v->is_string())
        return textIsTrue(v->get<std::string>());
    return false;
}

long long UserDefaults::integer(std::string_view key) const
{
    auto v = object(key);
    if (!v)
        return 0;
    if (v->is_boolean())
        return v->get<bool>() ? 1 : 0;
    if (v->is_number_float()) {
        // Beyond the integer range (or NaN) reads as absent.
        const double d = v->get<double>();
        // The upper bound is exclusive because 2^63 is one more than the largest long long. NaN
        // fails both comparisons and gives 0.
        return d >= -0x1p63 && d < 0x1p63 ? static_cast<long long>(d) : 0;
    }
    // Must come before the general number test below, which would convert an unsigned value above
    // LLONG_MAX into a wrong negative one.
    if (v->is_number_unsigned())
        return v->get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX) ? v->get<long long>() : 0;
    if (v->is_number())
        return v->get<long long>();
    if (v->is_string())
        return leadingInteger(v->get<std::string>());
    return 0;
}

double UserDefaults::doubleValue(std::string_view key) const
{
    auto v = object(key);
    if (!v)
        return 0;
    if (v->is_boolean())
        return v->get<bool>() ? 1 : 0;
    if (v->is_number())
        return v->get<double>();
    if (v->is_string())
        return std::strtod(v->get<std::string>().c_str(), nullptr);
    return 0;
}

std::vector<std::string> UserDefaults::stringArray(std::string_view key) const
{
    std::vector<std::string> out;
    auto v = object(key);
    if (!v || !v->is_array())
        return out;
    // Items that are not texts are skipped, so the result can be shorter than the stored array.
    for (auto& item : *v)
        if (item.is_string())
            out.push_back(item.get<std::string>());
    return out;
}

void UserDefaults::setObject(std::string_view key, const Json& value)
{
    // Storing null means removing the key, so null never enters `values` this way.
    if (value.is_null()) {
        removeObject(key);
        return;
    }
    std::lock_guard lock(impl_->mutex);
    impl_->ensureLoaded();
    impl_->values[std::string(key)] = value;
    // The result is not passed on; callers that need to know whether the change reached the disk
    // ask synchronize().
    impl_->write();
}

void UserDefaults::setString(std::string_view key, std::string_view value) { setObject(key, Json(std::string(value))); }
void UserDefaults::setBool(std::string_view key, bool value) { setObject(key, Json(value)); }
void UserDefaults::setInteger(std::string_view key, long long value) { setObject(key, Json(value)); }
void UserDefaults::setDouble(std::string_view key, double value) { setObject(key, Json(value)); }

void UserDefaults::removeObject(std::string_view key)
{
    std::lock_guard lock(impl_->mutex);
    impl_->ensureLoaded();
    // Removing an absent key writes nothing, unless an earlier write failed, in which case this
    // call tries it again.
    if (impl_->values.erase(std::string(key)) > 0 || impl_->dirty)
        impl_->write();
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(impl_->mutex);
    impl_->ensureLoaded();
    // With nothing pending it reports success without touching the file.
    return impl_->dirty ? impl_->write() : true;
}

void UserDefaults::reload()
{
    std::lock_guard lock(impl_->mutex);
    impl_->load();
}

} // namespace fnd

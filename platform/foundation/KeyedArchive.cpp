/*
 * Keeps a flat map of texts and carries it to and from one JSON file. Writing wraps the map in an
 * object beside a format name and a version; reading goes from file to bytes to map, with
 * fromBytes deciding whether the bytes are an archive. Loading fills the map through setString, so
 * values from a file obey the same rule of absence as those set in code.
 */
#include "platform/foundation/KeyedArchive.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/internal/JsonFile.h"

namespace fnd {

namespace {
constexpr std::string_view kFormat = "plumgrove.keyed-archive";
constexpr int kVersion = 1;
constexpr std::string_view kNullText = "(null)";
} // namespace

void KeyedArchive::setString(std::string_view key, std::optional<std::string> value)
{
    if (!value || *value == kNullText) {
        if (auto it = values_.find(key); it != values_.end())
            values_.erase(it);
        return;
    }
    values_.insert_or_assign(std::string(key), std::move(*value));
}

std::optional<std::string> KeyedArchive::string(std::string_view key) const
{
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool KeyedArchive::writeToFile(const std::filesystem::path& file) const
{
    Json root = Json::object();
    root["format"] = std::string(kFormat);
    root["version"] = kVersion;
    Json values = Json::object();
    for (auto& [k, v] : values_)
        values[k] = v;
    root["values"] = std::move(values);
    return writeFileAtomically(file, writeJsonPretty(root), 0600);
}

std::optional<KeyedArchive> KeyedArchive::readFromFile(const std::filesystem::path& file, bool* unusable)
{
    auto bytes = readOwnFile(file, kMaxFileBytes, unusable);
    if (!bytes)
        return std::nullopt;
    auto archive = fromBytes(*bytes);
    // The file was read but its content refused, so it is flagged and set aside here, and the
    // caller gets none.
    if (!archive) {
        if (unusable)
            *unusable = true;
        setAsideUnreadable(file, "not a keyed archive");
    }
    return archive;
}

std::optional<KeyedArchive> KeyedArchive::fromBytes(std::string_view bytes)
{
    auto root = internal::jsonObject(bytes);
    if (!root)
        return std::nullopt;
    auto format = root->find("format");
    auto values = root->find("values");
    // Each lookup is compared with end() before it is dereferenced, so the order of these tests
    // matters.
    if (format == root->end() || !format->is_string() || format->get<std::string>() != kFormat || values == root->end() ||
        !values->is_object())
        return std::nullopt;
    KeyedArchive archive;
    // A value that is not a string is skipped without failing the rest: {"a":"x","b":3} loads only
    // a.
    for (auto& [k, v] : values->items())
        if (v.is_string())
            archive.setString(k, v.get<std::string>());
    return archive;
}

} // namespace fnd

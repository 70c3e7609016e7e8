#include "app/store/search/ZTSearchHistory.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>
#include <utility>

namespace ZTSearchHistory {

namespace {

fnd::Json dictionaryIn(const std::filesystem::path& file)
{
    auto value = fnd::PropertyList::read(file);
    return value && value->is_object() ? std::move(*value) : fnd::Json::object();
}

// The text values by key, largest key first.
std::vector<std::string> newestFirst(const fnd::Json& dictionary)
{
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary.items())
        if (value.is_string())
            entries.emplace_back(key, value.get<std::string>());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> keywords;
    keywords.reserve(entries.size());
    for (auto& entry : entries)
        keywords.push_back(std::move(entry.second));
    return keywords;
}

} // namespace

std::filesystem::path path() { return fnd::Paths::caches() / kFileName; }

std::optional<std::vector<std::string>> read(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return std::nullopt;
    return newestFirst(dictionaryIn(file));
}

std::vector<std::string> save(const std::filesystem::path& file, const std::string& keyword, const std::string& key)
{
    fnd::Json dictionary = dictionaryIn(file);
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (it->is_string() && it->get<std::string>() == keyword) {
            dictionary.erase(it);
            break;
        }
    }
    while (dictionary.size() > kMaxEntries - 1) {
        auto oldest = dictionary.begin();
        for (auto it = dictionary.begin(); it != dictionary.end(); ++it)
            if (it.key() < oldest.key())
                oldest = it;
        dictionary.erase(oldest);
    }
    dictionary[key] = keyword;
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    fnd::PropertyList::write(file, dictionary);
    return newestFirst(dictionary);
}

bool clear(const std::filesystem::path& file)
{
    std::error_code error;
    return std::filesystem::remove(file, error) && !error;
}

} // namespace ZTSearchHistory

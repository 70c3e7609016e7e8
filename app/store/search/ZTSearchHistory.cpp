/*
 * Keeps the search history in one dictionary file that reading and saving load afresh, with
 * nothing cached between calls. Both go through dictionaryIn() to load and newestFirst() to order
 * the result, while save() changes the dictionary in memory and rewrites the whole file.
 */
#include "app/store/search/ZTSearchHistory.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>
#include <utility>

namespace ZTSearchHistory {

namespace {

// None when there is no history file; one that is not a history is set aside.
std::optional<fnd::Json> dictionaryIn(const std::filesystem::path& file)
{
    auto bytes = fnd::readOwnFile(file, kMaxFileBytes);
    if (!bytes)
        return std::nullopt;
    auto value = fnd::PropertyList::parse(*bytes);
    if (!value || !value->is_object()) {
        fnd::setAsideUnreadable(file, "not a property-list dictionary");
        return std::nullopt;
    }
    return value;
}

// The text values by key, largest key first.
std::vector<std::string> newestFirst(const fnd::Json& dictionary)
{
    // Values that are not text are left out here, yet they still count towards the limit in
    // save().
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(dictionary.size());
    for (const auto& [key, value] : dictionary.items())
        if (value.is_string())
            entries.emplace_back(key, value.get<std::string>());
    // Keys compare as text, so "9" would come before "10"; the order is by time only while keys
    // have equal length.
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
    auto dictionary = dictionaryIn(file);
    if (!dictionary)
        return std::nullopt;
    return newestFirst(*dictionary);
}

std::vector<std::string> save(const std::filesystem::path& file, const std::string& keyword, const std::string& key)
{
    // A missing or set-aside file starts an empty history.
    fnd::Json dictionary = dictionaryIn(file).value_or(fnd::Json::object());
    // Dropping the keyword's earlier entry makes a repeated search move to the new key instead of
    // appearing twice. The match is exact, including case. The loop must stop after the erase,
    // which invalidates the iterator.
    for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
        if (it->is_string() && it->get<std::string>() == keyword) {
            dictionary.erase(it);
            break;
        }
    }
    // Makes room before the insertion: 20 entries shrink to 19, and the new one brings them back
    // to 20. A repeated keyword has already freed its place, so nothing else is lost.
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
    // Removing an absent file returns false without setting an error, and the error code overload
    // reports failures instead of throwing.
    return std::filesystem::remove(file, error) && !error;
}

} // namespace ZTSearchHistory

/*
 * Keeps passwords and keys as items in one JSON file under the home directory. Nothing is cached:
 * each operation takes the same mutex, loads the whole file into a Store, searches its list in
 * order and, if it changed something, writes the whole file back. Secrets and key tags are stored
 * as base64, since JSON strings can't hold arbitrary bytes, while service and account names are
 * stored as they are. Results are reported as OSStatus codes.
 */
#include "platform/security/Keychain.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/security/Base64.h"

#include <mutex>

namespace sec {

namespace {

// Passwords and a few keys; a larger store would be read and written again
// on every call.
constexpr std::size_t kMaxStoreBytes = std::size_t{1} << 20;

// Held from load to save, so that two threads can't both load the same state and the later save
// undo the earlier one. It covers this process only.
std::mutex& storeMutex()
{
    static std::mutex m;
    return m;
}

const char* typeName(KeyType) { return "rsa"; }

const char* className(KeyClass c)
{
    switch (c) {
    case KeyClass::Public: return "public";
    case KeyClass::Private: return "private";
    case KeyClass::Symmetric: return "symmetric";
    }
    return "public";
}

// A missing list is accepted, as load() adds it, but one that isn't an array rejects the whole
// file. The items themselves aren't checked here, which is why isPassword and isKey test for an
// object first.
bool isStore(const std::optional<fnd::Json>& root)
{
    if (!root || !root->is_object())
        return false;
    for (const char* list : {"passwords", "keys"})
        if (auto it = root->find(list); it != root->end() && !it->is_array())
            return false;
    return true;
}

struct Store {
    fnd::Json root;

    static Store load()
    {
        Store s;
        s.root = fnd::Json::object();
        if (auto bytes = fnd::readOwnFile(Keychain::storePath(), kMaxStoreBytes)) {
            std::optional<fnd::Json> parsed;
            if (fnd::parseJson(*bytes, parsed) && isStore(parsed))
                s.root = std::move(*parsed);
            else
                // Kept for recovery: the next save would otherwise lose every item in it.
                fnd::setAsideUnreadable(Keychain::storePath(), "not a keychain store");
        }
        // From here on both lists exist as arrays, which the callers' loops, push_back and erase
        // rely on.
        for (const char* list : {"passwords", "keys"})
            if (!s.root.contains(list))
                s.root[list] = fnd::Json::array();
        return s;
    }

    // Directory errors are dropped on purpose of the result: only the file write decides between
    // success and errSecIO. The folder is set to owner-only access on each save, and the file to
    // 0600.
    OSStatus save() const
    {
        auto path = Keychain::storePath();
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        return fnd::writeFileAtomically(path, fnd::writeJsonCompact(root), 0600) ? errSecSuccess : errSecIO;
    }

    fnd::Json& passwords() { return root["passwords"]; }
    fnd::Json& keys() { return root["keys"]; }
};

// A missing field and one that isn't a string both read as empty, so callers need no type checks.
std::string field(const fnd::Json& item, const char* name)
{
    auto it = item.find(name);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isPassword(const fnd::Json& item, std::string_view service, std::string_view account)
{
    return item.is_object() && field(item, "service") == service && field(item, "account") == account;
}

// Compares the decoded tag; a stored tag that doesn't decode gives no value and so equals no tag.
// The key class is left to the caller.
bool isKey(const fnd::Json& item, std::string_view tag, KeyType type)
{
    return item.is_object() && sec::base64Decode(field(item, "tag")) == std::string(tag) &&
           field(item, "type") == typeName(type);
}

} // namespace

std::filesystem::path Keychain::storePath() { return fnd::Paths::home() / "Library" / "Keychains" / "keychain.json"; }

// The first match decides: if its data doesn't decode, the result is none with errSecDecode, as
// distinct from errSecItemNotFound. `status` may be null.
std::optional<std::string> Keychain::password(std::string_view service, std::string_view account, OSStatus* status)
{
    std::lock_guard lock(storeMutex());
    auto store = Store::load();
    for (auto& item : store.passwords()) {
        if (isPassword(item, service, account)) {
            auto data = base64Decode(field(item, "data"));
            if (status)
                *status = data ? errSecSuccess : errSecDecode;
            return data;
        }
    }
    if (status)
        *status = errSecItemNotFound;
    return std::nullopt;
}

// Overwrites the data of an existing item in place, so repeated calls for one service and account
// don't add duplicates.
OSStatus Keychain::setPassword(std::string_view service, std::string_view account, std::string_view password)
{
    std::lock_guard lock(storeMutex());
    auto store = Store::load();
    auto& list = store.passwords();
    for (auto& item : list) {
        if (isPassword(item, service, account)) {
            item["data"] = base64Encode(password);
            return store.save();
        }
    }
    list.push_back(fnd::Json::object(
        {{"service", std::string(service)}, {"account", std::string(account)}, {"data", base64Encode(password)}}));
    return store.save();
}

OSStatus Keychain::deletePassword(std::string_view service, std::string_view account)
{
    std::lock_guard lock(storeMutex());
    auto store = Store::load();
    auto& list = store.passwords();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (isPassword(*it, service, account)) {
            list.erase(it);
            // Returns at once, because erase has invalidated the iterators the loop uses.
            return store.save();
        }
    }
    return errSecItemNotFound;
}

// An item is a duplicate only if tag, type and class all match, so the public and private halves
// of a pair can share a tag. Existing key data is never replaced.
OSStatus Keychain::addKey(std::string_view tag, std::string_view keyData, KeyClass keyClass, KeyType type)
{
    std::lock_guard lock(storeMutex());
    auto store = Store::load();
    auto& list = store.keys();
    for (auto& item : list)
        if (isKey(item, tag, type) && field(item, "class") == className(keyClass))
            return errSecDuplicateItem;
    list.push_back(fnd::Json::object({{"tag", base64Encode(tag)},
                                      {"type", typeName(type)},
                                      {"class", className(keyClass)},
                                      {"data", base64Encode(keyData)}}));
    return store.save();
}

// Removes the matching keys of every class, so a pair stored under one tag goes in a single call
// and a single save. With no match the file isn't written.
OSStatus Keychain::deleteKeys(std::string_view tag, KeyType type)
{
    std::lock_guard lock(storeMutex());
    auto store = Store::load();
    auto& list = store.keys();
    bool found = false;
    for (auto it = list.begin(); it != list.end();) {
        if (isKey(*it, tag, type)) {
            // erase returns the item after the removed one, so stepping on as well would skip it.
            it = list.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found ? store.save() : errSecItemNotFound;
}

std::optional<std::string> Keychain::keyData(std::string_view tag, KeyType type, KeyClass keyClass, OSStatus* status)
{
    std::lock_guard lock(storeMutex());
    auto store = Store::load();
    for (auto& item : store.keys()) {
        if (isKey(item, tag, type) && field(item, "class") == className(keyClass)) {
            auto data = base64Decode(field(item, "data"));
            if (status)
                *status = data ? errSecSuccess : errSecDecode;
            return data;
        }
    }
    if (status)
        *status = errSecItemNotFound;
    return std::nullopt;
}

// Takes no lock itself: keyData locks the mutex, which isn't recursive. Data that is found but
// that PublicKey can't read turns the success status into errSecDecode.
std::shared_ptr<PublicKey> Keychain::copyPublicKey(std::string_view tag, OSStatus* status)
{
    OSStatus s = errSecSuccess;
    auto data = keyData(tag, KeyType::RSA, KeyClass::Public, &s);
    std::shared_ptr<PublicKey> key = data ? PublicKey::fromDER(*data) : nullptr;
    if (data && !key)
        s = errSecDecode;
    if (status)
        *status = s;
    return key;
}

} // namespace sec

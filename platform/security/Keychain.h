#pragma once

#include "platform/security/RSA.h"
#include "platform/security/Status.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sec {

enum class KeyType { RSA };
enum class KeyClass { Public, Private, Symmetric };

// The keychain: generic-password items by service and account, and key items
// by type and application tag. One file under the app home
// (Library/Keychains/keychain.json, mode 0600 in a 0700 folder), replaced
// atomically on every change and read afresh on every call, so items survive
// a restart; a store that is unreadable or larger than 1 MiB is set aside
// and the keychain starts empty. Safe to use from any thread.
class Keychain {
public:
    // ---- Generic passwords ----
    // None with errSecItemNotFound when there is no such item.
    static std::optional<std::string> password(std::string_view service, std::string_view account,
                                               OSStatus* status = nullptr);
    // Adds the item or replaces its password.
    static OSStatus setPassword(std::string_view service, std::string_view account, std::string_view password);
    static OSStatus deletePassword(std::string_view service, std::string_view account);

    // ---- Key items ----
    // Adds a key item; errSecDuplicateItem when an item of the same type, tag
    // and class is already there (it is left as it was).
    static OSStatus addKey(std::string_view tag, std::string_view keyData, KeyClass keyClass = KeyClass::Public,
                           KeyType type = KeyType::RSA);
    // Deletes every key item of the type and tag; errSecItemNotFound when none.
    static OSStatus deleteKeys(std::string_view tag, KeyType type = KeyType::RSA);
    // The stored bytes of the first matching key item.
    static std::optional<std::string> keyData(std::string_view tag, KeyType type = KeyType::RSA,
                                              KeyClass keyClass = KeyClass::Public, OSStatus* status = nullptr);
    // A usable reference to a stored RSA public key; null with
    // errSecItemNotFound or errSecDecode.
    static std::shared_ptr<PublicKey> copyPublicKey(std::string_view tag, OSStatus* status = nullptr);

    static std::filesystem::path storePath();
};

} // namespace sec

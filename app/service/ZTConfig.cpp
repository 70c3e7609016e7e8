/*
 * Answers every question about configuration from the settings store, and builds web addresses
 * from the answers. Each read registers the compiled-in defaults first, so callers need no setup
 * call and no particular order. Nothing is cached here: a changed setting or test flag shows in
 * the next address built.
 */
#include "app/service/ZTConfig.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

#include <mutex>

namespace ZTConfig {

void registerDefaults()
{
    // Every accessor comes through here, possibly from several threads, and call_once lets the
    // registration run a single time. kContentWebURLKey is left out on purpose of contentWebURL,
    // which has to tell an unset value from a set one.
    static std::once_flag once;
    std::call_once(once, [] {
        using fnd::Settings;
        Settings::registerDefault(kAccountURLKey, std::string(kDefaultAccountURL));
        Settings::registerDefault(kContentURLKey, std::string(kDefaultContentURL));
        Settings::registerDefault(kCommunityURLKey, std::string(kDefaultCommunityURL));
        Settings::registerDefault(kWebURLKey, std::string(kDefaultWebURL));
        Settings::registerDefault(kWebTestURLKey, std::string(kDefaultWebTestURL));
        Settings::registerDefault(kApiURLKey, std::string(kDefaultApiURL));
        Settings::registerDefault(kApiTestURLKey, std::string(kDefaultApiTestURL));
        Settings::registerDefault(kAccountWebURLKey, std::string(kDefaultAccountWebURL));
        Settings::registerDefault(kForumWebURLKey, std::string(kDefaultForumWebURL));
        Settings::registerDefault(kRSAPublicKeyKey, std::string(kDefaultRSAPublicKey));
        Settings::registerDefault(kApplicationKeyKey, std::string(kDefaultApplicationKey));
        Settings::registerDefault(kReachabilityHostKey, std::string(kDefaultReachabilityHost));
        Settings::registerDefault(kDeviceHardwareKey, std::string(kDefaultDeviceHardware));
        Settings::registerDefault(kSystemNameKey, std::string(kDefaultSystemName));
        Settings::registerDefault(kSystemVersionKey, std::string(kDefaultSystemVersion));
    });
}

namespace {
std::string read(std::string_view key)
{
    registerDefaults();
    return fnd::Settings::get(key);
}

// Read anew on each call, so webURL and apiURL switch together with the flag.
bool isTest() { return fnd::UserDefaults::standard().boolean(kIsTestKey); }
} // namespace

std::string accountBaseURL() { return read(kAccountURLKey); }
std::string contentScriptURL() { return read(kContentURLKey); }
std::string communityBaseURL() { return read(kCommunityURLKey); }
std::string webURL() { return read(isTest() ? kWebTestURLKey : kWebURLKey); }
std::string apiURL() { return read(isTest() ? kApiTestURLKey : kApiURLKey); }

namespace {
// `base` ends with "/"; a leading "/" of `path` is not doubled.
std::string joined(std::string base, std::string_view path)
{
    // Removes one slash when both sides have one: "x/" and "/a" give "x/a". No slash is added when
    // both lack it, hence the rule that a base ends with "/".
    if (path.starts_with('/') && base.ends_with('/'))
        path.remove_prefix(1);
    return base.append(path);
}
} // namespace

std::string webAddress(std::string_view path, std::initializer_list<QueryItem> query)
{
    std::string out = joined(webURL(), path);
    // The first pair follows "?" and later ones "&": a=1 and b=2 give "?a=1&b=2". An empty query
    // adds nothing.
    char separator = '?';
    for (const auto& [key, value] : query) {
        out += separator;
        out += fnd::percentEncodeComponent(key);
        out += '=';
        out += fnd::percentEncodeComponent(value);
        separator = '&';
    }
    return out;
}

std::string deliveryPageURL(std::string_view deliverId)
{
    return webAddress("deliver_info", {{"deliver_id", deliverId}});
}

std::string contentWebURL()
{
    registerDefaults();
    // An empty setting counts as unset and falls through to the script's folder.
    if (auto url = fnd::Settings::value(kContentWebURLKey); url && !url->empty())
        return *url;
    std::string script = contentScriptURL();
    constexpr std::string_view kScript = "index.php";
    // A script setting ending in "content/index.php" becomes "content/". One with another ending
    // is returned unchanged.
    if (script.ends_with(kScript))
        script.resize(script.size() - kScript.size());
    return script;
}

std::optional<std::string> contentAddress(std::string_view path)
{
    // "/a/b.html" passes, "a/b.html" does not. Two leading slashes are refused because a URL
    // reference of that form names a host.
    if (!path.starts_with('/') || path.starts_with("//"))
        return std::nullopt;
    // The unsigned type matters: bytes of UTF-8 text from 0x80 up would be negative as a signed
    // char and fail the comparison with the blank. As written they pass, and only 0 to 0x20 and
    // 0x7f are refused.
    for (const unsigned char c : path)
        if (c <= ' ' || c == 0x7f)
            return std::nullopt;
    return joined(contentWebURL(), path);
}
std::string accountWebURL() { return read(kAccountWebURLKey); }
std::string forumWebURL() { return read(kForumWebURLKey); }
std::string rsaPublicKey() { return read(kRSAPublicKeyKey); }
std::string applicationKey() { return read(kApplicationKeyKey); }
std::string reachabilityHost() { return read(kReachabilityHostKey); }
std::string deviceHardware() { return read(kDeviceHardwareKey); }
std::string systemName() { return read(kSystemNameKey); }
std::string systemVersion() { return read(kSystemVersionKey); }

} // namespace ZTConfig

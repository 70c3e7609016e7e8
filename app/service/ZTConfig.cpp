#include "app/service/ZTConfig.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

#include <mutex>

namespace ZTConfig {

void registerDefaults()
{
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

bool isTest() { return fnd::UserDefaults::standard().boolean(kIsTestKey); }
} // namespace

std::string accountBaseURL() { return read(kAccountURLKey); }
std::string contentScriptURL() { return read(kContentURLKey); }
std::string communityBaseURL() { return read(kCommunityURLKey); }
std::string webURL() { return read(isTest() ? kWebTestURLKey : kWebURLKey); }
std::string apiURL() { return read(isTest() ? kApiTestURLKey : kApiURLKey); }
std::string deliveryPageURL(std::string_view deliverId)
{
    return webURL() + "deliver_info?deliver_id=" + fnd::percentEncodeComponent(deliverId);
}
std::string rsaPublicKey() { return read(kRSAPublicKeyKey); }
std::string applicationKey() { return read(kApplicationKeyKey); }
std::string reachabilityHost() { return read(kReachabilityHostKey); }
std::string deviceHardware() { return read(kDeviceHardwareKey); }
std::string systemName() { return read(kSystemNameKey); }
std::string systemVersion() { return read(kSystemVersionKey); }

} // namespace ZTConfig

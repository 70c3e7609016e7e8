/*
 * Reads the client's details on demand from the bundle, the user defaults, the keychain helper and
 * ZTDevice, and stores none of them.
 */
#include "app/shell/kit/ZTDeviceInfo.h"

#include "app/ZTArchitecture/ZTKit/ZTKeyChainUUID.h"
#include "app/shell/kit/UIDevice+ZTDevice.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"

std::string ZTDeviceInfo::clientVersion() { return fnd::Bundle::main().shortVersion(); }

std::string ZTDeviceInfo::clientBuild() { return fnd::Bundle::main().buildVersion(); }

std::string ZTDeviceInfo::appleLanguages()
{
    auto languages = fnd::UserDefaults::standard().stringArray("AppleLanguages");
    // The emptiness test must stay, since front() on an empty list is undefined behaviour.
    return languages.empty() ? std::string() : languages.front();
}

std::string ZTDeviceInfo::phoneUDID() { return ZTKeyChainUUID::getKeyChainValue(); }

std::string ZTDeviceInfo::platform() { return ZTDevice::isPad() ? "ipad" : "iphone"; }

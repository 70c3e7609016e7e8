/*
 * Returns the keychain's text when it is non-empty, and otherwise generates a UUID, stores it and
 * returns that same text.
 */
#include "app/ZTArchitecture/ZTKit/ZTKeyChainUUID.h"

#include "platform/foundation/UUID.h"
#include "platform/security/Keychain.h"

std::string ZTKeyChainUUID::getKeyChainValue()
{
    if (auto stored = sec::Keychain::password(kService, kAccount); stored && !stored->empty())
        return *stored;
    std::string uuid = fnd::makeUUIDString();
    sec::Keychain::setPassword(kService, kAccount, uuid);
    return uuid;
}

/*
 * Clears process-wide test state: the injected write fault goes first, then settings overrides and
 * user defaults.
 */
#include "platform/foundation/Testing.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

namespace fnd {

void resetFoundationForTesting()
{
    setWriteFaultForTesting(nullptr);
    Settings::resetForTesting();
    UserDefaults::resetForTesting();
}

} // namespace fnd

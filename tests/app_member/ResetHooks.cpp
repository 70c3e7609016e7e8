// Every test starts with a fresh UI and HTTP client, pickers, kit, user
// defaults and session.
#include "app/account/User.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Testing.h"
#include "platform/ui/ImagePickerController.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    [] {
        ui::ImagePickerController::resetForTesting();
        kit::resetKitForTesting();
        User::resetForTesting();
        fnd::UserDefaults::resetForTesting();
    },
});
} // namespace

// Process-wide state starts clean in every test: besides the UI and the HTTP
// client, the kit's stand-ins (system sounds, payments), the screen registry
// and the session record.
#include "app/account/User.h"
#include "platform/kit/Testing.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    [] {
        kit::resetKitForTesting();
        ui::StoryboardRegistry::shared().reset();
        User::resetForTesting();
    },
});
} // namespace

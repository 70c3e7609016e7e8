// Process-wide state starts clean in every test: besides the UI and the HTTP
// client, the sheets, the kit, the session and bound member, the shared
// sign-in screen, the screen registry and the payment and analytics stand-ins.
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "platform/kit/Analytics.h"
#include "platform/kit/PaymentClient.h"
#include "platform/kit/Testing.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    [] {
        ui::ActionSheet::dismissAllForTesting();
        kit::resetKitForTesting();
        kit::PaymentClient::resetForTesting();
        kit::Analytics::resetForTesting();
        ui::StoryboardRegistry::shared().reset();
        ZTNewLoginViewController::resetForTesting();
        User::resetForTesting();
        gBindedUser.clear();
    },
});
} // namespace

// Process-wide state starts clean in every test: besides the UI and the HTTP
// client, the sheets and alerts, the kit, the session and bound member, the
// shared sign-in screen, the screen registry and the pickers.
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "platform/kit/Analytics.h"
#include "platform/kit/Testing.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    [] {
        ui::ActionSheet::dismissAllForTesting();
        ui::AlertView::dismissAllForTesting();
        ui::ImagePickerController::resetForTesting();
        ui::Keyboard::shared().reset();
        kit::resetKitForTesting();
        kit::Analytics::resetForTesting();
        ui::StoryboardRegistry::shared().reset();
        ZTNewLoginViewController::resetForTesting();
        User::resetForTesting();
        gBindedUser.clear();
    },
});
} // namespace

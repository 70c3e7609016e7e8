#include "tests/app_screens/ScreensTestSupport.h"

#include "app/shell/InfoCenter.h"
#include "app/shell/NavigationController.h"

#include "platform/foundation/UserDefaults.h"

#include "tests/support/ClientResetHooks.h"

namespace screenstest {

namespace {
// UI state, requests and the side-menu flag start fresh in every test.
const bool registered = pgtest::registerClientResetHooks({
    &InfoCenter::resetForTesting,
    &NavigationController::resetForTesting,
    [] { fnd::UserDefaults::resetForTesting(); },
});
} // namespace

} // namespace screenstest

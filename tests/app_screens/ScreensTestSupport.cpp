#include "tests/app_screens/ScreensTestSupport.h"

#include "app/shell/InfoCenter.h"
#include "app/shell/NavigationController.h"

#include "platform/foundation/UserDefaults.h"

#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Application.h"

namespace screenstest {

namespace {
// UI state, requests and the side-menu flag start fresh in every test.
const bool registered = [] {
    pgtest::registerResetHook(&ui::resetForTesting);
    pgtest::registerResetHook(&net::resetSharedState);
    pgtest::registerResetHook(&InfoCenter::resetForTesting);
    pgtest::registerResetHook(&NavigationController::resetForTesting);
    pgtest::registerResetHook([] { fnd::UserDefaults::resetForTesting(); });
    return true;
}();
} // namespace

void Test::SetUp()
{
    pgtest::Test::SetUp();
    window = ui::Window::make();
    window->makeKeyAndVisible();
}

void Test::TearDown()
{
    window.reset();
    pgtest::Test::TearDown();
}

} // namespace screenstest

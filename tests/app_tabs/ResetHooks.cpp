// Process-wide state starts clean in every test: the UI, the HTTP client and
// its shared session, the session record, the bound member and the menu flag.
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/shell/InfoCenter.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Application.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook(&ui::resetForTesting);
    pgtest::registerResetHook([] {
        net::resetSharedState();
        User::resetForTesting();
        ZTNewLoginViewController::resetForTesting();
        gBindedUser.clear();
        InfoCenter::resetForTesting();
    });
    return true;
}();
} // namespace

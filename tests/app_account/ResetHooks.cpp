// Process-wide state starts clean in every test: the UI (windows,
// heads-ups), the HTTP client and its shared session, the in-memory session
// record, the bound member and the shared loading box.
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/shell/kit/VQActivityIndicatorView.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Application.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook(&ui::resetForTesting);
    pgtest::registerResetHook([] {
        net::resetSharedState();
        User::resetForTesting();
        gBindedUser.clear();
        VQActivityIndicatorView::resetForTesting();
    });
    return true;
}();
} // namespace

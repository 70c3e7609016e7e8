// Process-wide state starts clean in every test: besides the UI and the HTTP
// client, the session record, the shared sign-in screen, the bound member and
// the menu flag.
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/shell/InfoCenter.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    &User::resetForTesting,
    &ZTNewLoginViewController::resetForTesting,
    [] { gBindedUser.clear(); },
    &InfoCenter::resetForTesting,
});
} // namespace

// Process-wide state starts clean in every test: besides the UI and the HTTP
// client, the in-memory session record, the bound member and the shared
// loading box.
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/shell/kit/VQActivityIndicatorView.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    &User::resetForTesting,
    [] { gBindedUser.clear(); },
    &VQActivityIndicatorView::resetForTesting,
});
} // namespace

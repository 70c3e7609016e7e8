// Every test starts with a fresh UI, HTTP client and kit (remote images, the
// store sheet's loads), no session, a new shared sign-in screen and no bound member.
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "platform/kit/StoreProductViewController.h"
#include "platform/kit/Testing.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    &kit::resetKitForTesting,
    &kit::StoreProductViewController::resetForTesting,
    &User::resetForTesting,
    &ZTNewLoginViewController::resetForTesting,
    [] { gBindedUser.clear(); },
});
} // namespace

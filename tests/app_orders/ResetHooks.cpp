// Process-wide client state starts clean in every test: besides the UI and
// the HTTP client, the session record and the payment client.
#include "app/account/User.h"
#include "platform/kit/PaymentClient.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({
    &User::resetForTesting,
    &kit::PaymentClient::resetForTesting,
});
} // namespace

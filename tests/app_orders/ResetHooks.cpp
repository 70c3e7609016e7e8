// Process-wide client state starts clean in every test: the HTTP client, the
// UI (windows, heads-up messages), the session record and the payment client.
#include "app/account/User.h"
#include "platform/kit/PaymentClient.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Application.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook([] {
        net::resetSharedState();
        ui::resetForTesting();
        User::resetForTesting();
        kit::PaymentClient::resetForTesting();
    });
    return true;
}();
} // namespace

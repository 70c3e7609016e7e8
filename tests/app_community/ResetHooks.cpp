// Every test starts with a fresh UI (windows, heads-up messages) and HTTP client.
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Application.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook([] {
        net::resetSharedState();
        ui::resetForTesting();
    });
    return true;
}();
} // namespace

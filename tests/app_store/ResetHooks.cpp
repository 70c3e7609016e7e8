// The HTTP client and the UI (windows, heads-up messages) start clean in every test.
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

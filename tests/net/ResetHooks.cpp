// The HTTP client's process-wide state starts clean in every test.
#include "platform/net/HTTPSessionManager.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = pgtest::registerResetHooks({&net::resetSharedState});
} // namespace

// Every test starts with a fresh UI (windows, heads-up messages), HTTP client
// and kit: a picture still loading when a test ended is not waited for by the next.
#include "platform/kit/Testing.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({&kit::resetKitForTesting});
} // namespace

// Every test starts with a fresh UI (windows, heads-up messages), HTTP client
// and kit (remote images and their caches, the video player's screens).
#include "platform/kit/Testing.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({&kit::resetKitForTesting});
} // namespace

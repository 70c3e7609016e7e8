// Every test starts with a fresh UI (windows, heads-up messages) and HTTP client.
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks();
} // namespace

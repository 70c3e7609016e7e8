// Process-wide client state starts clean in every test: besides the UI and
// the HTTP client, the session record.
#include "app/account/User.h"
#include "tests/support/ClientResetHooks.h"

namespace {
const bool registered = pgtest::registerClientResetHooks({&User::resetForTesting});
} // namespace

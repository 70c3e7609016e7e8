#include "tests/support/PlumgroveTest.h"

#include "platform/kit/Testing.h"
#include "platform/ui/Application.h"

namespace {
// Every test starts with a fresh UI and kit state.
const bool registered = pgtest::registerResetHooks({&ui::resetForTesting, &kit::resetKitForTesting});
} // namespace

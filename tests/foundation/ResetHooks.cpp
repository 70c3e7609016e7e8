// Process-wide foundation state starts clean in every test of this folder.
#include "platform/foundation/Settings.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook([] { fnd::Settings::resetForTesting(); });
    return true;
}();
} // namespace

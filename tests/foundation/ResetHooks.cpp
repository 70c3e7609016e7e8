// Process-wide foundation state starts clean in every test of this folder.
#include "platform/foundation/Testing.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook(&fnd::resetFoundationForTesting);
    return true;
}();
} // namespace

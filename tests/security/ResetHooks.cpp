// A write fault installed by a failing test never reaches the next one.
#include "platform/foundation/Testing.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook(&fnd::resetFoundationForTesting);
    return true;
}();
} // namespace

#include "tests/support/PlumgroveTest.h"

#include "platform/ui/Application.h"

namespace {
// Every test starts with a fresh UI state.
const bool registered = [] {
    pgtest::registerResetHook(&ui::resetForTesting);
    return true;
}();
} // namespace

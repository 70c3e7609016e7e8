// Windows, heads-ups and the rest of the UI state start fresh in every test.
#include "platform/ui/Application.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook(&ui::resetForTesting);
    return true;
}();
} // namespace

#include "tests/support/PlumgroveTest.h"

#include "platform/render/Input.h"
#include "platform/ui/Application.h"

namespace {
// Every test starts with a fresh UI state and no touches in flight.
const bool registered = [] {
    pgtest::registerResetHook(&ui::resetForTesting);
    pgtest::registerResetHook(&render::Input::reset);
    return true;
}();
} // namespace

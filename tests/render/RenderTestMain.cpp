#include "tests/support/PlumgroveTest.h"

#include "platform/render/Input.h"
#include "platform/render/internal/LaterWork.h"
#include "platform/ui/Application.h"
#include "platform/ui/internal/PixelMemory.h"

namespace {
// Every test starts with a fresh UI state and no touches in flight.
const bool registered = [] {
    pgtest::registerResetHook(&ui::resetForTesting);
    pgtest::registerResetHook(&render::Input::reset);
    // The bitmap memory starts as at launch: none kept free, none made ready.
    pgtest::registerResetHook(&render::detail::dropLaterWork);
    pgtest::registerResetHook(&ui::detail::resetPixelMemoryForTesting);
    return true;
}();
} // namespace

// Process-wide foundation state starts clean in every test of this folder.
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook([] {
        fnd::setWriteFaultForTesting(nullptr);
        fnd::Settings::resetForTesting();
        fnd::UserDefaults::resetForTesting();
    });
    return true;
}();
} // namespace

#include "tests/app_shell/ShellTestSupport.h"

#include "platform/foundation/Dates.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Application.h"

namespace shelltest {

namespace {
// Images folder, screen, remote-image caches and the rest of the UI state start fresh in every test.
const bool registered = pgtest::registerResetHooks({&ui::resetForTesting, &kit::resetWebImageForTesting});
} // namespace

void Test::setNowUTC(const std::string& text)
{
    auto t = fnd::parseServerTime(text, "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(t.has_value()) << text;
    clock().set(*t);
}

} // namespace shelltest

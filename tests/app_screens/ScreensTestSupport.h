#pragma once

#include "tests/support/PlumgroveTest.h"

#include "platform/ui/Window.h"

#include <memory>

namespace screenstest {

// A key window of the default screen (375 x 667) over a fresh UI state.
class Test : public pgtest::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::shared_ptr<ui::Window> window;
};

} // namespace screenstest

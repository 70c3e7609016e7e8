#pragma once

#include "tests/support/PlumgroveTest.h"

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace uitest {

// A test with a fresh UI state and a key window of the default screen.
class Test : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        ui::resetForTesting();
        window = ui::Window::make();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        ui::resetForTesting();
        pgtest::Test::TearDown();
    }
    std::shared_ptr<ui::Window> window;
};

} // namespace uitest

#pragma once

// Header-only: include it only from test folders that link pg_ui.

#include "platform/ui/Window.h"
#include "tests/support/PlumgroveTest.h"

#include <memory>

namespace pgtest {

// Adds a visible key window of the default screen to a fixture, made after
// the base is set up and released before the base tears down.
template <class Base = Test>
class WithKeyWindow : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (::testing::Test::HasFatalFailure())
            return;
        window = ui::Window::make();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        Base::TearDown();
    }

    std::shared_ptr<ui::Window> window;
};

using WindowTest = WithKeyWindow<Test>;

} // namespace pgtest

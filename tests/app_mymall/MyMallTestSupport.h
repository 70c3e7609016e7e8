#pragma once

// The my-mall screens on a stack of their own against the sandbox, with every
// screen registered as the application registers them at launch.

#include "app/AppComposition.h"
#include "tests/support/ScreenStackTest.h"

namespace mymalltest {

using sandbox::Json;
using sandbox::Service;

class MyMallScreenTest : public pgtest::ScreenStackTest {
protected:
    void SetUp() override
    {
        pgtest::ScreenStackTest::SetUp();
        if (HasFatalFailure())
            return;
        composeApplication();
    }
};

} // namespace mymalltest

#pragma once

#include "tests/support/KeyWindow.h"

namespace screenstest {

// A key window of the default screen (375 x 667) over a fresh UI state.
using Test = pgtest::WindowTest;

} // namespace screenstest

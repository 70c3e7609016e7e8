#pragma once

#include "tests/support/PlumgroveTest.h"

#include "platform/foundation/Settings.h"

#include <string>

namespace shelltest {

// A test whose device zone is whatever the test sets (UTC unless told).
class Test : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        setZone("UTC");
    }
    static void setZone(const std::string& zone) { fnd::Settings::set("time_zone", zone); }
    // Puts the manual clock at a UTC wall-clock time "yyyy-MM-dd HH:mm:ss".
    void setNowUTC(const std::string& text);
};

} // namespace shelltest

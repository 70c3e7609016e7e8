#pragma once

// The coupon and exchange screens on a stack of their own against the
// sandbox: what the sandbox was asked, what the window shows.

#include "tests/support/ScreenStackTest.h"

namespace coupontest {

using sandbox::Json;
using sandbox::Service;

class CouponScreenTest : public pgtest::ScreenStackTest {
protected:
    // The member's acorns in the sandbox (the store's state exists once a
    // store route has answered).
    void setAcorns(int coins)
    {
        server->withState([coins](Json& s) { s["store"]["coins"] = coins; });
    }
};

} // namespace coupontest

// The record operations' view of the session and the screen starts empty in every test.
#include "app/service/entity/EntityContext.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = [] {
    pgtest::registerResetHook([] {
        entity::setBoundMemberIdSource(nullptr);
        entity::setScreenScaleSource(nullptr);
    });
    return true;
}();
} // namespace

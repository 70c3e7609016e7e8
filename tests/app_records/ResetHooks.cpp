// The record operations' view of the session and the screen starts afresh in every test.
#include "app/service/entity/EntityContext.h"
#include "platform/ui/Screen.h"
#include "tests/support/PlumgroveTest.h"

namespace {
const bool registered = pgtest::registerResetHooks({[] {
    entity::setBoundMemberIdSource(nullptr);
    ui::Screen::main().reset();
}});
} // namespace

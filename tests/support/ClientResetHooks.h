#pragma once

// Header-only: include it only from test folders that link pg_ui and pg_net.

#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Application.h"
#include "tests/support/PlumgroveTest.h"

#include <initializer_list>

namespace pgtest {

// Every client test starts with a fresh UI (windows, heads-ups) and HTTP
// client (tasks, cookies, forced reachability), then the folder's own resets.
inline bool registerClientResetHooks(std::initializer_list<ResetHook> more = {})
{
    registerResetHooks({&ui::resetForTesting, &net::resetSharedState});
    return registerResetHooks(more);
}

} // namespace pgtest

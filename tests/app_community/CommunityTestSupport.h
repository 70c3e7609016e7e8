#pragma once

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Application.h"
#include "tests/support/ClientSandboxTest.h"
#include "tests/support/RecordOutcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace commtest {

using sandbox::Service;

// What an operation's callbacks saw.
template <class R = void>
using Outcome = pgtest::RecordOutcome<R>;
using pgtest::doneInto;
using pgtest::failInto;
using pgtest::recordInto;

// A sandbox the client is configured for, the network up and a key window.
class CommunityTest : public pgtest::ClientWindowTest {
protected:
    // The label of the key window's topmost heads-up; "" without one.
    std::string hudText() const
    {
        auto hud = kit::ProgressHUD::HUDForView(window);
        return hud ? hud->labelText() : std::string();
    }
    bool hasHUD() const { return kit::ProgressHUD::HUDForView(window) != nullptr; }

    std::optional<sandbox::RecordedRequest> last(std::string_view path,
                                                 Service service = Service::Community) const
    {
        return server->lastRequest(service, path);
    }

    // The sandbox's world as JSON text, to show that nothing changed.
    std::string worldSnapshot()
    {
        std::string text;
        server->withState([&](sandbox::Json& state) { text = state.dump(); });
        return text;
    }
};

} // namespace commtest

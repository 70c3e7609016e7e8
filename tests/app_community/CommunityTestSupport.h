#pragma once

#include "app/service/ZTConfig.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"
#include "tests/support/PlumgroveTest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace commtest {

using sandbox::Service;

// What an operation's callbacks saw.
template <class R = void>
struct Outcome {
    int successes = 0;
    int failures = 0;
    std::shared_ptr<R> record;
    std::optional<fnd::Error> error;
    bool done() const { return successes + failures > 0; }
};

template <class R>
std::function<void(std::shared_ptr<R>)> recordInto(const std::shared_ptr<Outcome<R>>& o)
{
    return [o](std::shared_ptr<R> r) {
        ++o->successes;
        o->record = std::move(r);
    };
}
template <class R>
std::function<void()> doneInto(const std::shared_ptr<Outcome<R>>& o)
{
    return [o] { ++o->successes; };
}
template <class R>
std::function<void(const fnd::Error&)> failInto(const std::shared_ptr<Outcome<R>>& o)
{
    return [o](const fnd::Error& e) {
        ++o->failures;
        o->error = e;
    };
}

// A sandbox the client is configured for, the network up and a key window.
class CommunityTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        server = std::make_unique<sandbox::Sandbox>();
        ASSERT_TRUE(server->start());
        fnd::Settings::set(ZTConfig::kAccountURLKey, server->baseURL(Service::Account));
        fnd::Settings::set(ZTConfig::kContentURLKey, server->baseURL(Service::Content));
        fnd::Settings::set(ZTConfig::kCommunityURLKey, server->baseURL(Service::Community));
        fnd::Settings::set(ZTConfig::kRSAPublicKeyKey, server->publicKeyBase64());
        net::Reachability::setForcedStatus(net::Reachability::Status::Reachable);
        window = ui::Window::make();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        net::resetSharedState();
        server->stop();
        pgtest::Test::TearDown();
    }

    // Until every request has been answered and its callbacks have run.
    void settle()
    {
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }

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

    std::unique_ptr<sandbox::Sandbox> server;
    std::shared_ptr<ui::Window> window;
};

} // namespace commtest

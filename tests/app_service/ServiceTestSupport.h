#pragma once

#include "app/service/ZTConfig.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"
#include "tests/support/PlumgroveTest.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace svctest {

// What a request's callbacks saw.
struct Outcome {
    int successes = 0;
    int failures = 0;
    net::JsonValue value;
    std::optional<fnd::Error> error;
    bool done() const { return successes + failures > 0; }
};

// Every notification of the request layer, in the order posted.
class NotificationLog {
public:
    NotificationLog()
    {
        for (const char* name : {"NetworkIsAvailable", "hiddenLoadingView", "REQUESTFAILURE"})
            observers_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
                name, [this](const fnd::Notification& n) { names.push_back(n.name); }));
    }
    std::vector<std::string> names;

private:
    std::vector<fnd::Observer> observers_;
};

// A sandbox with a 1024-bit key (the size of the production key) that the
// client is configured for, the network up, and a visible key window.
class ServiceTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        sandbox::Sandbox::Options options;
        options.rsaBits = 1024;
        server = std::make_unique<sandbox::Sandbox>(options);
        ASSERT_TRUE(server->start());
        using fnd::Settings;
        Settings::set(ZTConfig::kAccountURLKey, server->baseURL(sandbox::Service::Account));
        Settings::set(ZTConfig::kContentURLKey, server->baseURL(sandbox::Service::Content));
        Settings::set(ZTConfig::kCommunityURLKey, server->baseURL(sandbox::Service::Community));
        Settings::set(ZTConfig::kRSAPublicKeyKey, server->publicKeyBase64());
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

    static std::shared_ptr<Outcome> outcome() { return std::make_shared<Outcome>(); }
    static std::function<void(net::JsonValue)> onSuccess(const std::shared_ptr<Outcome>& o)
    {
        return [o](net::JsonValue v) {
            ++o->successes;
            o->value = std::move(v);
        };
    }
    static std::function<void(const fnd::Error&)> onFailure(const std::shared_ptr<Outcome>& o)
    {
        return [o](const fnd::Error& e) {
            ++o->failures;
            o->error = e;
        };
    }
    void waitDone(const std::shared_ptr<Outcome>& o) { waitFor([o] { return o->done(); }); }

    std::unique_ptr<sandbox::Sandbox> server;
    std::shared_ptr<ui::Window> window;
};

} // namespace svctest

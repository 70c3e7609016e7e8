#pragma once

// A sandbox on loopback that the client is configured for, the network up
// and a visible key window; helpers to count answers and read heads-ups.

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
#include <vector>

namespace accounttest {

// The sample members of sandbox/data/account.json.
inline constexpr const char* kMember = "zhuying_qf";
inline constexpr const char* kMemberPhone = "13800138000";
inline constexpr const char* kMemberPassword = "Bamboo2016";
inline constexpr const char* kMemberCommunityId = "20001";

// Every yes/no a callback gave, in order.
struct Answers {
    std::vector<bool> values;
    std::function<void(bool)> callback()
    {
        return [this](bool v) { values.push_back(v); };
    }
    bool done() const { return !values.empty(); }
};

// What a client call's callbacks saw.
struct Outcome {
    int successes = 0;
    int failures = 0;
    net::JsonValue value;
    std::optional<fnd::Error> error;
    bool done() const { return successes + failures > 0; }
};

class AccountTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        server = std::make_unique<sandbox::Sandbox>();
        ASSERT_TRUE(server->start());
        configureFor(*server);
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

    static void configureFor(const sandbox::Sandbox& sb)
    {
        using fnd::Settings;
        Settings::set(ZTConfig::kAccountURLKey, sb.baseURL(sandbox::Service::Account));
        Settings::set(ZTConfig::kContentURLKey, sb.baseURL(sandbox::Service::Content));
        Settings::set(ZTConfig::kCommunityURLKey, sb.baseURL(sandbox::Service::Community));
        Settings::set(ZTConfig::kRSAPublicKeyKey, sb.publicKeyBase64());
    }

    // Runs until the answer came, then a little longer so that a second
    // answer would show.
    void settle(const std::function<bool()>& done)
    {
        waitFor(done);
        pump();
        advance(kit::ProgressHUD::kAnimationDuration);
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

    // The texts of the heads-ups on a view, back to front.
    static std::vector<std::string> hudTexts(const std::shared_ptr<ui::View>& view)
    {
        std::vector<std::string> out;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(view))
            out.push_back(hud->labelText());
        return out;
    }

    std::unique_ptr<sandbox::Sandbox> server;
    std::shared_ptr<ui::Window> window;
};

} // namespace accounttest

#pragma once

#include "app/service/ZTConfig.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"
#include "tests/support/PlumgroveTest.h"

#include <memory>
#include <string>

namespace tabstest {

using sandbox::Service;

// A sandbox the clients are configured for, the network up, a key window, and
// an unread-messages answer the test chooses.
class TabsTest : public pgtest::Test {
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
        auto unread = unreadCount;
        server->route(Service::Community, "GET", "message/list", [unread](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            fnd::Json list = fnd::Json::array();
            for (int i = 0; i < *unread; ++i)
                list.push_back({{"id", std::to_string(i + 1)}, {"status", 0}, {"type", 1}});
            return sandbox::Reply::json(sandbox::communityEnvelope(0, "", *unread, {{"messages", list}}));
        });
    }
    void TearDown() override
    {
        window.reset();
        net::resetSharedState();
        server->stop();
        pgtest::Test::TearDown();
    }

    std::size_t count(std::string_view path) const { return server->requests(Service::Community, path).size(); }
    // Until every request so far has been answered.
    void settle()
    {
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }

    std::unique_ptr<sandbox::Sandbox> server;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<int> unreadCount = std::make_shared<int>(0);
};

} // namespace tabstest

#pragma once

#include "tests/support/ClientSandboxTest.h"

#include <memory>
#include <string>

namespace tabstest {

using sandbox::Service;

// A sandbox the clients are configured for, the network up, a key window, and
// an unread-messages answer the test chooses.
class TabsTest : public pgtest::ClientWindowTest {
protected:
    void SetUp() override
    {
        pgtest::ClientWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        auto unread = unreadCount;
        server->route(Service::Community, "GET", "message/list", [unread](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            fnd::Json list = fnd::Json::array();
            for (int i = 0; i < *unread; ++i)
                list.push_back({{"id", std::to_string(i + 1)}, {"status", 0}, {"type", 1}});
            return sandbox::Reply::json(sandbox::communityEnvelope(0, "", *unread, {{"messages", list}}));
        });
    }
    std::size_t count(std::string_view path) const { return server->requests(Service::Community, path).size(); }
    std::shared_ptr<int> unreadCount = std::make_shared<int>(0);
};

} // namespace tabstest

#pragma once

// A table of operations and the request each one must put on the wire.

#include "tests/app_community/CommunityTestSupport.h"

#include <map>
#include <vector>

namespace commtest {

struct Calls {
    int successes = 0;
    int failures = 0;
    std::optional<fnd::Error> error;
};

// Callbacks of any operation: they only count.
struct Callbacks {
    std::shared_ptr<Calls> calls = std::make_shared<Calls>();
    auto success() const
    {
        return [c = calls](auto&&...) { ++c->successes; };
    }
    auto failure() const
    {
        return [c = calls](const fnd::Error& e) {
            ++c->failures;
            c->error = e;
        };
    }
};

struct RequestCase {
    const char* name;
    std::function<void(const Callbacks&)> call;
    Service service;
    const char* method;
    const char* path;
    std::map<std::string, std::string> params; // everything sent, as text
    bool indicator = false;                     // "加载中..." while it runs
    const char* toast = "";                     // the key window's heads-up afterwards
};

inline std::map<std::string, std::string> paramsOf(const sandbox::RecordedRequest& request)
{
    std::map<std::string, std::string> out;
    for (auto it = request.params.begin(); it != request.params.end(); ++it)
        out[it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    return out;
}

// Runs each case in order against one sandbox: the request it sent, its
// heads-up while running and after, and that its success callback ran once.
class RequestTableTest : public CommunityTest {
protected:
    void runRequestTable(const std::vector<RequestCase>& cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            kit::ProgressHUD::hideAllHUDsForView(window, false);
            const std::size_t before = server->requestCount();
            Callbacks callbacks;
            c.call(callbacks);
            EXPECT_EQ(hudText() == "加载中...", c.indicator);
            settle();
            ASSERT_EQ(server->requestCount(), before + 1);
            const auto request = server->requests().back();
            EXPECT_EQ(request.service, c.service);
            EXPECT_EQ(request.method, c.method);
            EXPECT_EQ(request.path, c.path);
            EXPECT_EQ(paramsOf(request), c.params);
            if (request.method == "POST") {
                // Form bodies, nothing in the address.
                EXPECT_TRUE(request.queryItems.empty());
                EXPECT_EQ(request.header("Content-Type").value_or("").rfind("application/x-www-form-urlencoded", 0),
                          0u);
            }
            EXPECT_EQ(hudText(), c.toast);
            EXPECT_EQ(callbacks.calls->successes, 1);
            EXPECT_EQ(callbacks.calls->failures, 0);
        }
    }
};

} // namespace commtest

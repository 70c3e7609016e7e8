#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/JsonFull.h"
#include "platform/net/HTTPSessionManager.h"
#include "sandbox/Sandbox.h"
#include "tests/support/PlumgroveTest.h"

#include <memory>
#include <optional>
#include <string>

namespace nettest {

// What a request's callbacks saw.
struct Outcome {
    int successes = 0;
    int failures = 0;
    net::JsonValue value;
    std::optional<fnd::Error> error;
    bool done() const { return successes + failures > 0; }
};

// A fresh sandbox per test; the client's shared state is emptied around it.
class SandboxTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        ASSERT_TRUE(server.start());
    }
    void TearDown() override
    {
        // Closing the client's idle connections lets the server stop at once.
        server.stop();
        net::resetSharedState();
        pgtest::Test::TearDown();
    }

    std::string url(sandbox::Service service, const std::string& path) const
    {
        return server.baseURL(service) + path;
    }

    static std::shared_ptr<Outcome> outcome() { return std::make_shared<Outcome>(); }
    static net::Success onSuccess(const std::shared_ptr<Outcome>& o)
    {
        return [o](net::JsonValue v) {
            ++o->successes;
            o->value = std::move(v);
        };
    }
    static net::Failure onFailure(const std::shared_ptr<Outcome>& o)
    {
        return [o](const fnd::Error& e) {
            ++o->failures;
            o->error = e;
        };
    }

    // Sends and pumps until the callbacks ran.
    std::shared_ptr<Outcome> run(net::Request request,
                                 std::shared_ptr<net::HTTPSessionManager> manager = net::HTTPSessionManager::create())
    {
        auto o = outcome();
        manager->dataTask(std::move(request), onSuccess(o), onFailure(o));
        waitFor([o] { return o->done(); });
        return o;
    }

    sandbox::Sandbox server;
};

} // namespace nettest

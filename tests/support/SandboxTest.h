#pragma once

// Header-only: include it only from test folders that link pg_net and
// pg_sandbox.

#include "platform/foundation/Error.h"
#include "platform/foundation/JsonFull.h"
#include "platform/net/HTTPSessionManager.h"
#include "sandbox/Sandbox.h"
#include "tests/support/PlumgroveTest.h"

#include <memory>
#include <optional>
#include <string>

namespace pgtest {

// What a request's callbacks saw.
struct Outcome {
    int successes = 0;
    int failures = 0;
    net::JsonValue value;
    std::optional<fnd::Error> error;
    bool done() const { return successes + failures > 0; }
};

// A fresh sandbox on loopback per test; the HTTP client's shared state is
// emptied before it stops.
class SandboxTest : public Test {
protected:
    void SetUp() override
    {
        Test::SetUp();
        server = std::make_unique<sandbox::Sandbox>(sandboxOptions());
        ASSERT_TRUE(server->start());
    }
    void TearDown() override
    {
        // Closing the client's idle connections lets the server stop at once.
        net::resetSharedState();
        server->stop();
        Test::TearDown();
    }

    // What the next sandbox is made with; a fixture may ask for other options.
    virtual sandbox::Sandbox::Options sandboxOptions() const { return {}; }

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

    // Replaces a route of the sandbox with a fixed reply for this test.
    void answer(sandbox::Service service, const std::string& method, const std::string& path, sandbox::Reply reply)
    {
        server->route(service, method, path,
                      [reply](const sandbox::RecordedRequest&, sandbox::Sandbox&) { return reply; });
    }

    std::unique_ptr<sandbox::Sandbox> server;
};

} // namespace pgtest

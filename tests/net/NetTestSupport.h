#pragma once

#include "tests/support/SandboxTest.h"

#include <memory>
#include <string>

namespace nettest {

using Outcome = pgtest::Outcome;

// A fresh sandbox per test; the client's shared state is emptied around it.
class SandboxTest : public pgtest::SandboxTest {
protected:
    std::string url(sandbox::Service service, const std::string& path) const
    {
        return server->baseURL(service) + path;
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
};

} // namespace nettest

#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "tests/support/ClientSandboxTest.h"

#include <memory>
#include <string>
#include <vector>

namespace svctest {

using Outcome = pgtest::Outcome;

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
class ServiceTest : public pgtest::ClientWindowTest {
protected:
    sandbox::Sandbox::Options sandboxOptions() const override
    {
        sandbox::Sandbox::Options options;
        options.rsaBits = 1024;
        return options;
    }
    void waitDone(const std::shared_ptr<Outcome>& o) { waitFor([o] { return o->done(); }); }
};

} // namespace svctest

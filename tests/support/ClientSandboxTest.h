#pragma once

// Header-only: include it only from test folders that link pg_app and
// pg_sandbox.

#include "app/service/ZTConfig.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/WebImage.h"
#include "platform/net/Reachability.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/SandboxTest.h"

namespace pgtest {

// A sandbox the client's service addresses and public key point at, with the
// network up.
class ClientSandboxTest : public SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        if (HasFatalFailure())
            return;
        // Every setting the sandbox writes for the application (addresses, key).
        const auto settings = server->settings();
        for (auto it = settings.begin(); it != settings.end(); ++it)
            fnd::Settings::set(it.key(), it.value().get<std::string>());
        net::Reachability::setForcedStatus(net::Reachability::Status::Reachable);
    }

    void TearDown() override
    {
        // Pictures still on their way end here, not after the server or the process.
        kit::ImageManager::shared().reset();
        SandboxTest::TearDown();
    }

    // Until every request so far, pictures included, has been answered and
    // its callbacks have run.
    void settle()
    {
        waitFor([] { return net::runningTaskCount() == 0 && kit::ImageManager::shared().runningDownloads() == 0; });
        pump();
    }
};

// The same with a visible key window.
using ClientWindowTest = WithKeyWindow<ClientSandboxTest>;

} // namespace pgtest

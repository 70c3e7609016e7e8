#pragma once

// For benchmarks that walk the application on a manual clock, its settings
// pointing at a sandbox.

#include "app/AppEntry.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebImage.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"

namespace bench {

// Launches the application as its program does, the network reachable.
inline void launchApp()
{
    net::Reachability::setForcedStatus(net::Reachability::Status::Reachable);
    auto& app = ui::Application::shared();
    app.setInstalledSchemes({"yungexing"});
    plumgroveLaunch(app);
    app.launch();
    fnd::RunLoop::main().runUntilSettled();
}

// Lets replies and picture downloads end, with the time that follows them
// (fades, reloads they start), until nothing has been running for a few
// rounds; at most a minute of real time.
inline void settle()
{
    auto& loop = fnd::RunLoop::main();
    auto busy = [] {
        return net::NetworkActivityIndicator::shared().activityCount() > 0 ||
               kit::ImageManager::shared().runningDownloads() > 0;
    };
    for (int calm = 0, round = 0; calm < 5 && round < 3000; ++round) {
        loop.runUntil([&] { return !busy(); }, 0.02);
        loop.advance(0.05);
        loop.runUntilSettled();
        calm = busy() ? 0 : calm + 1;
    }
    loop.advance(1);
    loop.runUntilSettled();
}

} // namespace bench

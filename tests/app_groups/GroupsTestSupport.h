#pragma once

// The community tab and the group page against the sandbox: a root stack to
// push on, scripted replies for one path, snapshots kept on request.

#include "platform/kit/WebImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "tests/support/ClientSandboxTest.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace groupstest {

using sandbox::Json;
using sandbox::Service;

// Snapshots also go to $PLUMGROVE_KEEP_SNAPSHOTS when it names a folder, to be looked at.
inline void keep(const ui::Image& image, const std::string& name)
{
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

inline sandbox::Reply community(Json payload, int code = 0, std::string_view message = "")
{
    return sandbox::Reply::json(sandbox::communityEnvelope(code, message, 0, std::move(payload)));
}

class GroupsTest : public pgtest::ClientWindowTest {
protected:
    void TearDown() override
    {
        ui::Screen::main().reset();
        pgtest::ClientWindowTest::TearDown();
    }

    // `screen` as the root of a new stack in the window, loaded and answered.
    void show(const std::shared_ptr<ui::ViewController>& screen)
    {
        nav = ui::NavigationController::withRoot(screen);
        window->setRootViewController(nav);
        pump();
        // A pull-down begun from code runs its action once its animation is over.
        advance(1);
        settle();
    }

    std::vector<sandbox::RecordedRequest> asked(std::string_view path) const
    {
        return server->requests(Service::Community, std::string(path));
    }

    // Replies for GETs of `path` from a script, one per request; an empty answer after it.
    void script(const std::string& path, std::vector<sandbox::Reply> replies)
    {
        auto queue = std::make_shared<std::deque<sandbox::Reply>>(replies.begin(), replies.end());
        server->route(Service::Community, "GET", path, [queue](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            if (queue->empty())
                return community(Json::object());
            auto reply = queue->front();
            queue->pop_front();
            return reply;
        });
    }

    void waitForPictures()
    {
        waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
        pump();
    }

    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace groupstest

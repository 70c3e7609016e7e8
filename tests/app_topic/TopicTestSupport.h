#pragma once

// The topic detail against the sandbox: a stack to push it on, the member's
// bind (whose session the community routes act for) and records made in place.

#include "app/account/BindedUser.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/BaseViewController.h"

#include "platform/kit/WebImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/ClientSandboxTest.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace topictest {

// Snapshots also go to $PLUMGROVE_KEEP_SNAPSHOTS when it names a folder, to be looked at.
inline void keep(const ui::Image& image, const std::string& name)
{
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

class TopicTest : public pgtest::ClientWindowTest {
protected:
    void SetUp() override
    {
        pgtest::ClientWindowTest::SetUp();
        gBindedUser.clear();
    }
    void TearDown() override
    {
        ui::AlertView::dismissAllForTesting();
        gBindedUser.clear();
        pgtest::ClientWindowTest::TearDown();
    }

    // Binds the account (sample member 20001 by default) as the sign-in does.
    void bind(const std::string& accountId = "880001")
    {
        bool done = false;
        ZTUserClient::requestForBindQuorvaneAccount(std::nullopt, std::string("nick"), accountId,
                                                    [&](auto&&...) { done = true; },
                                                    [&](auto&&...) { done = true; });
        ASSERT_TRUE(waitFor([&] { return done; }));
        ASSERT_TRUE(gBindedUser.isPresent());
    }

    // The detail of the topic, pushed on a stack and loaded.
    std::shared_ptr<ZTHomeDetailVC> open(const std::string& topicId, std::int32_t beginFloor = 0)
    {
        auto root = std::make_shared<BaseViewController>();
        nav = ui::NavigationController::withRoot(root);
        window->setRootViewController(nav);
        pump();
        auto detail = std::make_shared<ZTHomeDetailVC>();
        auto topic = std::make_shared<ZTTopicEntity>();
        topic->id = topicId;
        detail->setTopicEntity(topic);
        detail->setBeginFloor(beginFloor);
        nav->pushViewController(detail, false);
        settle();
        window->layoutIfNeeded();
        return detail;
    }

    std::vector<sandbox::RecordedRequest> pages() const
    {
        return server->requests(sandbox::Service::Community, "apppage/topic_posts");
    }

    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace topictest

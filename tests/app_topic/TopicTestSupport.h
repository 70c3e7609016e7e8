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
#include <vector>

namespace topictest {

// Snapshots also go to $PLUMGROVE_KEEP_SNAPSHOTS when it names a folder, to be looked at.
inline void keep(const ui::Image& image, const std::string& name)
{
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

// The photo upload of a post as the sandbox received it: place "3", bucket
// "vorederi", watermarked, one part a photo named by its position.
inline void expectPhotoUpload(const sandbox::RecordedRequest& upload, std::size_t photos)
{
    EXPECT_EQ(upload.param("place"), "3");
    EXPECT_EQ(upload.param("bucket"), "vorederi");
    EXPECT_EQ(upload.param("is_watermark"), "1");
    std::vector<std::string> files, expected;
    for (const auto& part : upload.parts)
        if (!part.fileName.empty())
            files.push_back(part.name + "/" + part.fileName);
    for (std::size_t i = 0; i < photos; ++i)
        expected.push_back("image" + std::to_string(i) + "/image" + std::to_string(i) + ".jpg");
    EXPECT_EQ(files, expected);
}

// The duty statement's alert, shown now ("责任声明", its text, "取消" and "同意").
inline std::shared_ptr<ui::AlertView> dutyStatement()
{
    auto alert = ui::AlertView::topAlert();
    EXPECT_TRUE(alert);
    if (!alert)
        return alert;
    EXPECT_EQ(alert->title(), "责任声明");
    EXPECT_FALSE(alert->message().value_or("").empty());
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "同意");
    return alert;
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

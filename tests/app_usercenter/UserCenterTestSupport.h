#pragma once

// The application launched against a sandbox, with helpers that sign a member
// in through the form and open the account centre as the side menu does.

#include "app/account/ZTUserCenterCell.h"
#include "app/account/ZTUserCenterViewController.h"
#include "app/shell/ZTSiedslipViewController.h"
#include "platform/foundation/JsonFull.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TableView.h"
#include "sandbox/Routes.h"
#include "tests/app_signin/SignInTestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace usercentertest {

using namespace signintest;

class UserCenterTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        if (HasFatalFailure())
            return;
        launch();
    }

    // Signs in through the form and waits for the side-menu container.
    void signIn(const std::string& account, const std::string& password)
    {
        fill(account, password);
        tapLogin();
        waitFor([&] { return net::runningTaskCount() == 0 && stackNames().size() == 2; });
        advance(1);
        ASSERT_EQ(stackNames(), (std::vector<std::string>{"RootViewController", "ZTSiedslipViewController"}));
    }

    // The menu's "个人信息" row, then the push's animation.
    std::shared_ptr<ZTUserCenterViewController> openAccountCentre()
    {
        auto container = std::dynamic_pointer_cast<ZTSiedslipViewController>(stack()->topViewController());
        if (!container)
            return nullptr;
        container->userInfoTableView()->tapRow({0, 0});
        advance(1);
        return topAs<ZTUserCenterViewController>();
    }

    // An archived session written directly (no server), then the centre pushed.
    std::shared_ptr<ZTUserCenterViewController> openWithSession(const User& session)
    {
        session.archive();
        stack()->pushViewController(
            Storyboards::instantiate(Storyboards::kUserCenter, ZTUserCenterViewController::kStoryboardIdentifier),
            false);
        pump();
        auto screen = topAs<ZTUserCenterViewController>();
        if (screen)
            screen->view()->layoutIfNeeded();
        return screen;
    }

    // The camera sheet `showSheet` brings up, "从相册选取", the album's first
    // picture: the cropper it pushes (none when a step fails).
    std::shared_ptr<kit::ImageCropViewController> pickFromAlbum(const std::function<void()>& showSheet)
    {
        showSheet();
        pump();
        auto sheet = ui::ActionSheet::topSheet();
        if (!sheet || !sheet->pressButtonWithTitle("从相册选取"))
            return nullptr;
        advance(1);
        auto picker = ui::ImagePickerController::front();
        if (!picker || !picker->pickImageAtIndex(0))
            return nullptr;
        advance(1);
        return topAs<kit::ImageCropViewController>();
    }

    // A cropper brought up as a member brings it.
    using CropperPick = std::function<std::shared_ptr<kit::ImageCropViewController>()>;

    // The upload of an avatar (place "3", bucket "vorederi", no watermark) and
    // the member edit that followed with the avatar's id alone: that id.
    std::optional<std::string> uploadedAvatarId() const
    {
        auto upload = server->lastRequest(sandbox::Service::Community, "storage/upload");
        auto edit = server->lastRequest(sandbox::Service::Community, "user/edit");
        if (!upload || !edit) {
            ADD_FAILURE() << "no upload or no edit";
            return std::nullopt;
        }
        EXPECT_EQ(upload->param("place"), "3");
        EXPECT_EQ(upload->param("bucket"), "vorederi");
        EXPECT_EQ(upload->param("is_watermark"), "0");
        EXPECT_EQ(edit->formItems.size(), 1u);
        return edit->param("avatar_id");
    }

    // The edit refused: the crop shows only the server's text, the member
    // keeps the avatar and nothing posts "LoginStatusChanged".
    void cropWithTheEditRefused(const CropperPick& pick)
    {
        const auto before = gBindedUser.text("avatar_id");
        answer(sandbox::Service::Community, "POST", "user/edit",
               sandbox::Reply::json(sandbox::communityEnvelope(3, "头像审核未通过", 0)));
        NotificationLog log({"LoginStatusChanged"});
        auto cropper = pick();
        ASSERT_TRUE(cropper);
        cropper->crop();
        waitFor([&] { return edits() == 1 && net::runningTaskCount() == 0; });
        pump();
        EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"头像审核未通过"}));
        EXPECT_EQ(gBindedUser.text("avatar_id"), before);
        EXPECT_TRUE(log.entries.empty());
    }

    // A crop whose upload fails or names no file shows "上传失败" and sends
    // no edit; a cancel then pops the cropper back to `screen`.
    void cropFailsThenCancelPops(const CropperPick& pick, const std::string& screen)
    {
        auto cropper = pick();
        ASSERT_TRUE(cropper);
        cropper->crop();
        settle();
        EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"上传失败"}));
        EXPECT_EQ(edits(), 0u);
        advance(2);

        cropper = pick();
        ASSERT_TRUE(cropper);
        cropper->cancel();
        advance(1);
        EXPECT_EQ(topName(), screen);
    }

    // Member edits the community has received.
    std::size_t edits() const { return server->requests(sandbox::Service::Community, "user/edit").size(); }
    // Every request answered, then a turn of the loop.
    void settle()
    {
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }

    template <class T>
    std::shared_ptr<T> topAs() const
    {
        return std::dynamic_pointer_cast<T>(stack()->topViewController());
    }
    std::string topName() const
    {
        auto names = stackNames();
        return names.empty() ? std::string() : names.back();
    }

    // Answers the account-service `path` with `reply` held back while `send`
    // runs and `whileHeld` looks at the screen (the countdown's first tick
    // has shown); then lets the reply arrive.
    void sendHeld(const std::string& path, sandbox::Reply reply, const std::function<void()>& send,
                  const std::function<void()>& whileHeld)
    {
        reply.hold = true;
        answer(sandbox::Service::Account, "POST", path, reply);
        const auto before = server->requests(sandbox::Service::Account, path).size();
        send();
        pump();
        whileHeld();
        waitFor([&] { return server->requests(sandbox::Service::Account, path).size() == before + 1; });
        server->releaseHeldReplies();
        waitFor([] { return net::runningTaskCount() == 0; });
        pump();
    }

    // The account centre's own routes again, after test answers replaced some.
    void restoreAccountCentreRoutes() { sandbox::installUserCenterRoutes(*server); }

    // An account-service reply with this "errno" and "errinfo".
    static sandbox::Reply status(const char* errnoText, const char* errinfo = "")
    {
        return sandbox::Reply::jsonAsHTML(fnd::Json{{"errno", errnoText}, {"errinfo", errinfo}, {"data", nullptr}});
    }

    // The value a row shows, and whether its value and arrow are shown.
    static std::shared_ptr<ZTUserCenterCell> rowCell(ZTUserCenterViewController& screen, int section, int row)
    {
        return std::dynamic_pointer_cast<ZTUserCenterCell>(screen.tableView()->cellForRow({section, row}));
    }
};

} // namespace usercentertest

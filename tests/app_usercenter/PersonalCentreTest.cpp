// A member's centre against the sandbox: own and other centres, the topics'
// pages as the server receives them, the cover's refresh, the avatar change,
// the info block's texts, and the plain member header.
#include "app/account/BindedUser.h"
#include "app/account/ZTAccountInfoViewController.h"
#include "app/community/classic/ZTBaseCell.h"
#include "app/community/classic/ZTBaseCellFrame.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/messages/ZTAccountCenterInfoView.h"
#include "app/messages/ZTAccountCenterViewController.h"
#include "app/messages/ZTHeaderView.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "platform/foundation/JsonFull.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/kit/ParallaxHeaderView.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "sandbox/routes/CommunityRecords.h"
#include "tests/app_usercenter/UserCenterTestSupport.h"
#include "tests/support/Snapshots.h"

#include <deque>

namespace {

using namespace usercentertest;
using sandbox::Json;
using sandbox::Service;
using ui::testing::EventDriver;

// `count` topics from the i-th, each a minute older than the one before.
Json topics(int first, int count)
{
    // The minute counts down from 59 and is padded to two digits, so t0 is at 06:59, t9 at 06:50
    // and t50 at 06:09. An index above 59 would give a negative minute.
    Json list = Json::array();
    for (int i = first; i < first + count; ++i) {
        const std::string minute = (59 - i < 10 ? "0" : "") + std::to_string(59 - i);
        list.push_back(Json{{"id", "t" + std::to_string(i)},
                            {"title", "话题" + std::to_string(i)},
                            {"content", "内容"},
                            {"latest_post_time", "2016-04-19 06:" + minute + ":00.000"}});
    }
    return list;
}

// Wraps the list as a successful reply whose count is the list's own length. With hold set, the
// server keeps the reply back until releaseHeldReplies is called, which lets a test decide the
// order in which replies arrive.
sandbox::Reply page(const Json& list, bool hold = false)
{
    auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", long(list.size()), Json{{"topics", list}}));
    reply.hold = hold;
    return reply;
}

class PersonalCentreTest : public UserCenterTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base only leaves the base's SetUp, so it is asked for here;
        // otherwise the sign-in would go on with a half-built fixture.
        UserCenterTest::SetUp();
        if (HasFatalFailure())
            return;
        signIn(kMember, kMemberPassword);
    }

    // The account is set before the push, so it is there when the view loads. Layout and settling
    // then run to the end, and callers find the frames in place and the first page of topics
    // already answered.
    std::shared_ptr<ZTAccountCenterViewController> openCentre(std::shared_ptr<ZTAccountEntity> account)
    {
        auto centre = std::make_shared<ZTAccountCenterViewController>();
        centre->setAccount(std::move(account));
        stack()->pushViewController(centre, false);
        pump();
        centre->view()->layoutIfNeeded();
        settle();
        return centre;
    }
    // A record with nothing but an id, which is enough to open a centre and to tell an own one
    // from another's.
    static std::shared_ptr<ZTAccountEntity> member(const std::string& id)
    {
        auto record = std::make_shared<ZTAccountEntity>();
        record->id = id;
        return record;
    }
    // The listing is a GET on this path, despite its name. The requests add up over a test, so the
    // size tells how many pages have been asked for and back() is the latest one.
    std::vector<sandbox::RecordedRequest> pages() const { return server->requests(Service::Community, "topic/create"); }
    static std::vector<std::string> rowIds(const ZTAccountCenterViewController& centre)
    {
        std::vector<std::string> ids;
        for (const auto& frame : centre.cellsFrameArray())
            ids.push_back(frame->topicEntity()->id.value_or(""));
        return ids;
    }
    // The topic pages answered from the queue, in order; an empty page after them.
    void script(std::vector<sandbox::Reply> replies)
    {
        // The queue is shared because the handler outlives this call, and copies of the handler
        // must go on taking from the same queue.
        auto queue = std::make_shared<std::deque<sandbox::Reply>>(replies.begin(), replies.end());
        server->route(Service::Community, "GET", "topic/create", [queue](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            if (queue->empty())
                return page(Json::array());
            auto reply = queue->front();
            queue->pop_front();
            return reply;
        });
    }
    static kit::RefreshState footerState(ZTAccountCenterViewController& centre)
    {
        return kit::refreshFooter(*centre.tableView())->state();
    }
};

TEST_F(PersonalCentreTest, OwnAndOtherCentres)
{
    struct Case {
        std::string id;
        bool own;
        const char* sectionTitle;
    };
    // 20001 is the signed-in member, so the same screen is seen once as another's centre and once
    // as the member's own.
    for (const Case& c : {Case{"20002", false, "他的动态"}, Case{"20001", true, "我的动态"}}) {
        SCOPED_TRACE(c.id);
        auto centre = openCentre(member(c.id));
        EXPECT_EQ(centre->title(), "个人中心");
        EXPECT_FALSE(stack()->isNavigationBarHidden());
        ASSERT_EQ(centre->navigationItem()->rightBarButtonItem(), centre->rightBtnItem());
        // The item is in the bar in both cases; only its custom view is hidden on another's
        // centre. A check for a missing item would therefore not tell the two apart.
        EXPECT_EQ(centre->rightBtnItem()->customView()->isHidden(), !c.own);
        EXPECT_EQ(centre->sectionTitle(), c.sectionTitle);
        EXPECT_EQ(centre->titleForHeader(*centre->tableView(), 0), c.sectionTitle);
        EXPECT_EQ(centre->headerView()->isUserInteractionEnabled(), c.own);
        EXPECT_EQ(centre->pathCover()->frame(), ui::Rect(0, 0, 375, 150));
        EXPECT_EQ(centre->headerView()->frame(), ui::Rect(20, 67.5, 60, 60));
        // The info block begins where the avatar ends, at 20 + 60 = 80, with the same top and
        // height.
        EXPECT_EQ(centre->infoView()->frame(), ui::Rect(80, 67.5, 200, 60));

        // On another's centre the avatar takes no touches, so the same tap must leave no sheet
        // behind.
        EventDriver::tap(centre->headerView());
        pump();
        auto sheet = ui::ActionSheet::topSheet();
        EXPECT_EQ(static_cast<bool>(sheet), c.own);
        if (sheet) {
            std::vector<std::string> titles;
            for (int i = 0; i < sheet->numberOfButtons(); ++i)
                titles.push_back(sheet->buttonTitleAtIndex(i).value_or(""));
            EXPECT_EQ(titles, (std::vector<std::string>{"拍照", "从相册选取", "取消"}));
            // Closed through its own button and given time to leave before the centre is popped.
            sheet->pressButtonWithTitle("取消");
            advance(1);
        }
        stack()->popViewController(false);
        pump();
    }

    // The edit item opens the profile page; back on the centre its bar shows again.
    auto centre = openCentre(gBindedUser.entity());
    // Reached through the item's custom view, which is visible because this is the member's own
    // centre.
    EventDriver::tap(centre->rightBtnItem()->customView());
    advance(1);
    EXPECT_EQ(topName(), "ZTAccountInfoViewController");
    stack()->popViewController(false);
    pump();
    EXPECT_EQ(topName(), "ZTAccountCenterViewController");
    EXPECT_FALSE(stack()->isNavigationBarHidden());
}

TEST_F(PersonalCentreTest, PagesOfTheMembersTopics)
{
    // The sample member has thirteen topics (a cloud-buy show-order report among them): ten, then three, then none.
    auto centre = openCentre(gBindedUser.entity());
    // openCentre has already waited for the first page, so exactly one request is expected here.
    ASSERT_EQ(pages().size(), 1u);
    const auto first = pages().front();
    EXPECT_EQ(first.param("user_id"), "20001");
    EXPECT_EQ(first.param("limit"), "10");
    EXPECT_EQ(first.param("sort"), "latest_post_time_desc");
    // Leaving last_sort out is what marks a request for the first page; later pages carry it.
    EXPECT_FALSE(first.param("last_sort"));
    ASSERT_EQ(centre->cellsFrameArray().size(), 10u);
    const auto firstPage = rowIds(*centre);

    auto table = centre->tableView();
    // The row's height is taken from the frame object computed for its topic, so the two must
    // agree.
    EXPECT_EQ(table->rectForRow({0, 0}).height(), centre->cellsFrameArray()[0]->cellHeight);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTBaseCell>(table->cellForRow({0, 0})));

    // The last row's time is the cursor for the next page. It has to be read before loading,
    // because afterwards back() is a row of the new page.
    const auto lastSort = centre->cellsFrameArray().back()->topicEntity()->latest_post_time;
    centre->loadMoreTopics();
    settle();
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(pages().back().param("last_sort"), lastSort);
    EXPECT_EQ(centre->cellsFrameArray().size(), 13u);
    // Three topics are fewer than the limit of ten, and still the footer goes back to idle, so a
    // further page can be asked for.
    EXPECT_EQ(footerState(*centre), kit::RefreshState::Idle);

    // An empty page changes nothing and ends the footer.
    kit::refreshFooter(*table)->beginRefreshing();
    settle();
    EXPECT_EQ(pages().size(), 3u);
    EXPECT_EQ(centre->cellsFrameArray().size(), 13u);
    EXPECT_EQ(footerState(*centre), kit::RefreshState::Idle);

    // Pulling the cover down replaces the rows with a fresh first page.
    ui::testing::ScrollDriver::pullDown(*table, 80);
    settle();
    ASSERT_EQ(pages().size(), 4u);
    // A refresh starts over without the cursor. The rows then equal the first page exactly, so the
    // thirteen old ones were replaced and not added to.
    EXPECT_FALSE(pages().back().param("last_sort"));
    EXPECT_EQ(rowIds(*centre), firstPage);

    // A row opens its topic.
    table->tapRow({0, 3});
    advance(1);
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(stack()->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topicEntity()->id, firstPage[3]);
}

TEST_F(PersonalCentreTest, AnEmptyListsPullUpAsksTheFirstPageAndALateNextPageIsDropped)
{
    // The replies in order: nothing for the opening, t0 to t9 for the pull up, t10 to t19 held
    // back, and t0 to t9 again for the refresh.
    script({page(Json::array()), page(topics(0, 10)), page(topics(10, 10), true), page(topics(0, 10))});
    auto centre = openCentre(member("20003"));
    EXPECT_TRUE(centre->cellsFrameArray().empty());

    // With no rows there is no last topic to take a time from, so the request goes out without
    // last_sort and is a plain first page.
    centre->loadMoreTopics();
    settle();
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_FALSE(pages().back().param("last_sort"));
    EXPECT_EQ(centre->cellsFrameArray().size(), 10u);
    EXPECT_EQ(footerState(*centre), kit::RefreshState::Idle);

    // The next page is held; the cover's refresh answers first.
    kit::refreshFooter(*centre->tableView())->beginRefreshing();
    // The next page must have reached the server before the refresh starts, or the two would take
    // each other's replies from the queue. Its cursor is the time of t9, minute 59 - 9 = 50.
    waitFor([&] { return pages().size() == 3u; });
    EXPECT_EQ(pages().back().param("last_sort"), "2016-04-19 06:50:00.000");
    centre->refresh();
    waitFor([&] { return pages().size() == 4u; });
    // The held page is let go only after the refresh has been asked for. Had it been accepted, t10
    // to t19 would follow the first ten rows.
    server->releaseHeldReplies();
    settle();
    std::vector<std::string> expected;
    for (int i = 0; i < 10; ++i)
        expected.push_back("t" + std::to_string(i));
    EXPECT_EQ(rowIds(*centre), expected);
    EXPECT_EQ(footerState(*centre), kit::RefreshState::Idle) << "the dropped page still ends its footer";

    // A first page that fails changes nothing.
    answer(Service::Community, "GET", "topic/create", sandbox::Reply::text("down", "text/plain", 502));
    // The rows from before the failure must still be there, in the same order.
    centre->refresh();
    settle();
    EXPECT_EQ(rowIds(*centre), expected);
}

// Each test starts on the member's own centre, since only there does the avatar open the sheet.
// The picking is shared with the base fixture, which is told here how this screen opens it.
class CentreAvatarTest : public PersonalCentreTest {
protected:
    void SetUp() override
    {
        PersonalCentreTest::SetUp();
        if (HasFatalFailure())
            return;
        centre = openCentre(gBindedUser.entity());
    }
    // The avatar, "从相册选取", the album's first picture: the round cropper is pushed.
    std::shared_ptr<kit::ImageCropViewController> pickFromAlbum()
    {
        return UserCenterTest::pickFromAlbum([this] { EventDriver::tap(centre->headerView()); });
    }
    std::shared_ptr<ZTAccountCenterViewController> centre;
};

TEST_F(CentreAvatarTest, ACropIsUploadedAndBecomesTheAvatarEverywhere)
{
    // Kept for comparison: the new id has to differ from it, or the checks below could pass
    // without any change.
    const auto before = gBindedUser.text("avatar_id");
    auto cropper = pickFromAlbum();
    ASSERT_TRUE(cropper);
    EXPECT_EQ(cropper->cropMode(), kit::ImageCropMode::Circle);
    EXPECT_EQ(cropper->cropSize(), (ui::Size{90, 90}));

    // The cropper leaves before the upload answers (a stored sample picture).
    auto held = sandbox::Reply::json(
        sandbox::communityEnvelope(0, "", 1, Json{{"files", Json::array({Json{{"id", "img_a05"}}})}}));
    // Holding the upload makes the moment between the crop and its answer visible: the cropper is
    // already gone and the profile edit has not been sent.
    held.hold = true;
    answer(Service::Community, "POST", "storage/upload", held);
    NotificationLog log({"LoginStatusChanged"});
    cropper->crop();
    // The cropped picture is there as soon as crop() returns, with 180 pixels for each 90-point
    // side, two pixels to the point.
    EXPECT_EQ(centre->middleImage().pixelSize(), (ui::Size{180, 180}));
    advance(1);
    EXPECT_EQ(topName(), "ZTAccountCenterViewController");
    waitFor([&] { return server->requests(Service::Community, "storage/upload").size() == 1; });
    // The edit needs the id that the upload returns, so it must not be sent before that reply.
    EXPECT_EQ(edits(), 0u);
    server->releaseHeldReplies();

    // Both conditions are needed. The edit is counted when the server gets it, but its reply has
    // been handled only when no task is running.
    waitFor([&] { return edits() == 1 && net::runningTaskCount() == 0; });
    pump();
    const auto avatarId = uploadedAvatarId();
    ASSERT_TRUE(avatarId);
    EXPECT_NE(avatarId, before);

    EXPECT_EQ(hudTexts(keyWindow()), (std::vector<std::string>{"头像更换成功"}));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"LoginStatusChanged"}));
    const auto mine = gBindedUser.entity();
    // The member names the avatar twice, as an id and inside the avatar record, and both have to
    // change together; otherwise the address and the id would point to different pictures.
    EXPECT_EQ(mine->avatar_id, *avatarId);
    ASSERT_TRUE(mine->avatar);
    EXPECT_EQ(mine->avatar->id, *avatarId);
    // The new picture is downloaded by its address, so the cache and the header can be compared
    // only when no download is left.
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    const auto shown = kit::ImageCache::shared().memoryImage(mine->avatar->url.value_or(""));
    ASSERT_TRUE(shown);
    EXPECT_EQ(centre->headerView()->image(), *shown);
    // Every record the community writes of the member names the new avatar.
    EXPECT_EQ(sandbox::community::memberRecord(*server, "20001")["avatar_id"], *avatarId);
}

TEST_F(CentreAvatarTest, ARefusalShowsOnlyTheServersTextAndChangesNothing)
{
    // The first avatar may still be loading. If it arrived after this point, the picture would
    // change for a reason that has nothing to do with the refusal.
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    const auto shown = centre->headerView()->image();
    cropWithTheEditRefused([this] { return pickFromAlbum(); });
    pump();
    EXPECT_EQ(centre->headerView()->image(), shown);
}

TEST_F(CentreAvatarTest, AnUploadWithoutFilesSaysItFailedAndSendsNoChange)
{
    // The reply reports success but lists no file, so there is no id to put into an edit.
    answer(Service::Community, "POST", "storage/upload",
           sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, Json{{"files", Json::array()}})));
    cropFailsThenCancelPops([this] { return pickFromAlbum(); }, "ZTAccountCenterViewController");
    // The cancel sent nothing.
    EXPECT_EQ(server->requests(Service::Community, "storage/upload").size(), 1u);
}

TEST(AccountCenterInfoView, TextsAndLevelBar)
{
    struct Case {
        const char* record;
        const char* level;
        float progress;
    };
    // The bar shows how far the points have come within the level's range: (3420 - 3000) / (4500 -
    // 3000) = 0.28. At the lower end, 1000 in 1000 to 1800, it is 0, and it is also 0 when points
    // or range are absent. Without a grade the level reads 0.
    const Case cases[] = {
        {R"({"nick": "兰亭小筑", "intro": "爱茶", "points": 3420,
             "grade": {"level": 12, "name": "德高望重", "points_range": [3000, 4500]}})",
         "LV12德高望重", 0.28f},
        {R"({"nick": "竹影清风", "points": 1000, "grade": {"level": 7, "name": "小有名气", "points_range": [1000, 1800]}})",
         "LV7小有名气", 0.0f},
        {R"({"grade": {"level": 3}})", "LV3", 0.0f},
        {R"({})", "LV0", 0.0f},
    };
    // The origin passed in places the block in its parent; the frames of its parts start from the
    // block's own corner.
    auto view = ZTAccountCenterInfoView::accountCenterInfoViewWithFrame({80, 67.5, 200, 60});
    EXPECT_EQ(view->nickLB()->frame(), ui::Rect(0, 4, 200, 20));
    EXPECT_EQ(view->lvLB()->frame(), ui::Rect(0, 26, 90, 14));
    EXPECT_EQ(view->levelView()->frame(), ui::Rect(94, 32, 100, 2));
    EXPECT_EQ(view->introLB()->frame(), ui::Rect(0, 44, 200, 14));
    EXPECT_EQ(view->levelView()->trackTintColor(), ui::Color::white().withAlpha(0.3));
    // The view is reused from case to case, so the records without nick or intro also show that
    // the texts of the record before are cleared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        auto record = ZTAccountEntity::fromDictionary(Json::parse(c.record));
        view->setAccount(record);
        EXPECT_EQ(view->lvLB()->text(), c.level);
        EXPECT_EQ(view->nickLB()->text(), record->nick.value_or(""));
        EXPECT_EQ(view->introLB()->text(), record->intro.value_or(""));
        EXPECT_FLOAT_EQ(static_cast<float>(view->levelView()->progress()), c.progress);
    }
}

class PlainHeaderTest : public UserCenterTest {
protected:
    // Returns void because ASSERT_TRUE needs that. A failure ends only this helper, and the
    // calling test goes on.
    void snapshot(ui::View& view, const std::string& name)
    {
        std::string error;
        const auto path = pgtest::snapshotFolder(home()) / name;
        ASSERT_TRUE(render::snapshotView(view, path, &error)) << error;
    }
};

TEST_F(PlainHeaderTest, FramesFollowTheScreenAndTheAvatarTheMember)
{
    // The line is as wide as the screen and ends at the header's right edge: with a header of 300
    // it starts at -20 on a 320 screen and at -114 on a 414 one. The avatar keeps its 57 points,
    // and the radius of 28.5 is half of that, which makes it round.
    for (const ui::Size screen : {ui::Size{320, 568}, ui::Size{414, 736}}) {
        SCOPED_TRACE(screen.width);
        ui::Screen::main().configure(screen, 2);
        auto header = ZTHeaderView::make({0, 0, 300, 80});
        header->layoutIfNeeded();
        EXPECT_EQ(header->headerImage()->frame(), ui::Rect(12, 12, 57, 57));
        EXPECT_EQ(header->headerImage()->layer().cornerRadius, 28.5);
        EXPECT_TRUE(header->headerImage()->clipsToBounds());
        EXPECT_EQ(header->lineView()->frame(), ui::Rect(300 - screen.width, 79, screen.width, 1));
        EXPECT_EQ(header->lineView()->backgroundColor(), ui::Color::rgb(228, 228, 229));
    }
    // The main screen is shared, so its usual size is set again before the headers below are
    // built.
    ui::Screen::main().configure({375, 667}, 2);

    // Nobody signed in: the placeholder, no address.
    auto header = ZTHeaderView::make({0, 0, 375, 81});
    EXPECT_FALSE(kit::imageURL(*header->headerImage()));
    EXPECT_EQ(header->headerImage()->image().size(), ui::Image::named("slider_userheader").size());
    snapshot(*header, "plain-header-nobody.png");

    // The member's avatar at the size for 120 points, again on refreshContent.
    signIn(kMember, kMemberPassword);
    kit::resetWebImageForTesting(); // the side menu's load of the same picture is forgotten
    // The header was built while nobody was signed in, and it is asked to refresh here before its
    // address is compared with the member's.
    header->refreshContent();
    const auto member = gBindedUser.entity();
    ASSERT_TRUE(member && member->avatar);
    EXPECT_EQ(kit::imageURL(*header->headerImage()), member->avatar->getImageURLFitSize({120, 120}));
    auto fresh = ZTHeaderView::make({0, 100, 375, 81});
    // A header made after the sign-in has the address from the start, without a call to
    // refreshContent.
    EXPECT_EQ(kit::imageURL(*fresh->headerImage()), kit::imageURL(*header->headerImage()));
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    // The size stands in for the picture itself: once the download is done it must no longer be
    // that of the placeholder.
    EXPECT_NE(header->headerImage()->image().size(), ui::Image::named("slider_userheader").size());
    snapshot(*header, "plain-header-member.png");
}

} // namespace

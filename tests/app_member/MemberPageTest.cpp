// Another member's page against the sandbox, handed the creator record of
// the first hot topic as it came from the server: the bar, the topics' pages
// as they arrive, the load cycles of the pull-down, the stretched header, the
// header's picture choice and crop, and snapshots.
#include "app/community/ZTV2TopicCell.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/messages/member/ZTLevelView.h"
#include "app/messages/member/ZTUserHeaderView.h"
#include "app/messages/member/ZTOtherUserVC.h"
#include "app/messages/member/ZTUserStatView.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "app/shell/kit/ZTActionSheet.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;
using ui::testing::EventDriver;
using ui::testing::ScrollDriver;

// Opens the member page on a screen stack and checks it through its frames, its rows and the
// requests the sandbox recorded. creator() fetches an account from the hot topics, open() pushes
// the page with it and waits for the first loads, and pages() lists the topic requests so far.
// Opening the page already sends one such request, so a reload or a next page shows up as the
// second. Tests of a running load hold the server's reply back, look at the page, then release it.
class MemberPageTest : public pgtest::ScreenStackTest {
protected:
    // The creator of the first hot topic, as the feed receives it.
    std::shared_ptr<ZTAccountEntity> creator()
    {
        // The callback fills this local through a reference, so settle() has to run before the
        // function returns. An empty feed or a failed request leaves it null.
        std::shared_ptr<ZTAccountEntity> found;
        ZTCommunityClient::requestForGetHomeHotTopicsWithIsHasBanner(
            false, 0, 10,
            [&found](std::shared_ptr<ZTV2HomeEntity> home) {
                if (home && !home->topics.empty())
                    found = home->topics.front()->creator;
            },
            nullptr);
        settle();
        return found;
    }
    std::shared_ptr<ZTOtherUserVC> open(std::shared_ptr<ZTAccountEntity> account)
    {
        // The account reaches the screen through the callback given to push(), and settle() then
        // lets the page's first loads finish. Tests can therefore look at rows and counters
        // straight away.
        auto page = push<ZTOtherUserVC>([&](ZTOtherUserVC& screen) { screen.setAccount(account); });
        settle();
        return page;
    }
    std::vector<sandbox::RecordedRequest> pages() const { return asked("topic/create"); }
    static std::vector<std::string> rowIds(const ZTOtherUserVC& page)
    {
        std::vector<std::string> ids;
        for (const auto& frame : page.cellFrames())
            ids.push_back(frame->topicEntity()->id.value_or(""));
        return ids;
    }
};

TEST_F(MemberPageTest, TheServersRecordFillsTheHeaderAndTheTopicsPage)
{
    auto account = creator();
    ASSERT_TRUE(account);
    ASSERT_EQ(account->id, "20002");
    auto page = open(account);
    auto title = std::dynamic_pointer_cast<ui::Label>(page->navigationbar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "用户中心");
    const auto header = page->userHeader();
    // Compares the pointers: the header shows the very record that was handed to the page, not
    // another one with equal fields.
    EXPECT_EQ(header->account(), account);
    EXPECT_EQ(header->nameLabel()->text(), "兰亭小筑");
    EXPECT_EQ(header->levelView()->lvName(), "lv11 德高望重");
    // 万 stands for ten thousand, so the balance is shown shortened, as about 12,000.
    EXPECT_EQ(header->coinLabel()->attributedText()->string(), "1.2万橡果");
    EXPECT_EQ(header->frame(), (ui::Rect{0, 0, 375, ZTUserHeaderView::headerHeight()}));
    ASSERT_TRUE(account->stat);
    // This total fits the paging below: the first page brings 10 topics and the next one the
    // remaining 2.
    EXPECT_EQ(account->stat->created_topic_count, 12);

    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(pages()[0].param("user_id"), "20002");
    EXPECT_EQ(pages()[0].param("limit"), "10");
    EXPECT_FALSE(pages()[0].param("last_sort")) << "the first page";
    ASSERT_EQ(page->cellFrames().size(), 10u);
    EXPECT_EQ(page->loadNumber(), 0) << "both loads of the first cycle ended";
    auto table = page->tableView();
    for (int row : {0, 9}) {
        const auto& frame = page->cellFrames()[static_cast<std::size_t>(row)];
        // A row is 12 points taller than the height worked out for its cell. The first and the
        // last row are checked, so an index that slips by one would be noticed.
        EXPECT_EQ(table->rectForRow({0, row}).height(), frame->cellHeight + 12);
    }
    EXPECT_EQ(std::dynamic_pointer_cast<ZTV2TopicCell>(table->cellForRow({0, 0}))->cellFrame(), page->cellFrames()[0]);

    // The end of the list asks for the topics after the last row.
    const auto lastSort = page->cellFrames().back()->topicEntity()->latest_post_time;
    page->loadMore();
    settle();
    ASSERT_EQ(pages().size(), 2u);
    EXPECT_EQ(pages()[1].param("last_sort"), lastSort);
    EXPECT_EQ(page->cellFrames().size(), 12u);
    EXPECT_EQ(page->loadNumber(), 0) << "a next page on its own ends no cycle";

    ASSERT_TRUE(table->tapRow({0, 0}));
    advance(1);
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
}

TEST_F(MemberPageTest, TheFollowButtonShowsTheStateAndSendsNothing)
{
    for (const bool following : {true, false}) {
        SCOPED_TRACE(following);
        // The record has nothing but an id and the follow flag, so the page must also open for an
        // account without statistics or a name set by the test.
        auto account = std::make_shared<ZTAccountEntity>();
        account->id = "20003";
        account->is_following = following;
        auto page = open(account);
        auto follow = EventDriver::findByIdentifierAs<ui::Button>("followButton", page->view());
        ASSERT_TRUE(follow);
        EXPECT_EQ(follow->isSelected(), following);
        EXPECT_EQ(follow->currentTitle(), following ? "已关注" : "关注");
        EXPECT_EQ(follow->currentTitleColor(), ZTCommonMethod::hexColor(following ? "a0a0a0" : "f7943d", 1));
        // Counts requests of every kind, so the tap is shown to send nothing at all, not just no
        // follow request. The title is also unchanged after the tap.
        const auto sent = server->requests().size();
        ASSERT_TRUE(EventDriver::tap(follow));
        settle();
        EXPECT_EQ(follow->currentTitle(), following ? "已关注" : "关注");
        EXPECT_EQ(server->requests().size(), sent);
        EXPECT_EQ(page->footerView()->frame(), (ui::Rect{0, page->view()->bounds().height() - 49, 375, 49}));
        // The list ends where the 49 point footer begins, so the last row can't be hidden behind
        // the follow button.
        EXPECT_EQ(page->tableView()->frame().maxY(), page->footerView()->frame().y());
    }
}

TEST_F(MemberPageTest, AShortReleaseIsHeldAt40AndStartsOneCycle)
{
    auto page = open(creator());
    auto table = page->tableView();
    ASSERT_EQ(pages().size(), 1u);
    // The next topic request gets an empty list, and hold keeps that reply back until
    // releaseHeldReplies(). The cycle thus stays open long enough to be examined, with no
    // dependence on the server's speed.
    answer(Service::Community, "GET", "topic/create", [] {
        auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, Json{{"topics", Json::array()}}));
        reply.hold = true;
        return reply;
    }());

    ScrollDriver::drag(*table, {0, -40}); // the content follows half the finger: 20 points
    EXPECT_FALSE(page->isRefreshing()) << "nothing while the finger is down";
    advance(3 * ui::ScrollView::kStepInterval);
    EXPECT_EQ(table->contentOffset().y, -40) << "held at 40 points";
    EXPECT_TRUE(page->isNeedRefresh());
    EXPECT_TRUE(page->isRefreshing());
    EXPECT_EQ(page->loadNumber(), 1) << "the header's load ends on the next pass";
    // The request reaches the sandbox some time after the release, so the test waits for it to be
    // recorded before reading its parameters.
    waitFor([&] { return pages().size() == 2; });
    EXPECT_FALSE(pages()[1].param("last_sort")) << "a reload asks for the first page";

    // A second pull while the cycle runs starts none.
    ScrollDriver::pullDown(*table, 120);
    pump();
    EXPECT_EQ(pages().size(), 2u);
    EXPECT_EQ(page->loadNumber(), 1) << "the header's load has ended";

    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(page->loadNumber(), 0);
    EXPECT_FALSE(page->isRefreshing());
    // Ten rows were on screen and the held reply has none. An empty list therefore proves that a
    // reload replaces the rows, where appending would have left the old ten.
    EXPECT_TRUE(page->cellFrames().empty()) << "the first page replaced the rows";
    EXPECT_EQ(table->contentOffset().y, 0) << "back at the top";
}

TEST_F(MemberPageTest, TheHeaderWidensAroundItsCentreAsTheListIsPulled)
{
    auto page = open(creator());
    auto table = page->tableView();
    const double S = ZTUserHeaderView::headerHeight();
    table->beginDragging();
    table->dragTo({0, 2 * S}); // half the finger's way: a pull of S
    // The expected offset goes through float before the comparison, since an exact match against
    // the unrounded double could fail for some header heights.
    ASSERT_EQ(table->contentOffset().y, -static_cast<float>(S));
    // A pull of S doubles the header's height, from S to 2 * S, and its width grows by the same
    // factor to 750. Starting at -187.5 keeps the centre at 187.5, and starting at -S keeps the
    // bottom edge at S, where the rows begin.
    EXPECT_EQ(page->userHeader()->frame(), (ui::Rect{-375.0 / 2, -S, 2 * 375, 2 * S}));
    // Only the picture behind the header stretches. The strip of statistics keeps its height, so
    // it is taken off the full 2 * S.
    EXPECT_EQ(page->userHeader()->backView()->frame().height(), 2 * S - ZTUserHeaderView::statHeight());
    EXPECT_FALSE(page->isRefreshing()) << "nothing starts while the finger holds the list";
    EXPECT_EQ(pages().size(), 1u);
    table->endDragging({});
    advance(3 * ui::ScrollView::kStepInterval);
    // The release reloads the first page. Whether the refresh still runs when
    // looked at depends on how fast the sandbox answered, so the request is
    // what is checked.
    ASSERT_TRUE(waitFor([&] { return pages().size() == 2; }));
    EXPECT_FALSE(pages()[1].param("last_sort"));
}

TEST_F(MemberPageTest, PicturesAreChosenFromTheSheetAndTheCropOnlyCloses)
{
    auto page = open(creator());
    auto header = page->userHeader();
    // The camera branch below relies on this: with a camera present, the first choice would not
    // end in the message that is checked.
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera));
    struct Case {
        bool avatar;
        int tag;
        ui::Size cropSize;
    };
    // The background where nothing lies over it: left of the avatar, under the balance.
    const ui::Point background = header->convertPoint({20, 60}, nullptr);
    for (const Case& c : {Case{true, ZTUserHeaderView::kAvatarSheetTag, {150, 150}},
                          Case{false, ZTUserHeaderView::kBackgroundSheetTag, {375, 210}}}) {
        SCOPED_TRACE(c.tag);
        // Opens the sheet for either picture. Only the avatar's tap reports whether it hit; the
        // background branch returns true, so there the check for the sheet afterwards is what
        // shows a miss.
        const auto tapped = [&] {
            if (c.avatar)
                return EventDriver::tap(header->iconView());
            EventDriver::tapAt(background);
            return true;
        };
        // Declared before the observer, so it is destroyed after it and the callback's reference
        // stays valid for the whole round.
        std::vector<std::string> posted;
        auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
            "ResignKeyBoard", [&posted](const fnd::Notification& n) { posted.push_back(n.name); });

        // The camera first: none here.
        ASSERT_TRUE(tapped());
        ASSERT_TRUE(header->actionsheet());
        EXPECT_EQ(header->actionsheet()->tag(), c.tag);
        EXPECT_EQ(posted.size(), 1u);
        ASSERT_TRUE(EventDriver::tapText("拍照"));
        pump();
        EXPECT_EQ(shownTexts(), (std::vector<std::string>{"不支持相机."}));
        EXPECT_FALSE(nav->presentedViewController());
        advance(3);

        // The album: the picker, a picture, the cropper of the right size.
        ASSERT_TRUE(tapped());
        ASSERT_TRUE(EventDriver::tapText("从相册中选择"));
        pump();
        auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
        EXPECT_EQ(picker->videoQuality(), ui::ImagePickerQuality::Low);
        ASSERT_TRUE(picker->pickImageAtIndex(0));
        pump();
        // Picking a picture puts the cropper in the picker's place as the presented screen. The
        // crop size depends on which sheet was opened: a 150 point square for the avatar, 375 x
        // 210 for the background.
        auto cropper = std::dynamic_pointer_cast<kit::ImageCropViewController>(nav->presentedViewController());
        ASSERT_TRUE(cropper);
        EXPECT_EQ(cropper->cropMode(), kit::ImageCropMode::Custom);
        EXPECT_EQ(cropper->cropSize(), c.cropSize);
        EXPECT_EQ(cropper->view()->backgroundColor(), ui::Color::white());
        pgtest::snapshotScreen(home(), "member-page-crop-" + std::to_string(c.tag) + ".png");

        const auto avatar = header->iconView()->image();
        // From here on this name hides the point declared above the loop. The lambda for tapping
        // was written earlier and still uses the point.
        const auto background = header->backView()->image();
        (c.tag == ZTUserHeaderView::kAvatarSheetTag ? cropper->crop() : cropper->cancel());
        advance(1);
        EXPECT_FALSE(nav->presentedViewController()) << "the cropper closes either way";
        pgtest::snapshotScreen(home(), "member-page-after-crop-" + std::to_string(c.tag) + ".png");
        // The avatar's round crops and the background's round cancels. Both must leave the two
        // pictures as they were before, and no upload request may have been sent.
        EXPECT_EQ(header->iconView()->image(), avatar) << "nothing is kept";
        EXPECT_EQ(header->backView()->image(), background);
        EXPECT_TRUE(asked("storage/upload").empty());
    }
}

TEST_F(MemberPageTest, CancellingTheSheetPresentsNothing)
{
    auto page = open(creator());
    ASSERT_TRUE(EventDriver::tap(page->userHeader()->iconView()));
    ASSERT_TRUE(EventDriver::tapText("取消"));
    // Gives the sheet's choice a pass to take effect, so that a picker opened by mistake would
    // already be presented when the check runs.
    pump();
    EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(MemberPageTest, Snapshots)
{
    auto page = open(creator());
    // Waits until no image is being downloaded, so the snapshot doesn't depend on how quickly the
    // pictures arrive.
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    pgtest::snapshotScreen(home(), "member-page.png");
    auto table = page->tableView();
    table->beginDragging();
    // The list follows half of the finger's way, so this is a pull of 60 points. The snapshot is
    // taken before the drag ends, while the header is still stretched and no reload has started.
    table->dragTo({0, 120});
    pump();
    pgtest::snapshotScreen(home(), "member-page-pulled.png");
    table->endDragging({});
}

} // namespace

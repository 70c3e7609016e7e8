// The cloud-buy list: its row layout from the measurer, the pages each tab
// asks for and how answers land (late pages of an older list dropped), the
// announced tab's reload on "AnnouceReward", the tab colours, and rows and
// the help button opening their screens; both tabs as PNGs.
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyIntro.h"
#include "app/cloudbuy/ZTCloudbuyListCell.h"
#include "app/cloudbuy/ZTCloudbuyListCellFrame.h"
#include "app/cloudbuy/ZTCloudbuyListRightView.h"
#include "app/cloudbuy/ZTCloudbuyListVC.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyWinEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/Refresh.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"

#include <map>
#include <string>
#include <vector>

namespace {

using fnd::Json;
using ui::testing::ScrollDriver;
using Params = std::map<std::string, std::string>;

// The two paths serve both to read the sandbox's request log through asked() and to replace its
// answers in single tests, so a changed endpoint is edited here alone.
constexpr std::string_view kAll = "mall/clouds";
constexpr std::string_view kAnnounced = "mall/announced_clouds";

// Width of one page of the pager: the announced tab rests at this x offset, the full list at 0.
double listW() { return ui::Screen::main().applicationFrame().width(); }

// ---- the row

std::shared_ptr<ZTCloudbuyEntity> listIssue(std::int32_t status, std::int32_t shares)
{
    // The share count doubles as the price the badge shows, so 1999 shares give ￥1999.00 and 299
    // give ￥299.00. Half of them, rounded down, stay free: 999 of 1999.
    auto cloud = std::make_shared<ZTCloudbuyEntity>();
    cloud->id = "cg01";
    cloud->cloud_num = 3;
    cloud->name = "竹韵 真无线蓝牙耳机";
    cloud->status = status;
    cloud->max_copies = shares;
    cloud->book_remain_copies = shares / 2;
    cloud->start_time = "2025-12-30 08:00:00.000";
    cloud->cloud_reward = std::make_shared<ZTCloudbuyWinEntity>();
    return cloud;
}

// The base fixture resets the screen after the test, so the sizes configured here do not leak into
// later ones.
class ListRowTest : public cloudbuytest::RowLayoutTest {};

TEST_F(ListRowTest, FramesFromTheScreenAndTheMeasurer)
{
    // At 320 by 568 the scale uses w = 320 and h = 548, which gives m = 5.33, g = 10.67, x =
    // 10.275 and side = 85.625, and a row 96.29 high.
    for (const ui::Size screen : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(screen.width);
        ui::Screen::main().configure(screen, 2);
        // The expected values stay in float and in this order of operations because the
        // comparisons below are exact; double or a regrouped product could round differently in
        // the last digit.
        const auto w = static_cast<float>(screen.width);
        const auto h = static_cast<float>(screen.height - 20);
        // Horizontal gaps scale with the width against 360, while the icon and its left margin
        // scale with the height against 640. The top margin m therefore follows the width although
        // it is vertical.
        const float m = w * 6 / 360;
        const float g = w * 12 / 360;
        const float x = h * 12 / 640;
        const float side = h * 100 / 640;
        const ui::Size price = NSStringQen::lineSizeWithFont("￥1999.00", ui::Font::systemFont(12));
        const auto badge = static_cast<float>(ZTCommonMethod::imageNamed("zt_cloudbuy_price_bg.png").size().height);

        ZTCloudbuyListCellFrame frame;
        frame.setCloudbuyEntity(listIssue(1, 1999));
        EXPECT_EQ(frame.iconFrame, (ui::Rect{x, m, side, side}));
        // The badge is 10 points wider than its measured text and takes its height from the
        // picture; the label is centred in that height.
        EXPECT_EQ(frame.priceBgFrame, (ui::Rect{0, m, static_cast<float>(price.width) + 10, badge}));
        EXPECT_EQ(frame.priceFrame, (ui::Rect{0, (badge - static_cast<float>(price.height)) / 2,
                                              static_cast<float>(price.width), static_cast<float>(price.height)}));
        // The right view takes what is left beside the icon, less a gap on both sides. At width
        // 320 that is 320 - 95.9 - 21.33, about 202.8.
        EXPECT_EQ(frame.rightFrame, (ui::Rect{x + side + g, m, w - (x + side) - 2 * g, side}));
        EXPECT_EQ(frame.cellHeight, m + side + m);
    }
}

TEST_F(ListRowTest, ThePriceBadgeShowsUntilTheIssueIsAnnounced)
{
    struct Case {
        std::int32_t status;
        bool badge;
    };
    auto cell = ZTCloudbuyListCell::make();
    // One cell goes through the three statuses as a reused row would. Status 2 comes after 3 on
    // purpose: a cell that hides its badge but does not show it again passes the first two cases
    // and fails the last.
    for (const Case& c : {Case{1, true}, Case{3, false}, Case{2, true}}) {
        SCOPED_TRACE(c.status);
        auto frame = std::make_shared<ZTCloudbuyListCellFrame>();
        frame->setCloudbuyEntity(listIssue(c.status, 299));
        cell->setCellFrame(frame);
        EXPECT_EQ(cell->priceBgView()->isHidden(), !c.badge);
        EXPECT_EQ(cell->priceLabel()->isHidden(), !c.badge);
        // Text and frames are checked for the hidden badge as well: the cell fills them in
        // whatever the status, and only the hidden flag differs.
        EXPECT_EQ(cell->priceLabel()->text(), "￥299.00");
        EXPECT_EQ(cell->priceLabel()->frame(), frame->priceFrame);
        EXPECT_EQ(cell->priceBgView()->frame(), frame->priceBgFrame);
        // A left cap of 2 keeps the picture's edge unstretched when the badge widens to fit a
        // longer price.
        EXPECT_EQ(cell->priceBgView()->image().capInsets().left, 2);
        EXPECT_EQ(cell->iconView()->frame(), frame->iconFrame);
        EXPECT_EQ(cell->rightView()->frame(), frame->rightFrame);
        EXPECT_EQ(cell->rightView()->cloudbuyEntity(), frame->cloudbuyEntity);
        EXPECT_EQ(cell->rightView()->cloudbuyStatus(), c.status);
    }
}

TEST_F(ListRowTest, ARowCountsDownFromWhenItsPageArrived)
{
    auto frame = std::make_shared<ZTCloudbuyListCellFrame>();
    auto cloud = issue(2, 299);
    // The frame stamps its arrival time when it receives the record. With 65 seconds then and 10
    // gone before the cell sees it, 55 are left, and after the first tick the label reads
    // 00:54:99. A clock started from remain_seconds at display time would read 01:04:99.
    cloud->cloud_reward->remain_seconds = 65;
    frame->setCloudbuyEntity(cloud);
    EXPECT_EQ(frame->fetchedAt, fnd::RunLoop::main().now());
    // Shown, or shown again by a reused row, ten seconds later.
    advance(10);
    auto cell = ZTCloudbuyListCell::make();
    cell->setCellFrame(frame);
    pump();
    const auto& text = cell->rightView()->countDownLabel()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "揭晓倒计时：00:54:99");
}

// ---- the screen against the sandbox

class CloudbuyListTest : public cloudbuytest::RowSandboxTest {
protected:
    // Returns once the requests made on opening are answered, so tests can read the first pages of
    // both tabs at once.
    std::shared_ptr<ZTCloudbuyListVC> open()
    {
        auto list = std::make_shared<ZTCloudbuyListVC>();
        nav->pushViewController(list, false);
        settle();
        return list;
    }
    std::vector<Params> asked(std::string_view path) const
    {
        // One map per request, in the order they were logged. A request without a query gives an
        // empty map, so a comparison with {{}} means exactly one request without parameters,
        // whereas {} would mean no request.
        std::vector<Params> out;
        for (const auto& request : server->requests(sandbox::Service::Community, path))
            out.emplace_back(request.queryItems.begin(), request.queryItems.end());
        return out;
    }
    // Up starts the footer, which loads a further page; down starts the header, which reloads. The
    // clock is manual, so the second the control may need has to be advanced before settling.
    void pull(ui::TableView& table, bool up)
    {
        if (up)
            kit::refreshFooter(table)->beginRefreshing();
        else
            kit::refreshHeader(table)->beginRefreshing();
        advance(1);
        settle();
    }
    static bool refreshing(ui::TableView& table)
    {
        return kit::refreshHeader(table)->isRefreshing() || kit::refreshFooter(table)->isRefreshing();
    }
    static std::vector<std::string> issuesOf(const ZTCloudbuyListVC::Frames& frames)
    {
        // Names the rows as id/issue number, for example cg03/1, so a failed comparison prints
        // which answers landed.
        std::vector<std::string> out;
        for (const auto& frame : frames)
            out.push_back(frame->cloudbuyEntity->id.value_or("") + "/" +
                          std::to_string(frame->cloudbuyEntity->cloud_num));
        return out;
    }
    static std::string showTime(const ZTCloudbuyListVC::Frames& frames, std::size_t row)
    {
        // An index past the end throws instead of reading outside the vector; a missing time reads
        // as empty text.
        return frames.at(row)->cloudbuyEntity->cloud_reward->show_time.value_or("");
    }
    static std::pair<ui::Color, ui::Color> tabColours(const ZTCloudbuyListVC& list)
    {
        // The full list's tab comes first, the announced tab second; the expected pairs below
        // follow that order.
        return {list.allButton()->currentTitleColor(), list.announcedButton()->currentTitleColor()};
    }
    static void postAnnouncement()
    {
        fnd::NotificationCenter::defaultCenter().post(
            std::string(ZTCloudbuyListRightView::kAnnouceRewardNotification));
    }

    // Orange marks the selected tab and grey the other one.
    const ui::Color orange = ZTCommonMethod::hexColor("ff5800", 1);
    const ui::Color grey = ZTCommonMethod::hexColor("333333", 1);
};

TEST_F(CloudbuyListTest, EachTabPagesAsAskedAndAFailureKeepsItsRows)
{
    auto list = open();
    EXPECT_EQ(asked(kAll), (std::vector<Params>{{}}));
    EXPECT_EQ(asked(kAnnounced), (std::vector<Params>{{}}));
    // The first page holds 10 rows, and the next request of the full list sends that held count as
    // skip.
    ASSERT_EQ(list->allContents().size(), 10u);
    ASSERT_EQ(list->newAnnounces().size(), 10u);
    EXPECT_EQ(list->allTable()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(list->announceTable()->numberOfRowsInSection(0), 10);

    // The all tab pages by the rows it holds, the announced one by its last row's show time.
    pull(*list->allTable(), true);
    EXPECT_EQ(asked(kAll).back(), (Params{{"skip", "10"}}));
    EXPECT_EQ(list->allContents().size(), 20u);
    // Taken before the pull, because afterwards row 9 is no longer the last one. The second page
    // brings 2 more rows, 12 in all.
    const std::string last = showTime(list->newAnnounces(), 9);
    pull(*list->announceTable(), true);
    EXPECT_EQ(asked(kAnnounced).back(), (Params{{"last_sort", last}}));
    ASSERT_EQ(list->newAnnounces().size(), 12u);
    // The times are fixed-width text with the year first, so comparing strings compares moments:
    // the next page goes on with older announcements.
    EXPECT_LT(showTime(list->newAnnounces(), 10), last);
    EXPECT_EQ(list->announceTable()->numberOfRowsInSection(0), 12);

    // A pull-down starts afresh.
    pull(*list->allTable(), false);
    // A reload sends no skip and replaces the 20 rows held by a fresh 10 instead of appending to
    // them.
    EXPECT_EQ(asked(kAll).back(), Params{});
    EXPECT_EQ(list->allContents().size(), 10u);

    // A failed or refused page ends the controls and keeps the rows.
    answer("GET", std::string(kAll), sandbox::Reply::html("<html>502</html>", 502));
    pull(*list->allTable(), true);
    answer("GET", std::string(kAll), sandbox::Reply::json(sandbox::communityEnvelope(500, "服务繁忙", 0)));
    pull(*list->allTable(), false);
    EXPECT_EQ(list->allContents().size(), 10u);
    EXPECT_FALSE(refreshing(*list->allTable()));
    EXPECT_FALSE(refreshing(*list->announceTable()));
}

TEST_F(CloudbuyListTest, AnEmptyAnnouncedTabPulledUpAsksItsFirstPage)
{
    // With no rows there is no last show time to page from, so the pull-up has to fall back to a
    // request without last_sort.
    answer("GET", std::string(kAnnounced),
           sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, Json{{"clouds", Json::array()}})));
    auto list = open();
    EXPECT_TRUE(list->newAnnounces().empty());
    // The opening request was the same one; clearing the log leaves just the request of the pull.
    server->clearLog();
    pull(*list->announceTable(), true);
    EXPECT_EQ(asked(kAnnounced), (std::vector<Params>{{}}));
    EXPECT_FALSE(refreshing(*list->announceTable()));
}

TEST_F(CloudbuyListTest, AnAnnouncementReloadsTheAnnouncedTabWhileTheListLives)
{
    auto list = open();
    // The pager still shows the full list, so the reload below happens although the announced tab
    // is out of sight.
    ASSERT_EQ(list->baseScroll()->contentOffset().x, 0);
    server->clearLog();
    postAnnouncement();
    settle();
    EXPECT_EQ(asked(kAnnounced), (std::vector<Params>{{}}));
    EXPECT_TRUE(asked(kAll).empty());

    // The test's own pointer and the stack's must both go. Without the expired check a list kept
    // alive by its observer or a request could slip through unnoticed.
    std::weak_ptr<ZTCloudbuyListVC> gone = list;
    list.reset();
    nav->popViewController(false);
    settle();
    ASSERT_TRUE(gone.expired());
    server->clearLog();
    postAnnouncement();
    settle();
    EXPECT_TRUE(asked(kAnnounced).empty());
}

TEST_F(CloudbuyListTest, TheNewestFirstPageWinsOverABurstAndALatePullUp)
{
    auto list = open();
    // Every later answer waits, and names the request it answers.
    int answered = 0;
    // The handler numbers the requests in order of arrival and returns one issue named after that
    // number, held until released. The surviving row thus tells which request won.
    server->route(sandbox::Service::Community, "GET", std::string(kAnnounced),
                  [&answered](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      ++answered;
                      Json cloud{{"id", "cg0" + std::to_string(answered)},
                                 {"cloud_num", 1},
                                 {"status", 3},
                                 {"cloud_reward", Json{{"show_time", "2026-12-01 10:00:00.000"}}}};
                      auto reply = sandbox::Reply::json(
                          sandbox::communityEnvelope(0, "", 1, Json{{"clouds", Json::array({cloud})}}));
                      reply.hold = true;
                      return reply;
                  });
    server->clearLog();
    // Each request reaches the sandbox before the next leaves, so the answers name them in order.
    kit::refreshFooter(*list->announceTable())->beginRefreshing();
    advance(1);
    ASSERT_TRUE(waitFor([&] { return asked(kAnnounced).size() == 1; }));
    // The pull-up carries last_sort, so its answer would append to the old list; the two
    // announcements ask for first pages.
    EXPECT_EQ(asked(kAnnounced)[0].count("last_sort"), 1u);
    postAnnouncement();
    ASSERT_TRUE(waitFor([&] { return asked(kAnnounced).size() == 2; }));
    postAnnouncement();
    ASSERT_TRUE(waitFor([&] { return asked(kAnnounced).size() == 3; }));
    // All three answers come out together. Only cg03 may remain: cg01 belongs to a list since
    // replaced, and cg02 to a first page that a newer one overtook.
    server->releaseHeldReplies();
    ASSERT_TRUE(waitFor([] { return net::runningTaskCount() == 0; }));
    settle();
    EXPECT_EQ(issuesOf(list->newAnnounces()), (std::vector<std::string>{"cg03/1"}));
    // A dropped answer still has to end the footer that asked for it, or the control would spin
    // on.
    EXPECT_FALSE(refreshing(*list->announceTable()));
}

TEST_F(CloudbuyListTest, TabColoursFollowTapsAndTheSettledPagerOnly)
{
    auto list = open();
    EXPECT_EQ(tabColours(*list), std::pair(orange, grey));
    EXPECT_EQ(list->allButton()->currentTitle(), "全部");
    EXPECT_EQ(list->announcedButton()->currentTitle(), "最新揭晓");

    list->announcedButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ScrollDriver::rest(*list->baseScroll());
    EXPECT_EQ(list->baseScroll()->contentOffset(), (ui::Point{listW(), 0}));
    EXPECT_EQ(tabColours(*list), std::pair(grey, orange));

    // A table's own fling comes to rest at x 0 of its content: no tab changes.
    ScrollDriver::fling(*list->announceTable(), {0, 200}, {0, 1500});
    EXPECT_GT(list->announceTable()->contentOffset().y, 0);
    EXPECT_EQ(tabColours(*list), std::pair(grey, orange));

    // A swipe back settles on the first page.
    ScrollDriver::fling(*list->baseScroll(), {-listW() * 0.6, 0}, {-1500, 0});
    EXPECT_EQ(list->baseScroll()->contentOffset().x, 0);
    EXPECT_EQ(tabColours(*list), std::pair(orange, grey));

    // Tapping the tab already selected must leave the colours as they are rather than toggle them.
    list->allButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ScrollDriver::rest(*list->baseScroll());
    EXPECT_EQ(tabColours(*list), std::pair(orange, grey));
}

TEST_F(CloudbuyListTest, RowsOpenTheirIssueAndHelpTheIntroduction)
{
    auto list = open();
    list->annoucesTapMethod(*list->announcedButton());
    ScrollDriver::rest(*list->baseScroll());
    // Held weakly here: the list keeps the issue the detail shows.
    std::weak_ptr<ZTCloudbuyEntity> issue = list->newAnnounces().at(1)->cloudbuyEntity;
    // Copied out now, since the record itself may be released once the list replaces its rows.
    const auto number = issue.lock()->cloud_num;
    list->didSelectRow(*list->announceTable(), {0, 1});
    auto detail = std::dynamic_pointer_cast<ZTCloudbuyDetailVC>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->cloudbuyEntity(), issue.lock());
    EXPECT_EQ(detail->current_cloud_num(), number);

    // The announced tab reloading under the detail leaves it its issue.
    postAnnouncement();
    settle();
    // Row 1 holds a new object after the reload, so the list's rows no longer keep the old record
    // alive. The detail must still have it, with the same issue number.
    EXPECT_NE(list->newAnnounces().at(1)->cloudbuyEntity, issue.lock());
    ASSERT_TRUE(detail->cloudbuyEntity());
    EXPECT_EQ(detail->cloudbuyEntity()->cloud_num, number);

    nav->popViewController(false);
    settle();
    list->helpButton()->sendActions(ui::ControlEvent::TouchUpInside);
    auto intro = std::dynamic_pointer_cast<ZTWebViewVC>(top());
    ASSERT_TRUE(intro);
    EXPECT_EQ(intro->showTitle(), "了解云购");
    EXPECT_EQ(intro->showURL(), ZTCloudbuyIntro::address());
}

TEST_F(CloudbuyListTest, BothTabsReachTheBottomWhereNoTabBarIs)
{
    auto list = open();
    const double H = ui::Screen::main().bounds().height();
    // Converting to no view gives window coordinates, which can be compared with the screen's
    // height.
    const ui::Rect pager = list->baseScroll()->convertRect(list->baseScroll()->bounds(), nullptr);
    EXPECT_EQ(pager.minY(), ZTCloudbuyListVC::kHeaderHeight);
    EXPECT_EQ(pager.maxY(), H);
    // Content exactly as high as the pager leaves it nothing to scroll vertically; that movement
    // belongs to the tables.
    EXPECT_EQ(list->baseScroll()->contentSize().height, pager.height());
    for (const auto& table : {list->allTable(), list->announceTable()})
        EXPECT_EQ(table->frame().height(), pager.height()) << table->identifier();
}

TEST_F(CloudbuyListTest, Snapshots)
{
    auto list = open();
    // The first picture is taken before the tab changes, since the same window is drawn twice.
    snapshotWithPictures(*window, "cloudbuy-list-all.png");
    list->annoucesTapMethod(*list->announcedButton());
    ScrollDriver::rest(*list->baseScroll());
    snapshotWithPictures(*window, "cloudbuy-list-announced.png");
}

} // namespace

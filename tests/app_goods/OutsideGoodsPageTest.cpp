// The outside-shop goods page against the sandbox: the side shown first, the
// switch, paging by the last record's time, the changes it follows, the
// floating buttons, the stack's bar, the keyboard and a failed goods load.
#include "tests/app_goods/GoodsPageTestSupport.h"

#include "app/community/compose/ZTCreateTopicVC.h"
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/store/goods/ZTGoodsCommentCell.h"
#include "app/store/goods/ZTGoodsCommentCellFrame.h"
#include "app/store/goods/ZTGoodsHeaderView.h"
#include "app/store/goods/ZTGoodsInfoVC.h"
#include "app/store/goods/ZTGoodsSegment.h"
#include "app/store/goods/ZTGoodsTopicCell.h"
#include "app/store/home/ZTGoodsTopicCellFrame.h"

#include "platform/foundation/JsonFull.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"

#include <any>
#include <atomic>
#include <string>
#include <vector>

namespace {

using namespace goodstest;
using ui::testing::EventDriver;

// Drives a ZTGoodsInfoVC on a navigation stack against a sandbox server, and checks both what the
// page shows and which requests it sends. A test opens the page through the fixture, acts on it by
// taps, pull-ups or posted notifications, lets the work settle, then compares rows, frames and the
// server's log. The log and the stack are shared within a test, so the log has to be cleared
// before the action whose requests are counted. Routes and canned answers must be in place before
// the page that will ask for them is opened.
class OutsideGoodsPageTest : public GoodsPageTest {
protected:
    // The page with a goods record of that id (or only the id), once the
    // goods has answered and the first page of its side has come.
    std::shared_ptr<ZTGoodsInfoVC> open(const std::string& id, bool byIdOnly = false)
    {
        // The page counts as ready when the goods has answered, not when rows exist, so g1010 with
        // its empty list and a goods load answered with 502 can be opened here too. The last
        // argument is the record's name at opening. It differs from the name the sandbox answers
        // with, which lets tests tell the two apart.
        return push<ZTGoodsInfoVC>(
            id, byIdOnly, 1, [](ZTGoodsInfoVC& p) { return p.infoAnswered(); }, "打开时的名字");
    }
    // Counts the requests logged for one path since the last clearLog, so the result means
    // something only relative to that call.
    std::size_t asked(std::string_view path)
    {
        return server->requests(sandbox::Service::Community, path).size();
    }
    // Asks the table, not the page's lists, so a list changed without its table following is
    // noticed. The page must have a table, which it lacks after a failed load by id alone.
    int rows(ZTGoodsInfoVC& p) { return p.tableView()->numberOfRowsInSection(0); }
    // Taps a side of the segment, as a finger does.
    void choose(ZTGoodsInfoVC& p, bool left)
    {
        // The table goes back to its top and is laid out first, so that the tap meets the segment
        // where it is on screen.
        auto& table = *p.tableView();
        table.scrollToRow({0, 0}, ui::TableViewScrollPosition::Top, false);
        window->layoutIfNeeded();
        // An ASSERT here leaves only this helper, not the test that called it, so the caller's
        // next expectations still run after a failure.
        ASSERT_TRUE(p.segment());
        // The segment the page hands out must be the very one found in the table, otherwise the
        // tap would test a view that is not shown.
        EXPECT_EQ(table.viewWithTag(ZTGoodsSegment::kHostTag), p.segment());
        ASSERT_TRUE(EventDriver::tap(left ? p.segment()->leftItem() : p.segment()->rightItem()));
    }
    void pullUp(ZTGoodsInfoVC& p)
    {
        // Starts the footer's refresh directly instead of dragging, then gives the begin animation
        // its time before waiting for the end.
        auto footer = kit::refreshFooter(*p.tableView());
        ASSERT_TRUE(footer);
        footer->beginRefreshing();
        advance(kit::RefreshComponent::kFastAnimationDuration);
        // The footer has to stop refreshing after a failed page as well, since the 502 case below
        // passes through here.
        ASSERT_TRUE(waitFor([footer] { return !footer->isRefreshing(); }));
        settle();
    }
};

// Opens four goods in turn and compares the side, the row count and the exact requests with a
// table of expected values.
TEST_F(OutsideGoodsPageTest, TheSideShownFirstFollowsTheCounters)
{
    struct Case {
        const char* id;
        bool left;
        int rows;
        const char* path;
    };
    // g1006 is the one that opens on the comments. g1010 has no rows and still opens on the
    // reports, so an empty goods falls to the left side.
    for (const Case& c : {Case{"g1004", true, 3, "mall/good_topics"}, Case{"g1008", true, 2, "mall/good_topics"},
                          Case{"g1006", false, 2, "mall/good_comments"}, Case{"g1010", true, 0, "mall/good_topics"}}) {
        SCOPED_TRACE(c.id);
        server->clearLog();
        auto p = open(c.id);
        EXPECT_EQ(p->isLeft(), c.left);
        EXPECT_EQ(rows(*p), c.rows);
        // Only the shown side is asked for, by the goods' id.
        EXPECT_EQ(asked("mall/good_topics") + asked("mall/good_comments"), 1u);
        // The sum above proves that one list request was made, and this line proves which. A first
        // page carries no last_sort.
        EXPECT_EQ(sent(c.path), (Items{{"good_id", c.id}, {"limit", "10"}}));
        EXPECT_EQ(sent("mall/good_info"), (Items{{"id", c.id}}));
        // Taps the side that is already shown. The selection must stay as it was, and the settle
        // below gives an unwanted request time to reach the log before the count.
        choose(*p, c.left);
        EXPECT_EQ(p->segment()->leftItem()->isSelected(), c.left);
        EXPECT_EQ(p->segment()->rightItem()->isSelected(), !c.left);
        settle();
        EXPECT_EQ(asked("mall/good_topics") + asked("mall/good_comments"), 1u) << "the shown side again does nothing";
        // The stack goes back to its root, so that the next goods is not opened on top of this
        // page.
        nav->popViewController(false);
        pump();
    }
}

// Checks the frames on a 375 by 667 screen, then uses the share and back buttons, and at last
// checks that the page is freed.
TEST_F(OutsideGoodsPageTest, TheTableHeaderBarAndFloatingButtonsAreLaidOut)
{
    auto p = open("g1004");
    // The title is the goods' name; the table covers the bar.
    auto title = std::dynamic_pointer_cast<ui::Label>(p->navigationbar()->titleView());
    ASSERT_TRUE(title);
    // The title keeps the name given at opening, while the entity already holds the name from the
    // answer.
    EXPECT_EQ(title->text(), "打开时的名字");
    EXPECT_EQ(p->goodsEntity()->name, "钢化玻璃膜 两片装");
    auto& table = *p->tableView();
    // The table starts at 0 and is 667 - 44 = 623 high, so it ends exactly where the bar at y 623
    // begins.
    EXPECT_EQ(table.frame(), (ui::Rect{0, 0, 375, 667 - 44}));
    EXPECT_EQ(table.style(), ui::TableViewStyle::Plain);
    EXPECT_EQ(table.backgroundColor(), ui::Color::rgb(235, 235, 235));
    EXPECT_EQ(table.separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table.tableHeaderView(), p->headerView());
    EXPECT_EQ(p->headerView()->goodsEntity(), p->goodsEntity());
    EXPECT_EQ(p->headerView()->frame(), (ui::Rect{0, 0, 375, p->headerView()->viewHeight()}));
    EXPECT_FALSE(p->headerView()->gotoBuyButton()->isHidden());
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 40);
    // The bar has no purchase panel.
    EXPECT_EQ(p->mutualView()->frame(), (ui::Rect{0, 667 - 44, 375, 44}));
    EXPECT_EQ(p->mutualView()->goodsEntity(), p->goodsEntity());
    EXPECT_FALSE(p->mutualView()->masksTextFied());
    // Each floating button as large as its image, over the table.
    EXPECT_EQ(p->backButtonView()->frame(), (ui::Rect{7, 27, 30, 30}));
    // Mirrors the back button's margin of 7: 375 - 7 - 30 gives x 338.
    EXPECT_EQ(p->shareButtonView()->frame(), (ui::Rect{375 - 7 - 30, 27, 30, 30}));
    const auto& shown = p->view()->subviews();
    // Gives a view's position among its siblings. Later subviews are drawn over earlier ones, so a
    // greater index than the table's means in front of it.
    const auto at = [&shown](const std::shared_ptr<ui::View>& v) {
        return std::find(shown.begin(), shown.end(), v) - shown.begin();
    };
    EXPECT_GT(at(p->backButtonView()), at(p->tableView()));
    EXPECT_GT(at(p->shareButtonView()), at(p->tableView()));
    look("outside-goods.png");

    // The half seconds cover the sheet's way in and out. It must be gone before the back button is
    // tapped, as it lies over the page.
    ASSERT_TRUE(EventDriver::tap(p->shareButtonView()));
    advance(0.5);
    ASSERT_TRUE(p->shareSheet());
    EXPECT_TRUE(EventDriver::findByText("取消"));
    look("outside-goods-share.png");
    ASSERT_TRUE(EventDriver::tapText("取消"));
    advance(0.5);
    settle();

    // Back pops the page, and nothing it made keeps it alive.
    ASSERT_TRUE(EventDriver::tap(p->backButtonView()));
    settle();
    EXPECT_EQ(nav->topViewController(), root);
    // The pop has dropped the stack's reference and the reset drops the test's own, so whatever
    // still holds the page after the extra second is a cycle or a pending callback. The reference
    // named table points into the page and must not be used from here on.
    std::weak_ptr<ZTGoodsInfoVC> weak = p;
    p.reset();
    advance(1);
    EXPECT_TRUE(weak.expired());
}

// Holds the comments' answer back on the server, so that the moment between the switch and the
// answer can be observed.
TEST_F(OutsideGoodsPageTest, SwitchingAsksOnlyForAnEmptySideAndTheRowsFollowAtOnce)
{
    auto p = open("g1004");
    ASSERT_EQ(rows(*p), 3);
    // Until the comments' first page comes, the table shows no rows.
    server->route(sandbox::Service::Community, "GET", "mall/good_comments",
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      fnd::Json comments = fnd::Json::array();
                      for (const char* id : {"c1", "c2"})
                          comments.push_back({{"id", id}, {"content", "评论"}, {"create_time", "2026-12-01 10:00:00.000"}});
                      auto reply = sandbox::Reply::json(
                          sandbox::communityEnvelope(0, "", 2, fnd::Json{{"comments", comments}}));
                      // A held reply stays on the server until releaseHeldReplies, which keeps the
                      // comments empty for as long as the test needs.
                      reply.hold = true;
                      return reply;
                  });
    server->clearLog();
    choose(*p, false);
    EXPECT_FALSE(p->isLeft());
    // Checked right after the tap without waiting: the three report rows must not linger under the
    // other side.
    EXPECT_EQ(rows(*p), 0);
    // The request has to have arrived before the release, or there would be no held reply to let
    // go.
    ASSERT_TRUE(waitFor([this] { return asked("mall/good_comments") == 1; }));
    EXPECT_EQ(sent("mall/good_comments"), (Items{{"good_id", "g1004"}, {"limit", "10"}}));
    server->releaseHeldReplies();
    ASSERT_TRUE(waitFor([p] { return p->commentFrames().size() == 2; }));
    EXPECT_EQ(rows(*p), 2);
    window->layoutIfNeeded();
    // The kind of cell must change with the side too, not only the number of rows.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTGoodsCommentCell>(p->tableView()->cellForRow({0, 0})));
    look("outside-comments.png");
    // A comment row opens nothing.
    p->tableView()->tapRow({0, 0});
    EXPECT_EQ(nav->topViewController(), p);

    // Back to the reports, which are held: no request.
    server->clearLog();
    // Both switches are checked with no wait between them, so the rows can come only from the
    // lists already held.
    choose(*p, true);
    EXPECT_EQ(rows(*p), 3);
    choose(*p, false);
    EXPECT_EQ(rows(*p), 2);
    settle();
    EXPECT_EQ(asked("mall/good_topics") + asked("mall/good_comments"), 0u);

    // A report row opens its topic.
    choose(*p, true);
    // Row 1 rather than row 0 is tapped, so a page that always opened its first report would fail.
    // The detail gets the same entity object the list holds.
    p->tableView()->tapRow({0, 1});
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topicEntity(), p->cellFrames()[1]->topicEntity());
    settle();
}

// g1004 has 12 comments, so the pages come as 10, then 2, then none. The time of the last record
// held is sent as last_sort each time.
TEST_F(OutsideGoodsPageTest, PullingUpAsksAfterTheLastRecordsTime)
{
    auto p = open("g1004");
    choose(*p, false);
    ASSERT_TRUE(waitFor([p] { return p->commentFrames().size() == 10; }));
    // Copied before the pull-up, because back() names another record once the second page is
    // appended.
    const auto tenth = p->commentFrames().back()->commentEntity()->create_time;
    ASSERT_TRUE(tenth);
    server->clearLog();
    pullUp(*p);
    EXPECT_EQ(sent("mall/good_comments"), (Items{{"good_id", "g1004"}, {"last_sort", *tenth}, {"limit", "10"}}));
    ASSERT_EQ(p->commentFrames().size(), 12u);
    EXPECT_EQ(rows(*p), 12);
    // Past the last page: nothing more, the control ends.
    const auto last = p->commentFrames().back()->commentEntity()->create_time;
    // The page asks once more after the twelfth record, gets nothing, and must neither lose nor
    // repeat a record.
    pullUp(*p);
    EXPECT_EQ(sent("mall/good_comments"), (Items{{"good_id", "g1004"}, {"last_sort", *last}, {"limit", "10"}}));
    EXPECT_EQ(p->commentFrames().size(), 12u);

    // The reports after their third; a failed page keeps the list.
    choose(*p, true);
    const auto third = p->cellFrames().back()->topicEntity()->create_time;
    answer("GET", "mall/good_topics", sandbox::Reply::text("bad gateway", "text/plain", 502));
    pullUp(*p);
    // The failed request still went out with the right time, and the three reports loaded before
    // it stay.
    EXPECT_EQ(sent("mall/good_topics"), (Items{{"good_id", "g1004"}, {"last_sort", *third}, {"limit", "10"}}));
    EXPECT_EQ(p->cellFrames().size(), 3u);

    // With an empty list a pull-up asks for the first page.
    auto empty = open("g1010");
    server->clearLog();
    // With no last record there is no time to send, so last_sort is left out. Only the request is
    // checked here, not its answer.
    pullUp(*empty);
    EXPECT_EQ(sent("mall/good_topics"), (Items{{"good_id", "g1010"}, {"limit", "10"}}));
}

// A first page asked again while an older one is on its way: the older
// answer is dropped, whichever comes last.
TEST_F(OutsideGoodsPageTest, AnOlderFirstPageOfASideIsDropped)
{
    // Shared with the route's handler, which holds its own reference, and atomic so that the
    // server may count on a thread other than the test's.
    auto calls = std::make_shared<std::atomic<int>>(0);
    server->route(sandbox::Service::Community, "GET", "mall/good_comments",
                  [calls](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      // The increment returns the old value: the first call sees 0 and gets the
                      // held \"old\" reply, the second sees 1 and gets \"new\" at once.
                      const bool first = (*calls)++ == 0;
                      auto reply = sandbox::Reply::json(sandbox::communityEnvelope(
                          0, "", 1,
                          fnd::Json{{"comments", fnd::Json::array({{{"id", first ? "old" : "new"},
                                                                     {"content", first ? "旧" : "新"}}})}}));
                      reply.hold = first;
                      return reply;
                  });
    auto p = open("g1004");
    choose(*p, false);
    // Makes sure the first request is the one that took the held reply before a second one is
    // provoked.
    ASSERT_TRUE(waitFor([calls] { return *calls == 1; }));
    // The comments are still empty, so leaving that side and coming back asks for their first page
    // again.
    choose(*p, true);
    choose(*p, false);
    ASSERT_TRUE(waitFor([p] { return p->commentFrames().size() == 1; }));
    server->releaseHeldReplies();
    // Gives the released answer time to arrive, so that a page which accepted it would show it
    // below.
    settle();
    advance(1);
    ASSERT_EQ(p->commentFrames().size(), 1u);
    // Both answers carry one record, so the size cannot tell them apart and the id has to.
    EXPECT_EQ(p->commentFrames()[0]->commentEntity()->id, "new");
    EXPECT_EQ(rows(*p), 1);
}

// Posts the notifications other screens send and reads the lists straight after each post, since
// the center delivers before post returns.
TEST_F(OutsideGoodsPageTest, ChangesArePutInTheirListAndShownOnTheirSide)
{
    gBindedUser.replace(fnd::Json{{"id", "20001"}, {"nick", "竹影"}});
    auto p = open("g1004");
    auto& center = fnd::NotificationCenter::defaultCenter();
    auto post = [&center](std::string_view name, std::any object) { center.post(name, nullptr, std::move(object)); };
    // Builds a report tied to a goods by its id, which is what the page compares with its own.
    auto report = [](const char* id, const char* goodsId) {
        auto t = std::make_shared<ZTTopicEntity>();
        t->id = id;
        t->title = "我的体验";
        t->good = std::make_shared<ZTInnerGoodsEntity>();
        t->good->id = goodsId;
        return t;
    };

    // A new comment goes first in the comments, which are not shown.
    auto comment = std::make_shared<ZTGoodsCommentEntity>();
    comment->content = "刚刚写的";
    comment->score = 4;
    post(ZTStoreGoodsInfoVC::kCommentSuccessNotification, std::any(comment));
    // The comments' side was never shown and so never loaded, which leaves the new comment alone
    // in its list.
    ASSERT_EQ(p->commentFrames().size(), 1u);
    EXPECT_EQ(comment->good, p->goodsEntity());
    // The page changes the posted object itself: the score of 4 is reset to 0, and the goods and
    // the bound user are filled in.
    EXPECT_EQ(comment->score, 0);
    ASSERT_TRUE(comment->publisher);
    EXPECT_EQ(comment->publisher->id, "20001");
    EXPECT_EQ(rows(*p), 3);

    // A report about other goods is ignored; one about this goods goes first.
    post(ZTCreateTopicVC::kAddTopicSuccessNotification, std::any(report("t90", "g1005")));
    EXPECT_EQ(p->cellFrames().size(), 3u);
    auto mine = report("t91", "g1004");
    post(ZTCreateTopicVC::kAddTopicSuccessNotification, std::any(mine));
    ASSERT_EQ(p->cellFrames().size(), 4u);
    EXPECT_EQ(p->cellFrames()[0]->topicEntity(), mine);
    ASSERT_TRUE(mine->creator);
    EXPECT_EQ(rows(*p), 4);

    // Deleted: the first report of the id; an unknown id changes nothing.
    for (const char* id : {"t404", "t91", "t5202"})
        post(ZTHomeDetailHeaderCell::kRemoveTopicNotification, std::any(std::string(id)));
    EXPECT_EQ(p->cellFrames().size(), 2u);
    EXPECT_EQ(rows(*p), 2);

    // Followed while covered, once however often the page appears.
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    pump();
    post(ZTCreateTopicVC::kAddTopicSuccessNotification, std::any(report("t92", "g1004")));
    nav->popViewController(false);
    pump();
    // Posted after the page appeared a second time. Were the observer added again on appearance,
    // the comments would number 3 instead of 2.
    post(ZTStoreGoodsInfoVC::kCommentSuccessNotification, std::any(std::make_shared<ZTGoodsCommentEntity>()));
    EXPECT_EQ(p->cellFrames().size(), 3u);
    EXPECT_EQ(p->commentFrames().size(), 2u);
}

// The bar is made visible first, so that its being hidden afterwards is the page's doing. Coming
// back a second time shows that the hiding belongs to appearance and not to loading.
TEST_F(OutsideGoodsPageTest, TheStacksBarHidesOnAppearanceAndShowsWhenCovered)
{
    nav->setNavigationBarHidden(false, false);
    auto p = open("g1008");
    EXPECT_TRUE(nav->isNavigationBarHidden());
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    pump();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    nav->popViewController(false);
    settle();
    EXPECT_TRUE(nav->isNavigationBarHidden());
}

// Posts the keyboard's notifications by hand, with its frames in the user info and no object.
TEST_F(OutsideGoodsPageTest, TheKeyboardShortensTheTableAndLiftsTheBarUnderAMask)
{
    auto p = open("g1006");
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The first rectangle is where the keyboard starts, the second where it ends. Its final height
    // of 216.4 counts as 216, so table, bar and mask all meet at 667 - 216 - 44 = 407.
    center.post(ui::Keyboard::kWillShowNotification, nullptr, {},
                std::any(ui::KeyboardInfo{{0, 667, 375, 216}, {0, 451, 375, 216.4}}));
    EXPECT_EQ(p->tableView()->frame(), (ui::Rect{0, 0, 375, 667 - 216 - 44}));
    EXPECT_EQ(p->mutualView()->frame().y(), 667 - 216 - 44);
    ASSERT_TRUE(p->masksView());
    EXPECT_EQ(p->masksView()->frame(), (ui::Rect{0, 0, 375, 667 - 216 - 44}));
    ASSERT_TRUE(EventDriver::tap(p->masksView()));
    // The tap takes only the mask's removal as its result here. The frames are compared again
    // after the hide notification.
    EXPECT_FALSE(p->masksView()->superview());
    center.post(ui::Keyboard::kWillHideNotification, nullptr, {}, std::any(ui::KeyboardInfo{}));
    EXPECT_EQ(p->tableView()->frame(), (ui::Rect{0, 0, 375, 667 - 44}));
    EXPECT_EQ(p->mutualView()->frame().y(), 667 - 44);
}

// Opened by id alone and answered with 502, the page has no goods to show, so it makes neither
// table nor goods bar and asks for no list.
TEST_F(OutsideGoodsPageTest, AFailedGoodsLoadLeavesTheTitleBackAndShare)
{
    answer("GET", "mall/good_info", sandbox::Reply::text("bad gateway", "text/plain", 502));
    auto p = open("g1004", true);
    EXPECT_FALSE(p->tableView());
    EXPECT_FALSE(p->mutualView());
    EXPECT_TRUE(p->headerView());
    EXPECT_EQ(asked("mall/good_topics") + asked("mall/good_comments"), 0u);
    auto title = std::dynamic_pointer_cast<ui::Label>(p->navigationbar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "墨维港湾");
    EXPECT_FALSE(p->navigationbar()->isHidden());
    EXPECT_EQ(p->backButtonView()->frame(), (ui::Rect{7, 27, 30, 30}));
    // The last subview is the frontmost, so the share button stays within reach even without a
    // table.
    EXPECT_EQ(p->view()->subviews().back(), p->shareButtonView());
    look("outside-goods-failed.png");
    ASSERT_TRUE(EventDriver::tap(p->backButtonView()));
    settle();
    EXPECT_EQ(nav->topViewController(), root);

    // Without any id nothing is asked at all.
    server->clearLog();
    auto none = open("", true);
    // Counts requests to every path, unlike asked(), so the goods itself is covered as well.
    EXPECT_EQ(server->requestCount(), 0u);
    EXPECT_FALSE(none->tableView());
}

// The envelope reports success but carries no goods. The page goes on with the record it was
// opened with: its name stays, and its id is used for the list request.
TEST_F(OutsideGoodsPageTest, AnAnswerWithoutGoodsKeepsTheRecordAndItsId)
{
    answer("GET", "mall/good_info", sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0)));
    auto p = open("g1008");
    ASSERT_TRUE(p->goodsEntity());
    EXPECT_EQ(p->goodsEntity()->name, "打开时的名字");
    EXPECT_TRUE(p->isLeft());
    EXPECT_EQ(sent("mall/good_topics"), (Items{{"good_id", "g1008"}, {"limit", "10"}}));
    EXPECT_EQ(rows(*p), 2);
}

} // namespace

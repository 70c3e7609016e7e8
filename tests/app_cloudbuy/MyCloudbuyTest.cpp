// The member's cloud-buys: the list each tab asks for and how it pages, the
// pager's settling that selects and loads a tab, the reloads after a payment
// or a claim, and a row opening the codes of its purchase.
#include "app/cloudbuy/ZTCloudCodeDetailVC.h"
#include "app/cloudbuy/ZTMyCloudbuyVC.h"
#include "app/cloudbuy/ZTReceivePrizeVC.h"
#include "app/cloudbuy/ZTUserCloudbuyCell.h"
#include "app/cloudbuy/ZTUserCloudbuyCellFrame.h"
#include "app/orders/RWPayFunction.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"
#include "tests/app_goods/GoodsPageTestSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/PaymentClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using goodstest::Items;
using ui::testing::EventDriver;
using ui::testing::ScrollDriver;

// Used both to set the sandbox's answer and to pick the list's requests out of its log, so the two
// cannot drift apart.
constexpr std::string_view kList = "mall/my_clouds";

// One page of the pager is one screen width: tab n rests at n times this.
double myW() { return ui::Screen::main().applicationFrame().width(); }

// Returns the state of all tabs in order, so that a comparison also catches two selected at once
// or none.
std::vector<bool> tabsSelected(const ZTMyCloudbuyVC& screen)
{
    std::vector<bool> out;
    for (const auto& tab : screen.tabButtons())
        out.push_back(tab->isSelected());
    return out;
}

// `tab` must be 0 to 2; it indexes the vector unchecked.
std::vector<bool> onlyTab(int tab)
{
    std::vector<bool> out(3, false);
    out[static_cast<std::size_t>(tab)] = true;
    return out;
}

// `n` purchases of issues of cg01 numbered from `from` + 1.
fnd::Json records(int n, int from = 0)
{
    // records(3, 20) gives issues 21, 22 and 23. Numbering on from the page before keeps the rows
    // of successive pages distinct.
    fnd::Json rows = fnd::Json::array();
    for (int i = from + 1; i <= from + n; ++i)
        rows.push_back(fnd::Json{{"good_id", "cg01"},
                                 {"cloud_num", i},
                                 {"total_copies", 2},
                                 {"buy_time", "2026-12-10 10:00:00.000"},
                                 {"cloud",
                                  fnd::Json{{"id", "cg01"},
                                            {"cloud_num", i},
                                            {"status", 1},
                                            {"name", "竹韵 真无线蓝牙耳机"},
                                            {"max_copies", 299},
                                            {"sale_copies", 20}}}});
    return rows;
}

// Opens the screen on the sandbox's own records unless a test sets an answer first, and reads back
// what the screen asked for from the server's log.
class MyCloudbuyTest : public cloudbuytest::RowSandboxTest {
protected:
    std::shared_ptr<ZTMyCloudbuyVC> open()
    {
        // Cleared before the screen exists, so the log holds the first tab's request and nothing
        // from earlier.
        server->clearLog();
        auto screen = std::make_shared<ZTMyCloudbuyVC>();
        nav->pushViewController(screen, false);
        settle();
        return screen;
    }
    void answerRows(fnd::Json rows)
    {
        // The envelope's total is the number of rows in this one answer, not of a longer list. The
        // answer stays in place for later requests until another replaces it.
        const auto total = static_cast<long>(rows.size());
        answer("GET", std::string(kList),
               sandbox::Reply::json(sandbox::communityEnvelope(0, "", total, fnd::Json{{"user_clouds", rows}})));
    }
    // Counts from the last `clearLog`, so tests clear the log right before the step they measure.
    std::vector<sandbox::RecordedRequest> asked() const
    {
        return server->requests(sandbox::Service::Community, kList);
    }
    Items sent() { return lastRequest(kList).queryItems; }
    // The pager comes to rest where it is, as at the end of a swipe.
    static void settleAt(ZTMyCloudbuyVC& screen, double x)
    {
        // Moving the offset only places the pager; the call after it is what tells the screen that
        // scrolling has ended.
        screen.baseView()->setContentOffset({x, 0});
        screen.scrollViewDidEndDecelerating(*screen.baseView());
    }
    // The tap only starts the scroll. Resting the pager ends it, which is when the screen loads
    // the tab, and `settle` then waits for the answer.
    void tapTab(ZTMyCloudbuyVC& screen, int tab)
    {
        screen.tabButtons()[static_cast<std::size_t>(tab)]->sendActions(ui::ControlEvent::TouchUpInside);
        ScrollDriver::rest(*screen.baseView());
        settle();
    }
};

TEST_F(MyCloudbuyTest, EachTabAsksItsOwnListAndPagesAfterTheRowsThatArrived)
{
    answerRows(records(10));
    auto screen = open();
    ASSERT_EQ(asked().size(), 1u);
    // The first page leaves status, skip and page size to the server.
    EXPECT_EQ(sent(), Items{});
    ASSERT_EQ(screen->leftFrames().size(), 10u);
    EXPECT_EQ(screen->table(0)->numberOfRowsInSection(0), 10);

    // One pull-up: the answer given, the query expected and the rows held afterwards.
    struct Step {
        fnd::Json reply; // null: the request fails
        Items sent;
        std::size_t rows;
    };
    // `skip` is the number of rows already held, not a page number: after 10, 20 and 23 rows it is
    // "10", "20" and "23". The failure adds no rows, so "20" is sent twice.
    const std::vector<Step> steps{
        {records(10, 10), {{"skip", "10"}}, 20},
        {nullptr, {{"skip", "20"}}, 20},
        // The failed page is asked again.
        {records(3, 20), {{"skip", "20"}}, 23},
        // An answer without rows adds nothing.
        {fnd::Json::array(), {{"skip", "23"}}, 23},
    };
    for (const auto& step : steps) {
        // Uses the first query item as the label, so each step needs at least one.
        SCOPED_TRACE(step.sent.front().second);
        if (step.reply.is_null())
            answer("GET", std::string(kList), sandbox::Reply::text("down", "text/plain", 500));
        else
            answerRows(step.reply);
        screen->leftLoadMore();
        settle();
        EXPECT_EQ(sent(), step.sent);
        EXPECT_EQ(screen->leftFrames().size(), step.rows);
    }

    // The other tabs send their own codes, from the first page.
    for (const auto& [tab, status] : {std::pair{1, "2"}, std::pair{2, "5"}}) {
        answerRows(records(10));
        settleAt(*screen, myW() * tab);
        settle();
        EXPECT_EQ(sent(), (Items{{"status", status}}));
        screen->loadCloudRecords(tab, false);
        settle();
        EXPECT_EQ(sent(), (Items{{"skip", "10"}, {"status", status}}));
    }

    // A pull-down without `user_clouds` empties the tab.
    answer("GET", std::string(kList), sandbox::Reply::json(sandbox::communityEnvelope(3, "无记录", 0)));
    screen->leftRefresh();
    settle();
    EXPECT_TRUE(screen->leftFrames().empty());
    EXPECT_EQ(screen->table(0)->numberOfRowsInSection(0), 0);
}

TEST_F(MyCloudbuyTest, ThePagerSelectsAndLoadsATabOnlyWhenItRests)
{
    // Where the pager stands, whether a finger still holds it, and what must follow: the tab
    // selected and the status sent, or no request at all.
    struct Case {
        double offset; // in screen widths
        bool dragging;
        int selected;
        std::optional<std::string> status; // of the list asked for, if any
    };
    // One point short of the second page: on a 375-point screen 374 / 375, which truncates to 0
    // where rounding would give 1.
    const double nearlyOne = (myW() - 1) / myW();
    const std::vector<Case> cases{
        {0, false, 0, std::nullopt},         // tab 0 holds rows
        {nearlyOne, false, 0, std::nullopt}, // truncated to page 0
        {1, false, 1, "2"},
        {2, false, 2, "5"},
        {3, false, 0, std::nullopt}, // past the last page
        {1, true, 0, std::nullopt},
        {2, true, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << (c.dragging ? " dragging" : " at rest"));
        // A new screen for each case starts on tab 0 with the other two not loaded, so no case
        // profits from rows an earlier one fetched.
        auto screen = open();
        // The first case expects no request only because this tab already holds rows.
        ASSERT_FALSE(screen->leftFrames().empty());
        server->clearLog();
        auto& base = *screen->baseView();
        base.setContentOffset({myW() * c.offset, 0});
        // Marks the pager as dragged while the end of the scroll is reported by hand below; the
        // screen must then neither change the tab nor load.
        if (c.dragging)
            base.beginDragging();
        screen->scrollViewDidEndDecelerating(base);
        // Detached first, so that the end of this drag cannot reach the screen as one more report
        // and blur what the case measures.
        if (c.dragging) {
            // The finger lifts unheard.
            base.setDelegate({});
            base.endDragging({});
        }
        settle();
        EXPECT_EQ(tabsSelected(*screen), onlyTab(c.selected));
        ASSERT_EQ(asked().size(), c.status ? 1u : 0u);
        if (c.status) {
            EXPECT_EQ(sent(), (Items{{"status", *c.status}}));
        }
        // Takes the screen off the stack before the next case pushes its own.
        nav->popViewController(false);
        settle();
    }

    // A real swipe to the last tab loads it once; back on a tab with rows asks nothing.
    auto screen = open();
    server->clearLog();
    tapTab(*screen, 2);
    EXPECT_EQ(screen->baseView()->contentOffset().x, 2 * myW());
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(sent(), (Items{{"status", "5"}}));
    EXPECT_FALSE(screen->rightFrames().empty());
    // Back by 0.6 of a page from the last tab with speed in the same direction: paging brings it
    // to rest on the middle tab.
    ScrollDriver::fling(*screen->baseView(), {-myW() * 0.6, 0}, {-1500, 0});
    settle();
    EXPECT_EQ(screen->baseView()->contentOffset().x, myW());
    EXPECT_EQ(tabsSelected(*screen), onlyTab(1));
    EXPECT_EQ(sent(), (Items{{"status", "2"}}));
    // Both tabs hold rows by now, so the count stays at the two requests made for the last and the
    // middle tab.
    tapTab(*screen, 0);
    tapTab(*screen, 2);
    EXPECT_EQ(asked().size(), 2u);
    EXPECT_EQ(tabsSelected(*screen), onlyTab(2));
}

// Separates the two halves of a tab change: the tap selects the button, the end of the scroll
// sends the request.
TEST_F(MyCloudbuyTest, ATabTapScrollsAndTheEndOfTheScrollLoadsIt)
{
    auto screen = open();
    server->clearLog();
    screen->tabButtons()[1]->sendActions(ui::ControlEvent::TouchUpInside);
    // Waits for what the tap set off but does not finish the scroll, so a request sent by the tap
    // itself would show up here.
    settle();
    // Selected at once; asked for only once the pager has come to rest.
    EXPECT_EQ(tabsSelected(*screen), onlyTab(1));
    EXPECT_TRUE(asked().empty());
    ScrollDriver::rest(*screen->baseView());
    settle();
    EXPECT_EQ(screen->baseView()->contentOffset().x, myW());
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(sent(), (Items{{"status", "2"}}));
    // The table must have been reloaded after the answer, not only the frames stored.
    EXPECT_EQ(screen->table(1)->numberOfRowsInSection(0), static_cast<int>(screen->midFrames().size()));
}

TEST_F(MyCloudbuyTest, EveryEndOfScrollingClosesTheRowsKeyboardButOnlyThePagerChangesTab)
{
    auto screen = open();
    int posted = 0;
    // The callback writes to `posted` by reference. The handle is declared after it and so is
    // destroyed first.
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTUserCloudbuyCell::kHiddenEditKeyboardNotification), [&](const fnd::Notification&) { ++posted; });
    server->clearLog();
    // A tab's own list reports to the same screen as the pager, so the screen has to look at which
    // scroll view has ended.
    auto& list = *screen->table(0);
    // The three ways a scroll can end: slowing down, a finger lifted without momentum, and an
    // animated scroll finished.
    const std::vector<std::function<void()>> ends{
        [&] { screen->scrollViewDidEndDecelerating(list); },
        [&] { screen->scrollViewDidEndDragging(list, false); },
        [&] { screen->scrollViewDidEndScrollingAnimation(list); },
    };
    // With the offset on the second page, a screen that ignored who reported the end would select
    // tab 1 and ask for status 2.
    for (const auto& end : ends) {
        // Even with the pager sitting on another page.
        screen->baseView()->setContentOffset({myW(), 0});
        end();
    }
    // A drag that goes on decelerating has not ended.
    screen->scrollViewDidEndDragging(list, true);
    settle();
    // One for each of the three ends and none for the drag still decelerating.
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(tabsSelected(*screen), onlyTab(0));
    EXPECT_TRUE(asked().empty());
}

TEST_F(MyCloudbuyTest, APaymentOrAClaimReloadsOnlyTheTabInView)
{
    auto screen = open();
    // Fills the other two tabs and returns to the last. With rows in all three, a request below
    // can only come from the notification, not from a tab still empty.
    tapTab(*screen, 2);
    tapTab(*screen, 1);
    tapTab(*screen, 2);
    for (const auto name : {RWPayFunction::kCloudbuyPaySuccessNotification, ZTReceivePrizeVC::kAwardSuccessNotification}) {
        SCOPED_TRACE(name);
        server->clearLog();
        fnd::NotificationCenter::defaultCenter().post(name);
        settle();
        ASSERT_EQ(asked().size(), 1u);
        // The code of the tab in view and no `skip`: the list is read again from its first page.
        EXPECT_EQ(sent(), (Items{{"status", "5"}}));
    }
    // Past the last page nothing is reloaded.
    screen->baseView()->setContentOffset({3 * myW(), 0});
    server->clearLog();
    fnd::NotificationCenter::defaultCenter().post(RWPayFunction::kCloudbuyPaySuccessNotification);
    settle();
    EXPECT_TRUE(asked().empty());
}

// Has a pull-up and a pull-down in flight at once. The late page belongs to the old list and must
// not be appended to the new one.
TEST_F(MyCloudbuyTest, APullUpPageArrivingAfterAPullDownIsDropped)
{
    answerRows(records(10));
    auto screen = open();
    ASSERT_EQ(screen->leftFrames().size(), 10u);
    sandbox::Reply held = sandbox::Reply::json(
        sandbox::communityEnvelope(0, "", 1, fnd::Json{{"user_clouds", records(1, 40)}}));
    // Keeps the answers back until both requests are out; otherwise the first could be finished
    // before the second is sent and nothing would overlap.
    held.hold = true;
    answer("GET", std::string(kList), held);
    screen->leftLoadMore();
    screen->leftRefresh();
    // The opening load, the pull-up and the pull-down. Releasing earlier could let one answer
    // through before the other request arrives.
    ASSERT_TRUE(waitFor([&] { return asked().size() == 3; }));
    server->releaseHeldReplies();
    settle();
    // The pull-down's one row, whichever answer came first.
    ASSERT_EQ(screen->leftFrames().size(), 1u);
    // records(1, 40) numbers its row 41. Both held answers carry that row, so an appended page
    // would show as a second row, not as another number.
    EXPECT_EQ(screen->leftFrames()[0]->recordEntity()->cloud_num, 41);
}

// The payment service tells the sandbox of each payment; no sheet is shown.
class MyCloudbuyPayTest : public MyCloudbuyTest {
protected:
    void SetUp() override
    {
        // Comes first because the notify address below is taken from the running server.
        MyCloudbuyTest::SetUp();
        registerOrderCompleteScreen();
        kit::PaymentClient::setShowsSheet(false);
        fnd::Settings::set(kit::PaymentClient::kNotifyURLSetting,
                           server->baseURL(sandbox::Service::Community) + "pay/pingpp_notify");
    }
    void TearDown() override
    {
        // The setting is shared by the whole process; left in place it would point later tests at
        // this test's server.
        fnd::Settings::set(kit::PaymentClient::kNotifyURLSetting, std::nullopt);
        MyCloudbuyTest::TearDown();
    }
};

TEST_F(MyCloudbuyPayTest, SharesBoughtFromARowArePaidAndTheTabComesBackReloaded)
{
    auto screen = open();
    ASSERT_FALSE(screen->leftFrames().empty());
    // A table has cells only for rows it has laid out, so without this `cellForRow` could return
    // null.
    window->layoutIfNeeded();
    // The newest purchase is of an issue still selling.
    auto row = std::dynamic_pointer_cast<ZTUserCloudbuyCell>(screen->table(0)->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    ASSERT_EQ(row->operaButton()->currentTitle(), "追加");
    // Read before the purchase, as the reload replaces the rows.
    const auto before = row->cellFrame()->recordEntity()->total_copies;
    ASSERT_TRUE(EventDriver::tap(row->operaButton()));
    // The pay screen slides in.
    settle();
    // Moves the clock past the push animation, so that `top` is the pay screen and its buttons can
    // be tapped.
    advance(1);
    auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(top());
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->pushVC(), screen);
    // The order is created on the server, so its id arrives later than the screen; the payment
    // needs it.
    ASSERT_TRUE(waitFor([&] { return pay->order_id().has_value(); }));
    ASSERT_TRUE(EventDriver::tap(pay->alipayButton()));
    settle();
    advance(1);
    settle();
    // Only what follows the payment counts, so the requests for the order are dropped here.
    server->clearLog();
    // Delivers the result the payment service would return, which sets off the notification, the
    // way back and the reload.
    ASSERT_TRUE(kit::PaymentClient::finishPending(kit::PaymentClient::Outcome::Paid));
    settle();
    advance(1);
    settle();
    EXPECT_EQ(top(), screen);
    ASSERT_EQ(asked().size(), 1u);
    // The first tab's query: no status and no skip.
    EXPECT_EQ(sent(), Items{});
    ASSERT_FALSE(screen->leftFrames().empty());
    // The tap on the row's button bought one share, added to the same purchase and not listed as a
    // new one.
    EXPECT_EQ(screen->leftFrames()[0]->recordEntity()->total_copies, before + 1);
}

TEST_F(MyCloudbuyTest, TheStripPagerAndRowsAreLaidOutAndARowOpensItsCodes)
{
    auto screen = open();
    EXPECT_EQ(screen->title(), "我的云购");
    // Holds when the bar is not in the view tree or is there but hidden.
    EXPECT_FALSE(screen->navigationbar()->superview() && !screen->navigationbar()->isHidden());
    // Below the status bar; without a bar the pager reaches the bottom.
    EXPECT_EQ(screen->switchView()->frame(), (ui::Rect{0, 20, 375, 32}));
    // Three tabs of 60 leave 195 of 375 points for four equal gaps of 48.75, so the tabs start at
    // 48.75, 157.5 and 266.25.
    const float gap = (375.f - 180.f) / 4;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& tab = *screen->tabButtons()[i];
        EXPECT_EQ(tab.frame(), (ui::Rect{gap + static_cast<double>(i) * (60 + gap), 0, 60, 35}));
        EXPECT_EQ(tab.title(ui::ControlState::Normal), std::string(ZTMyCloudbuyVC::kTabTitles[i]));
    }
    EXPECT_EQ(tabsSelected(*screen), onlyTab(0));
    // The strip takes 32 points below the 20 of the status bar, so the pager starts at 52 and has
    // 615 left.
    EXPECT_EQ(screen->baseView()->frame(), (ui::Rect{0, 52, 375, 667 - 52}));
    EXPECT_EQ(screen->baseView()->contentSize(), (ui::Size{3 * 375, 667 - 52}));
    // The tables lie side by side, one page each, at 0, 375 and 750.
    for (int tab = 0; tab < 3; ++tab)
        EXPECT_EQ(screen->table(tab)->frame(), (ui::Rect{375.0 * tab, 0, 375, 667 - 52}));

    // The member's rows from the sandbox, newest purchase first.
    ASSERT_FALSE(screen->leftFrames().empty());
    window->layoutIfNeeded();
    auto& list = *screen->table(0);
    auto row = std::dynamic_pointer_cast<ZTUserCloudbuyCell>(list.cellForRow({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "leftCellIdentifier");
    EXPECT_EQ(row->parentVC(), screen);
    // The cell holds the very frame object the screen keeps, so the height below and the row's
    // layout come from one calculation.
    EXPECT_EQ(row->cellFrame(), screen->leftFrames()[0]);
    EXPECT_EQ(row->layoutMargins(), ui::EdgeInsets{});
    EXPECT_EQ(list.rectForRow({0, 0}).height(), screen->leftFrames()[0]->cellHeight);
    snapshotWithPictures(*screen->view(), "my-cloudbuys-all.png");

    // The second row, so that a screen which ignored the index and opened the first purchase would
    // fail.
    ASSERT_TRUE(list.tapRow({0, 1}));
    auto codes = std::dynamic_pointer_cast<ZTCloudCodeDetailVC>(top());
    ASSERT_TRUE(codes);
    // The codes screen gets the row's own record object, not merely one with equal values.
    EXPECT_EQ(codes->recordEntity(), screen->leftFrames()[1]->recordEntity());
}

} // namespace

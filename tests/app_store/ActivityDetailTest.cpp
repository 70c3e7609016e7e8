// The flash-sale page against the sandbox: the three rounds and their pages,
// the buyers' rows, the tabs and the settle rule of the pages, the guide,
// the count-downs' end with the page and a failed load.
#include "app/partner/ZTWebViewVC.h"
#include "app/service/ZTConfig.h"
#include "app/service/entity/ZTActivityDetailEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTCountDown.h"
#include "app/store/activity/ZTActivityDetailVC.h"
#include "app/store/home/ZTLuckyListCell.h"
#include "app/store/home/ZTStoreActivity.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/WebView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "sandbox/routes/StoreState.h"
#include "tests/app_store/StoreTestSupport.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace storetest;
using ui::testing::EventDriver;
using ui::testing::ScrollDriver;

// Used both to pick the page's requests out of the server's log and to script the reply to them,
// so the two cannot drift apart.
constexpr std::string_view kRounds = "mall/recent_activities";

// The layout is checked in terms of this width and not in fixed points: a page is one width wide,
// a tab a third of it.
double W() { return ui::Screen::main().applicationFrame().width(); }
double B() { return ZTActivityDetailVC::barHeight(); }

// Returns all the states together, so that one comparison also catches a second tab left selected.
std::vector<bool> tabsSelected(const ZTActivityDetailVC& page)
{
    std::vector<bool> out;
    for (const auto& tab : page.tabButtons())
        out.push_back(tab->isSelected());
    return out;
}

// The label showing `text` on a page, or none.
std::shared_ptr<ui::Label> labelOn(const std::shared_ptr<ui::ScrollView>& page, std::string_view text)
{
    // The search returns a view of any kind; the cast gives null when nothing was found and also
    // when the match is not a label.
    return std::dynamic_pointer_cast<ui::Label>(EventDriver::findByText(text, page));
}

// Opens the flash-sale page over the sandbox's own rounds or over rounds built by a test. Times
// are made relative to the loop's clock, so a test places a round in the past, present or future
// by hours.
class ActivityDetailTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The sandbox dates its rounds by the wall clock.
        using namespace std::chrono;
        // Without this, the status of a round would be worked out from a test clock that has
        // nothing to do with the sandbox's dates, and the running round could look ended or not
        // yet begun.
        clock().set(duration<double>(system_clock::now().time_since_epoch()).count());
    }

    // The page pushed over a plain root.
    std::shared_ptr<ZTActivityDetailVC> open()
    {
        // Builds a new stack on each call, so a test may open the page several times in a loop.
        // The plain root gives the page something to be popped back to.
        nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        pump();
        auto page = std::make_shared<ZTActivityDetailVC>();
        nav->pushViewController(page, false);
        // Lets the request for the rounds finish, so callers get a page that has already handled
        // the reply, good or bad.
        settle();
        return page;
    }

    // A UTC server time `hours` from now.
    std::string at(double hours)
    {
        // The clock counts seconds and timeText takes milliseconds. For example, -2 hours is -7200
        // seconds, so the result lies 7,200,000 ms before now.
        return sandbox::store::timeText(static_cast<std::int64_t>(std::llround((loop().now() + hours * 3600) * 1000)));
    }
    // A round from `startHours` to `endHours`, with buyers by nick.
    Json round(double startHours, double endHours, const std::vector<std::string>& buyers = {})
    {
        Json infos = Json::array();
        // Buyers differ by nick and by a numbered style name, and each buys one piece at the start
        // of the round. With no buyers the array stays empty, which the page shows without a
        // table.
        for (std::size_t i = 0; i < buyers.size(); ++i)
            infos.push_back({{"nick", buyers[i]}, {"style_name", "款式" + std::to_string(i)}, {"num", 1},
                             {"create_time", at(startHours)}});
        // The id comes from the start hour through std::to_string, so -2 gives "r-2.000000". Two
        // rounds in one reply need different start hours to have different ids.
        return Json{{"id", "r" + std::to_string(startHours)},
                    {"start_time", at(startHours)},
                    {"end_time", at(endHours)},
                    {"goods", Json::array({{{"id", "g1001"}, {"name", "数据线"}, {"platform", 2}}})},
                    {"user_secbuy_infos", infos}};
    }
    // The rounds' reply: `rounds` holds any of "last_activity", "current_activity", "next_activity".
    void answerRounds(Json rounds)
    {
        // The argument is a copy, so adding the success code leaves the caller's object as it was.
        // A round that is left out of it is missing from the reply as well.
        rounds["code"] = 0;
        answer("GET", std::string(kRounds), sandbox::Reply::json(rounds));
    }

    // Kept in the fixture so that a test can pop the page or look at what was pushed over it.
    std::shared_ptr<ui::NavigationController> nav;
};

// Goes through the whole page as the sandbox fills it, from the outside in: the navigation item,
// the paging scroll view, the tab bar, then the block of each round. It ends by opening the goods
// page from the running round's strip.
TEST_F(ActivityDetailTest, TheSandboxRoundsOpenOnTheCurrentOneWithTheirBlocksAndBuyers)
{
    auto page = open();
    const auto asked = server->requests(sandbox::Service::Community, kRounds);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked.front().queryItems.empty());
    ASSERT_TRUE(page->detailEntity());

    // The title and the help button live in the controller's own item, which no bar shows.
    EXPECT_EQ(page->title(), "秒杀");
    const auto& items = page->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->width(), -12);
    EXPECT_EQ(items[1]->customView(), page->helpButton());
    EXPECT_EQ(page->helpButton()->frame().size, ui::Size(30, 30));
    EXPECT_EQ(page->helpButton()->image(ui::ControlState::Normal).name(),
              ZTCommonMethod::imageNamed("zt_activity_help").name());
    EXPECT_EQ(page->helpButton()->image(ui::ControlState::Highlighted).name(),
              ZTCommonMethod::imageNamed("zt_activity_help_s").name());

    // Below the status bar; both buyer lists end at the bottom, where no bar is.
    const double V = page->view()->bounds().height() - 20;
    auto& base = *page->baseView();
    // V is the height left under the 20 points of the status bar. Three pages lie side by side in
    // it, and an offset of one width shows the middle one, the current round.
    EXPECT_EQ(base.frame(), ui::Rect(0, 20, W(), V));
    EXPECT_EQ(base.contentSize(), ui::Size(3 * W(), V));
    EXPECT_EQ(base.contentOffset(), ui::Point(W(), 0));
    EXPECT_TRUE(base.isPagingEnabled());
    EXPECT_FALSE(base.bounces());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(page->pages()[static_cast<std::size_t>(k)]->frame(), ui::Rect(k * W(), B(), W(), V)) << k;

    // The tab bar over the pages, the middle tab selected under the indicator.
    EXPECT_EQ(page->view()->subviews().back(), page->topView());
    EXPECT_EQ(page->topView()->frame(), ui::Rect(0, 20, W(), B()));
    EXPECT_EQ(tabsSelected(*page), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(page->view()->viewWithTag(ZTActivityDetailVC::kIndicatorTag), page->indicator());
    const auto indicator = page->indicator()->image().size();
    // The indicator is one tab wide and takes its height from the proportions of its picture.
    EXPECT_EQ(page->indicator()->frame(), ui::Rect(W() / 3, 0, W() / 3, W() / 3 * indicator.height / indicator.width));
    EXPECT_NEAR(page->indicator()->frame().height(), B(), 0.01); // as high as the bar
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(page->tabButtons()[i]->title(ui::ControlState::Normal), ZTActivityDetailVC::kTabTitles[i]);
        EXPECT_EQ(page->tabButtons()[i]->frame(), ui::Rect(W() / 3 * static_cast<double>(i), 0, W() / 3, B()));
    }

    // Each round's block: its count-down by its own times, the slogan and the strip with its tip.
    struct Expect {
        int status;
        std::string_view tip;
        bool canTap;
        // Empty for the coming round, which has no buyers yet and so neither a table nor its
        // heading.
        std::optional<ui::Rect> table;
        int rows;
    };
    // In the order of the tabs: last, current, next. A page starts one bar height down but is V
    // high, so its lowest B points lie outside the scroll view. A table that starts at 215
    // therefore gets V - 215 - B to end at the visible bottom. An ended round's strip cannot be
    // tapped.
    const std::array<Expect, 3> expected{{
        {ZTCountDown::kEnded, "去看看", false, ui::Rect(0, 215, W(), V - 215 - B()), 5},
        {ZTCountDown::kRunning, "马上抢", true, ui::Rect(0, 215, W(), V - 215 - B()), 3},
        {ZTCountDown::kBeforeStart, "去看看", true, std::nullopt, 0},
    }};
    const std::array<int, 2> tags{ZTActivityDetailVC::kLastTableTag, ZTActivityDetailVC::kCurrentTableTag};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(ZTActivityDetailVC::kTabTitles[k]);
        const auto& p = page->pages()[k];
        const auto& e = expected[k];
        EXPECT_EQ(page->countdowns()[k]->frame(), ui::Rect(5, 20, 100, 30));
        EXPECT_EQ(page->countdowns()[k]->status(), e.status);
        auto slogan = labelOn(p, "限时限量 疯狂抢购");
        ASSERT_TRUE(slogan);
        EXPECT_EQ(slogan->frame(), ui::Rect(W() - 105, 20, 100, 30));
        EXPECT_EQ(slogan->textAlignment(), ui::TextAlignment::Right);
        const auto& strip = page->strips()[k];
        EXPECT_EQ(strip->frame(), ui::Rect(0, 50, W(), 115));
        EXPECT_EQ(strip->showTip(), e.tip);
        EXPECT_EQ(strip->isCanTap(), e.canTap);
        EXPECT_EQ(strip->parentVC(), page);
        // There are two tags for three pages; the test on k keeps the last page from reading past
        // the array.
        auto table = k < 2 ? p->viewWithTagAs<ui::TableView>(tags[k]) : nullptr;
        EXPECT_EQ(static_cast<bool>(table), e.table.has_value());
        EXPECT_EQ(static_cast<bool>(labelOn(p, "成交时间")), e.table.has_value());
        if (!table) {
            // Without a table the content ends with the strip: 50 + 115 = 165.
            EXPECT_EQ(p->contentSize(), ui::Size(W(), 165));
            continue;
        }
        EXPECT_EQ(table->frame(), *e.table);
        EXPECT_EQ(table->numberOfRowsInSection(0), e.rows);
        EXPECT_EQ(p->contentSize(), ui::Size(W(), e.table->maxY()));
        const auto head = labelOn(p, "买家")->superview();
        // The heading starts 10 points under the strip, which ends at 165, and its 40 points bring
        // it to 215, where the table begins.
        EXPECT_EQ(head->frame(), ui::Rect(0, 175, W(), 40));
        EXPECT_EQ(head->backgroundColor(), ui::Color::white());
    }
    snapshotWithPictures(*window, "flash-sale-current.png");

    // The current round's banner opens its first goods' page.
    page->strips()[1]->showGoodsDetail();
    settle();
    auto goods = std::dynamic_pointer_cast<ZTStoreGoodsInfoVC>(nav->topViewController());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->goodsEntity()->id, "g1001");
}

// For each place in the reply that is empty, the page keeps its tab but shows one line of text in
// place of the strip and count-down. The cases cover every place both filled and empty.
TEST_F(ActivityDetailTest, MissingRoundsLeaveTheirLine)
{
    struct Case {
        const char* what;
        bool last, current, next;
    };
    const std::vector<Case> cases{
        {"only the current round", false, true, false},
        {"no current round", true, false, true},
        {"no round at all", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json rounds = Json::object();
        // The hours are chosen to suit the place: the last round ended 14 hours ago, the current
        // one runs from 2 hours ago for another 10, and the next begins in 22.
        if (c.last)
            rounds["last_activity"] = round(-26, -14, {"梅子"});
        if (c.current)
            rounds["current_activity"] = round(-2, 10);
        if (c.next)
            rounds["next_activity"] = round(22, 34);
        answerRounds(rounds);
        auto page = open();
        const std::array<bool, 3> present{c.last, c.current, c.next};
        // The past page has a line of its own; the other two share theirs, so the search has to be
        // made within one page and not in the whole view.
        const std::array<std::string_view, 3> lines{"更多活动，尽在竹溪会!", "更多活动敬请期待！", "更多活动敬请期待！"};
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(ZTActivityDetailVC::kTabTitles[k]);
            const auto& p = page->pages()[k];
            EXPECT_EQ(static_cast<bool>(page->strips()[k]), present[k]);
            EXPECT_EQ(static_cast<bool>(page->countdowns()[k]), present[k]);
            auto line = labelOn(p, lines[k]);
            // Exactly one of the two must be there: a line next to a strip is as wrong as an empty
            // page.
            ASSERT_EQ(static_cast<bool>(line), !present[k]);
            if (line) {
                EXPECT_EQ(line->frame(), ui::Rect(0, 90, W(), 30));
                EXPECT_EQ(line->textAlignment(), ui::TextAlignment::Center);
            }
        }
        // No buyers, no table; the middle page is shown first whatever is missing.
        EXPECT_FALSE(page->view()->viewWithTag(ZTActivityDetailVC::kCurrentTableTag));
        EXPECT_EQ(page->baseView()->contentOffset(), ui::Point(W(), 0));
        EXPECT_EQ(tabsSelected(*page), (std::vector<bool>{false, true, false}));
    }
}

// Gives the two lists different buyers, so a mix-up of the tables would show in the nicks, and
// checks that each table reuses cells under its own identifier.
TEST_F(ActivityDetailTest, BuyerRowsAlternateFromTranslucentGrey)
{
    answerRounds({{"current_activity", round(-1, 1, {"甲", "乙", "丙"})}, {"last_activity", round(-30, -20, {"丁"})}});
    auto page = open();
    auto table = page->view()->viewWithTagAs<ui::TableView>(ZTActivityDetailVC::kCurrentTableTag);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    const std::array<std::string, 3> nicks{"甲", "乙", "丙"};
    // Even rows are translucent grey and odd rows opaque white. Three rows are the fewest that
    // show the first colour coming back.
    const std::array<ui::Color, 3> backgrounds{ui::Color::white(0.8, 0.4), ui::Color::white(), ui::Color::white(0.8, 0.4)};
    for (int row = 0; row < 3; ++row) {
        auto cell = std::dynamic_pointer_cast<ZTLuckyListCell>(table->cellForRow({0, row}));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->reuseIdentifier(), "currentCell");
        EXPECT_EQ(table->rectForRow({0, row}).height(), 35);
        EXPECT_EQ(cell->contentView()->backgroundColor(), backgrounds[static_cast<std::size_t>(row)]) << row;
        EXPECT_EQ(cell->nickLabel()->text(), nicks[static_cast<std::size_t>(row)]);
    }
    auto last = page->view()->viewWithTagAs<ui::TableView>(ZTActivityDetailVC::kLastTableTag);
    ASSERT_TRUE(last);
    auto cell = std::dynamic_pointer_cast<ZTLuckyListCell>(last->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "lastCell");
    EXPECT_EQ(cell->nickLabel()->text(), "丁");
}

TEST_F(ActivityDetailTest, TabsScrollToTheirRoundAndTheIndicatorFollows)
{
    auto page = open();
    auto& base = *page->baseView();
    struct Step {
        int tab;
        std::vector<bool> selected;
    };
    // The page opens on tab 1, so each step moves to another tab, and the one from 0 to 2 passes
    // over a whole page.
    const std::vector<Step> steps{{0, {true, false, false}}, {2, {false, false, true}}, {1, {false, true, false}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tab);
        page->tabButtons()[static_cast<std::size_t>(step.tab)]->sendActions(ui::ControlEvent::TouchUpInside);
        // The tap starts a scroll that takes time; it is run to its end first, because the
        // selection is settled only when the pages rest.
        ScrollDriver::rest(base);
        pump();
        EXPECT_EQ(base.contentOffset(), ui::Point(W() * step.tab, 0));
        // The indicator moves a third as far as the pages: at tab 2 the offset is two widths and
        // the indicator stands at two thirds of one.
        EXPECT_DOUBLE_EQ(page->indicator()->frame().x(), W() * step.tab / 3);
        EXPECT_EQ(tabsSelected(*page), step.selected);
    }
}

TEST_F(ActivityDetailTest, APageIsSelectedOnlyOnceThePagesAreAtRest)
{
    auto page = open();
    auto& base = *page->baseView();
    // A drag released past the middle of the next page, flung on.
    ScrollDriver::drag(base, {W() * 0.6, 0}, {1500, 0});
    // The checks that follow mean something only while the pages still move, so the test ends here
    // if the fling has already stopped.
    ASSERT_TRUE(base.isDecelerating());
    // While the pages move no tab is selected, neither the one left behind nor the one ahead.
    EXPECT_EQ(tabsSelected(*page), (std::vector<bool>{false, false, false}));
    // The indicator follows the scrolling continuously: an offset of 1.5 widths, for instance,
    // puts it at half a width, between the first two tab positions.
    EXPECT_NEAR(page->indicator()->frame().x(), base.contentOffset().x / 3, 1e-9);
    // A stop reported while still moving changes nothing.
    page->scrollViewDidEndDecelerating(base);
    EXPECT_EQ(tabsSelected(*page), (std::vector<bool>{false, false, false}));

    ASSERT_TRUE(ScrollDriver::rest(base));
    pump();
    // The drag began one width in and went 0.6 further, so paging carries it on to the last page
    // and not back to the middle.
    EXPECT_EQ(base.contentOffset(), ui::Point(2 * W(), 0));
    EXPECT_EQ(tabsSelected(*page), (std::vector<bool>{false, false, true}));
    EXPECT_DOUBLE_EQ(page->indicator()->frame().x(), 2 * W() / 3);

    // A page's own scrolling leaves the tabs alone.
    page->scrollViewDidScroll(*page->pages()[1]);
    EXPECT_EQ(tabsSelected(*page), (std::vector<bool>{false, false, true}));
}

TEST_F(ActivityDetailTest, NoCountDownTicksAfterThePageIsGone)
{
    auto page = open();
    // Weak pointers watch the count-downs without keeping them alive. There are six: each round
    // has one on the page and a second in its strip.
    std::vector<std::weak_ptr<ZTCountDown>> countdowns;
    for (std::size_t k = 0; k < 3; ++k) {
        countdowns.push_back(page->countdowns()[k]);
        countdowns.push_back(page->strips()[k]->countdown());
    }
    // The current round and the next (under a day ahead) tick, on the page and in the strips.
    EXPECT_TRUE(page->countdowns()[1]->isTicking());
    EXPECT_TRUE(page->strips()[1]->countdown()->isTicking());
    EXPECT_TRUE(page->strips()[2]->countdown()->isTicking());

    nav->popViewController(false);
    // The stack gives up its reference with the pop and the test gives up its own here. Anything
    // that still holds a count-down after that, such as a timer, would show as a pointer that has
    // not expired.
    page.reset();
    pump();
    // Three seconds give a count-down that is still scheduled the chance to tick after its page is
    // gone.
    advance(3);
    for (const auto& countdown : countdowns)
        EXPECT_TRUE(countdown.expired());
}

// The test flag in the user defaults decides which of two configured hosts the guide is loaded
// from. An absent flag has to act like false, which is why the cases keep the two apart.
TEST_F(ActivityDetailTest, TheGuideOpensOnTheHostIsTestPicks)
{
    struct Case {
        const char* what;
        std::optional<bool> isTest;
        std::string_view host;
    };
    const std::vector<Case> cases{
        {"unset", std::nullopt, ZTConfig::kWebURLKey},
        {"false", false, ZTConfig::kWebURLKey},
        {"true", true, ZTConfig::kWebTestURLKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& defaults = fnd::UserDefaults::standard();
        if (c.isTest)
            defaults.setBool(ZTConfig::kIsTestKey, *c.isTest);
        else
            defaults.removeObject(ZTConfig::kIsTestKey);
        // Opened anew after the flag is set, so no case works with a page made under the previous
        // value.
        auto page = open();
        page->helpButton()->sendActions(ui::ControlEvent::TouchUpInside);
        settle();
        auto guide = std::dynamic_pointer_cast<ZTWebViewVC>(nav->topViewController());
        ASSERT_TRUE(guide);
        EXPECT_EQ(guide->showTitle(), "秒杀秘籍");
        const std::string host = server->settings()[std::string(c.host)].get<std::string>();
        // The path is appended to the configured host as it is, with nothing put between them.
        EXPECT_EQ(guide->showURL(), host + "mall/secbuy_book.html");
        ASSERT_TRUE(guide->webView());
        // The title and address above are what the controller was given; this shows that the web
        // view was really asked for that address.
        EXPECT_EQ(guide->webView()->request(), guide->showURL());
    }
}

// The tab bar and the pages are built from the loaded rounds, so after a server error neither
// exists. The page also shows no message about the failure.
TEST_F(ActivityDetailTest, AFailedLoadLeavesThePageEmpty)
{
    answer("GET", std::string(kRounds), sandbox::Reply::text("down", "text/plain", 500));
    auto page = open();
    EXPECT_FALSE(page->detailEntity());
    EXPECT_FALSE(page->baseView());
    EXPECT_FALSE(page->topView());
    // Looks for the text of a tab as well, in case a bar were built without being handed out by
    // topView().
    EXPECT_FALSE(EventDriver::findByText("本期抢购", page->view()));
    EXPECT_TRUE(shownTexts().empty());
}

} // namespace

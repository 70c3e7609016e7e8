// The store home: its sections and rows from the store-home reply, the
// "猜你喜欢" pages as the sandbox receives them, the header's banners and
// entrances, the cart, the orders list on "paySuccess" and the search stack.
#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/orders/RWPayFunction.h"
#include "app/orders/cart/ZTShoppingCartVC.h"
#include "app/service/entity/ZTActivityEntity.h"
#include "app/service/entity/ZTStoreCategoryDetailEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/Storyboards.h"
#include "app/shell/views/RWPageControl.h"
#include "app/store/StoreScreens.h"
#include "app/store/home/ZTStoreCell.h"
#include "app/store/home/ZTStoreFooterView.h"
#include "app/store/home/ZTStoreHeaderView.h"
#include "app/store/home/ZTStoreViewController.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_store/StoreTestSupport.h"

#include <cmath>

namespace {

using namespace storetest;
using ui::testing::EventDriver;

// Expected layout numbers are taken from the application frame's width and scaled as shares of
// 360, while the table's own frame is checked against the full screen bounds.
double homeAppWidth() { return ui::Screen::main().applicationFrame().width(); }

// The platform goes into the id, so banner(2) carries "g-banner-2" and a test can tell which
// banner a goods page came from. The goods pass through their dictionary to become the ad's
// content record, so id and platform arrive under the goods' own keys.
std::shared_ptr<ZTAdEntity> banner(std::int32_t platform)
{
    auto g = std::make_shared<ZTInnerGoodsEntity>();
    g->id = "g-banner-" + std::to_string(platform);
    g->platform = platform;
    auto ad = std::make_shared<ZTAdEntity>();
    ad->object = entity::make<ZTAdContentEntity>(g->toDictionary());
    return ad;
}

// A store-home reply with or without an activity and reports, and `blocks` categories.
std::shared_ptr<ZTStoreHomeEntity> reply(bool activity, bool reports, std::size_t blocks)
{
    // Fields not asked for keep their defaults: activity stays null and the report list empty. One
    // banner is put in whatever the arguments are, so reply(false, false, 0) still differs from a
    // bare ZTStoreHomeEntity.
    auto home = std::make_shared<ZTStoreHomeEntity>();
    if (activity)
        home->activity = std::make_shared<ZTActivityEntity>();
    // Two empty records are enough, because the reports take one row together however many there
    // are.
    if (reports)
        home->good_topic_recommends = {std::make_shared<ZTAdEntity>(), std::make_shared<ZTAdEntity>()};
    // The categories carry no data; the expectations depend only on how many there are and in
    // which order.
    for (std::size_t i = 0; i < blocks; ++i)
        home->navigation_details.push_back(std::make_shared<ZTStoreCategoryDetailEntity>());
    home->ad_recommends = {banner(2)};
    return home;
}

// Hosts a store home on the root stack before each test. The first store-home reply is already
// shown when a test body starts, which is why tests read banners and rows without settling first.
class StoreHomeTest : public StoreStackTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first: host() and the server, window and navigation stack that the
        // tests use are not set up in this class.
        StoreStackTest::SetUp();
        home = std::make_shared<ZTStoreViewController>();
        host(home);
    }
    // One row as the table shows it: its kind, its category number and its height.
    struct Shown {
        // In the expected tables, 0 is the activity row, 3 the reports row and 5 a category row.
        std::int32_t kind;
        // Counts from 1 for category rows and is set to 0 for the other kinds.
        std::int32_t categoryIndex;
        double height;
        // Compares the height exactly, with no tolerance, so an expected height must be rounded
        // the same way as the controller's.
        bool operator==(const Shown&) const = default;
    };
    // Asks the controller's table methods directly instead of reading the cells on screen, so rows
    // below the visible part are checked too. The outer list holds sections, the inner ones their
    // rows.
    std::vector<std::vector<Shown>> shown()
    {
        auto& table = *home->tableView();
        std::vector<std::vector<Shown>> sections;
        for (int s = 0; s < home->numberOfSections(table); ++s) {
            sections.emplace_back();
            for (int r = 0; r < home->numberOfRows(table, s); ++r) {
                const ui::IndexPath ip(s, r);
                auto cell = std::dynamic_pointer_cast<ZTStoreCell>(home->cellForRow(table, ip));
                // ASSERT_TRUE can't be used in a function that returns a value, so a wrong cell is
                // recorded as a failure and then skipped before it is dereferenced.
                EXPECT_TRUE(cell);
                if (!cell)
                    continue;
                EXPECT_EQ(cell->parentVC(), home);
                // The category number is read only from kind 5; for other kinds a fixed 0 keeps
                // whatever the cell holds there out of the comparison.
                sections.back().push_back(
                    {cell->storeType(), cell->storeType() == 5 ? cell->categoryIndex() : 0, home->heightForRow(table, ip)});
            }
        }
        return sections;
    }
    // Returns a copy of what has been recorded since the test began, so a stored result doesn't
    // grow with later requests and counts add up over a test.
    std::vector<sandbox::RecordedRequest> likeRequests()
    {
        return server->requests(sandbox::Service::Community, "mall/guess_like_goods");
    }

    std::shared_ptr<ZTStoreViewController> home;
};

// The expected counts (three banners, two reports, three categories) belong to the sandbox's
// built-in reply, so changing that data means changing them here and in the list tests.
TEST_F(StoreHomeTest, TheScreenIsBuiltInTheOrderOfItsLoading)
{
    const double W = homeAppWidth();
    const auto screen = ui::Screen::main().bounds();
    auto title = std::dynamic_pointer_cast<ui::Label>(home->navigationbar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "vivu");
    EXPECT_TRUE(home->navigationbar()->leftItem()) << "the user button";
    const auto& right = home->navigationbar()->rightItems();
    // The size is asserted before indexing. Order matters as well: the item with the negative
    // width comes first and the cart button second.
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->width(), -12);
    EXPECT_EQ(right[1]->customView(), home->cartButton());
    EXPECT_EQ(home->cartButton()->frame().size, (ui::Size{44, 44}));

    const auto& table = home->tableView();
    // Alone on the root stack no tab bar is below it: down to the bottom.
    EXPECT_EQ(table->frame(), (ui::Rect{0, 64, screen.width(), screen.height() - 64}));
    EXPECT_EQ(table->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(home->view()->backgroundColor(), ui::Color::rgb(240, 240, 240));
    EXPECT_EQ(table->tableHeaderView(), home->headerView());
    // The header keeps a 190 to 360 ratio: a frame 360 wide gives a height of 190, one 720 wide
    // gives 380.
    EXPECT_EQ(home->headerView()->frame(), (ui::Rect{0, 0, W, W * 190 / 360}));
    EXPECT_TRUE(kit::refreshHeader(*table));
    auto footer = std::dynamic_pointer_cast<kit::RefreshAutoFooter>(kit::refreshFooter(*table));
    ASSERT_TRUE(footer) << "the pull-up rests at the end of the content";
    EXPECT_EQ(footer->stateLabel()->font().pointSize(), 11);

    // One store-home request, sent before the table existed; no guess-you-like yet.
    EXPECT_EQ(server->requests(sandbox::Service::Community, "apppage/mall").size(), 1u);
    EXPECT_TRUE(likeRequests().empty());
    EXPECT_EQ(home->banners()->size(), 3u);
    EXPECT_EQ(home->headerView()->pageControl()->pageNumber(), 3);
    EXPECT_TRUE(home->activity());
    EXPECT_EQ(home->pavixrecoms()->size(), 2u);
    EXPECT_EQ(home->categoryDetails().size(), 3u);
    // Passes with no table footer at all or with one of another class; only the guess-you-like
    // footer must not be there before its goods are loaded.
    EXPECT_FALSE(table->tableFooterView() && std::dynamic_pointer_cast<ZTStoreFooterView>(table->tableFooterView()));
}

// All cases run on one controller, so each also proves that the rows of the case before are gone,
// down to the empty answer that must leave no section.
TEST_F(StoreHomeTest, SectionsAndRowsFollowTheReply)
{
    const double W = homeAppWidth();
    // Rounded to float before widening again, because Shown compares heights exactly. At a width
    // of 320 the activity row is 88.888..., whose float and double values differ; at 360 the three
    // heights are a plain 100, 144 and 284.
    const double A = static_cast<float>(W * 100 / 360), R = static_cast<float>(W * 144 / 360),
                 C = static_cast<float>(W * 284 / 360);
    struct Case {
        const char* name;
        std::shared_ptr<ZTStoreHomeEntity> reply;
        std::vector<std::vector<Shown>> sections;
    };
    // Activity and reports share the first section, in that order, and the section is missing when
    // both are. Category numbers start at 1 in either case: with a shared section, category 1 is
    // in section 1, without it in section 0.
    const std::vector<Case> cases = {
        {"activity and reports", reply(true, true, 3),
         {{{0, 0, A}, {3, 0, R}}, {{5, 1, C}}, {{5, 2, C}}, {{5, 3, C}}}},
        {"reports only", reply(false, true, 2), {{{3, 0, R}}, {{5, 1, C}}, {{5, 2, C}}}},
        {"activity only", reply(true, false, 1), {{{0, 0, A}}, {{5, 1, C}}}},
        {"neither", reply(false, false, 2), {{{5, 1, C}}, {{5, 2, C}}}},
        {"an empty answer", std::make_shared<ZTStoreHomeEntity>(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hands the reply over without a request; the rows must be right as soon as the call
        // returns, as nothing settles before they are read.
        home->dataManager(c.reply);
        EXPECT_EQ(shown(), c.sections);
        // The empty answer expects zero banners and zero pages, so banners from an earlier reply
        // may not linger.
        EXPECT_EQ(home->banners()->size(), c.reply->ad_recommends.size());
        EXPECT_EQ(home->headerView()->pageControl()->pageNumber(), static_cast<int>(c.reply->ad_recommends.size()));
    }
    auto& table = *home->tableView();
    // The last case left no sections, so these answers can't depend on the data: they are fixed by
    // the layout alone.
    EXPECT_DOUBLE_EQ(home->heightForHeader(table, 0), W * 12 / 360);
    // A bound rather than zero, so a tiny positive footer height passes as well.
    EXPECT_LE(home->heightForFooter(table, 0), 1e-5);
    EXPECT_FALSE(home->shouldHighlightRow(table, ui::IndexPath(0, 0)));
}

// The next page starts at the number of goods already held, not at a multiple of the page size.
// The short first page shows the difference: the second request must skip 7, where counting in
// tens would skip 10.
TEST_F(StoreHomeTest, GuessYouLikePagesOnPullUpAndSurvivesAPullDown)
{
    // A first page of seven goods, then one of ten.
    auto calls = std::make_shared<int>(0);
    server->route(sandbox::Service::Community, "GET", "mall/guess_like_goods",
                  [calls](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      // The counter is raised here, before the ids are built, so the first page
                      // has like100 to like106 and the second like200 to like209, with no id
                      // twice.
                      const int count = (*calls)++ == 0 ? 7 : 10;
                      fnd::Json goods = fnd::Json::array();
                      for (int i = 0; i < count; ++i)
                          goods.push_back(fnd::Json{{"id", "like" + std::to_string(*calls * 100 + i)},
                                                    {"name", "竹器"},
                                                    {"platform", 2},
                                                    {"price", 9.9}});
                      return sandbox::Reply::json(sandbox::communityEnvelope(0, "", 40, fnd::Json{{"goods", goods}}));
                  });
    // Settled before the next call, since the second skip is taken from the goods the first page
    // brought.
    home->requestMoreData();
    settle();
    home->requestMoreData();
    settle();

    const auto asked = likeRequests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].param("skip"), std::nullopt) << "a zero skip is left out";
    EXPECT_EQ(asked[0].param("limit"), "10");
    EXPECT_EQ(asked[1].param("skip"), "7");
    EXPECT_EQ(asked[1].param("limit"), "10");
    // 7 + 10: a page is appended to the goods and doesn't replace them.
    EXPECT_EQ(home->mayLikeGoods()->size(), 17u);

    auto footer = std::dynamic_pointer_cast<ZTStoreFooterView>(home->tableView()->tableFooterView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer, home->footerView());
    // Compares the list pointers, so the footer must show the controller's own list and not a copy
    // of it.
    EXPECT_EQ(footer->recomGoods(), home->mayLikeGoods());
    EXPECT_EQ(footer->parentVC(), home);
    // 17 goods make nine rows of two cards, the last one half full.
    EXPECT_DOUBLE_EQ(footer->frame().height(), ZTStoreViewController::footerHeight(17));

    // A pull-down reloads the home and keeps the footer and its goods.
    home->refreshStoreHome();
    settle();
    EXPECT_EQ(server->requests(sandbox::Service::Community, "apppage/mall").size(), 2u);
    // The same footer object must still be in place, not an equal one built anew.
    EXPECT_EQ(home->tableView()->tableFooterView(), footer);
    EXPECT_EQ(home->mayLikeGoods()->size(), 17u);
    EXPECT_EQ(likeRequests().size(), 2u) << "a pull-down asks for no goods";
}

TEST_F(StoreHomeTest, APageAnsweredAfterAPullDownStillCounts)
{
    // The reply is built in a lambda called on the spot, because its hold flag has to be set
    // before it is handed over. Held back, it lets the test decide that the page arrives after the
    // pull-down has begun.
    answer("GET", "mall/guess_like_goods", [] {
        sandbox::Reply held = sandbox::Reply::json(sandbox::communityEnvelope(
            0, "", 1, fnd::Json{{"goods", fnd::Json::array({fnd::Json{{"id", "late"}, {"platform", 2}}})}}));
        held.hold = true;
        return held;
    }());
    home->requestMoreData();
    // Waits only until the request has reached the server; its reply is still held, so the page is
    // surely outstanding when the pull-down starts.
    waitFor([&] { return likeRequests().size() == 1; });
    // The pull-down reloads the home only; these pages go on.
    home->refreshStoreHome();
    // Released after the refresh has started; the other way round, the page could be finished
    // before the reload and the test would prove nothing.
    server->releaseHeldReplies();
    settle();
    ASSERT_EQ(home->mayLikeGoods()->size(), 1u);
    EXPECT_EQ(home->mayLikeGoods()->front()->id, "late");
    EXPECT_TRUE(home->footerView());
    // The pull-up indicator has to end even though a reload came in between.
    EXPECT_FALSE(kit::refreshFooter(*home->tableView())->isRefreshing());
}

TEST_F(StoreHomeTest, ScrollingToTheEndLoadsGuessYouLikeByItself)
{
    auto& table = *home->tableView();
    // Laid out first, so the content size used for the end offset is up to date.
    window->layoutIfNeeded();
    // The offset at which the last content, bottom inset included, touches the table's lower edge:
    // content of 1000, an inset of 44 and a height of 500 give 544.
    const double end = table.contentSize().height + table.contentInset().bottom - table.bounds().height();
    // With content shorter than the table there would be no end to scroll to, and the two offsets
    // below would mean nothing.
    ASSERT_GT(end, 0);
    table.setContentOffset({0, end - 100});
    settle();
    EXPECT_TRUE(likeRequests().empty()) << "not yet at the end";
    // Only the offset changes here; no drag and no call to requestMoreData. Reaching the end must
    // start the load.
    table.setContentOffset({0, end});
    settle();
    ASSERT_EQ(likeRequests().size(), 1u);
    EXPECT_FALSE(home->mayLikeGoods()->empty());
    EXPECT_TRUE(home->footerView());
    EXPECT_FALSE(kit::refreshFooter(table)->isRefreshing());
}

// An empty answer adds no goods, so the finger stays past the end and each further move could
// start another load. The whole drag may cause one request.
TEST_F(StoreHomeTest, AFingerHeldPastTheEndAsksForGuessYouLikeOnce)
{
    // Past the last page: every answer is empty.
    answer("GET", "mall/guess_like_goods",
           sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, fnd::Json{{"goods", fnd::Json::array()}})));
    auto& table = *home->tableView();
    window->layoutIfNeeded();
    const double start = table.contentOffset().y;
    const double end = table.maximumContentOffset().y;
    table.beginDragging();
    // The finger's y is subtracted because the content scrolls against it. The distances past the
    // end run 60, 69, 62, 71 and so on: they go back and forth but never return to the end itself.
    for (int i = 0; i < 30; ++i) {
        // Up and down past the end, each move answered before the next.
        table.dragTo({0, start - (end + 60 + (i % 2 ? 8 : 0) + i)});
        settle();
    }
    table.endDragging({});
    settle();
    EXPECT_EQ(likeRequests().size(), 1u);
    EXPECT_FALSE(kit::refreshFooter(table)->isRefreshing());
}

TEST_F(StoreHomeTest, FooterHeightHoldsRowsOfTwoCardsUnderTheHeading)
{
    const double W = homeAppWidth(), H = ui::Screen::main().applicationFrame().height();
    // The margin m comes from the frame's height and the card width t from what three margins
    // leave of its width. A 360 by 640 frame gives m = 12 and t = 162, so a card is 232 high and
    // five goods need 3 * 232 + 50 + 36 = 782.
    const double m = H * 12 / 640, t = (W - 3 * m) / 2;
    EXPECT_DOUBLE_EQ(ZTStoreViewController::footerHeight(5), 3 * t * 232 / 162 + W * 50 / 360 + 3 * W * 12 / 360);
    // An odd count is rounded up to a full row: five and six goods both take three rows, four take
    // fewer.
    EXPECT_DOUBLE_EQ(ZTStoreViewController::footerHeight(6), ZTStoreViewController::footerHeight(5));
    EXPECT_LT(ZTStoreViewController::footerHeight(4), ZTStoreViewController::footerHeight(5));
}

TEST_F(StoreHomeTest, PaySuccessOpensTheOrdersListWhateverTabShows)
{
    // The home as a tab of a container on the root stack, another tab showing.
    auto other = std::make_shared<BaseViewController>();
    auto tabs = std::make_shared<ui::TabBarController>();
    auto store = std::make_shared<ZTStoreViewController>();
    tabs->setViewControllers({other, store});
    // The store's tab is shown once and then covered by the other, so the notification has to
    // reach a store that is loaded but not on screen.
    tabs->setSelectedIndex(1);
    auto root = ui::NavigationController::withRoot(tabs);
    window->setRootViewController(root);
    settle();
    tabs->setSelectedIndex(0);
    settle();

    // The fixture's own home is still alive on its former stack, so the counts below are taken on
    // this root alone.
    fnd::NotificationCenter::defaultCenter().post(std::string(RWPayFunction::kPaySuccessNotification), nullptr);
    // Pushed without animation: on top at once.
    ASSERT_EQ(root->viewControllers().size(), 2u);
    // Checks the class behind the code-made screen, as the orders list has no type of its own to
    // cast to here.
    EXPECT_TRUE(CodeScreens::isScreenOfClass(root->topViewController().get(), ScreenPlaceholders::kOrdersList));

    // Registered once, however often.
    store->registerNotification();
    fnd::NotificationCenter::defaultCenter().post(std::string(RWPayFunction::kPaySuccessNotification), nullptr);
    settle();
    EXPECT_EQ(root->viewControllers().size(), 3u);
}

TEST_F(StoreHomeTest, TheTableEndsAtTheTabBarAsATabAndAtTheBottomPushed)
{
    const double H = ui::Screen::main().bounds().height();
    struct Case {
        const char* name;
        bool asTab;
        double bottom;
    };
    // The same class must fit both places: with a tab bar below it the table stops at the bar's
    // upper edge, pushed without one it reaches the screen's bottom.
    for (const auto& c : {Case{"a tab", true, H - ui::TabBar::kHeight}, Case{"pushed", false, H}}) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<ZTStoreViewController>();
        if (c.asTab) {
            auto tabs = std::make_shared<ui::TabBarController>();
            tabs->setViewControllers({std::make_shared<BaseViewController>(), store});
            tabs->setSelectedIndex(1);
            host(tabs);
        } else {
            // As the partner home pushes it.
            host(std::make_shared<BaseViewController>());
            nav->pushViewController(store, false);
            settle();
        }
        const auto& table = *store->tableView();
        // Converted out of the table's own coordinates, so both cases compare in screen measure
        // wherever the containers placed the store's view.
        const ui::Rect shown = table.convertRect(table.bounds(), nullptr);
        EXPECT_EQ(shown.minY(), 64);
        EXPECT_EQ(shown.maxY(), c.bottom);
    }
}

TEST_F(StoreHomeTest, TheCartButtonOpensTheCart)
{
    // The tap is asserted by itself, so a button that can't be hit is told apart from a cart that
    // doesn't open.
    ASSERT_TRUE(EventDriver::tap(home->cartButton()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTShoppingCartVC>(top()));
}

TEST_F(StoreHomeTest, BannersOpenTheirGoodsByPlatform)
{
    // The platforms are out of step with the positions, so the page must be chosen by platform: 1
    // opens ZTGoodsInfoVC, 2 opens ZTStoreGoodsInfoVC, 0 and 3 open nothing.
    auto banners = std::make_shared<ZTStoreHeaderView::Banners>(
        ZTStoreHeaderView::Banners{banner(1), banner(2), banner(0), banner(3)});
    const auto& header = home->headerView();
    header->setBannerObjects(banners);
    EXPECT_EQ(header->pageControl()->pageNumber(), 4);
    struct Case {
        int index;
        const char* page; // none: nothing opens
    };
    for (const Case& c : {Case{0, "ZTGoodsInfoVC"}, Case{1, "ZTStoreGoodsInfoVC"}, Case{2, nullptr}, Case{3, nullptr}}) {
        SCOPED_TRACE(c.index);
        header->selectViewMethod(c.index);
        auto page = top();
        if (c.page) {
            auto goods = storetest::goodsPageOf(page);
            ASSERT_TRUE(goods && goods->goods);
            EXPECT_EQ(goods->name, c.page);
            EXPECT_EQ(goods->goods->id, (*banners)[static_cast<std::size_t>(c.index)]->object->id);
        } else {
            EXPECT_EQ(page, home);
        }
        // Runs for banners that open nothing too; home is at the bottom of the stack, so each case
        // still starts from it.
        back();
    }
    // The list shortened by a reload while the carousel still shows an older page.
    banners->resize(1);
    header->selectViewMethod(3);
    EXPECT_EQ(top(), home);
    header->selectViewMethod(-1);
    EXPECT_EQ(top(), home);
}

TEST_F(StoreHomeTest, TheEntranceRowWhichNothingLaysOut)
{
    const auto& header = home->headerView();
    // Setting up the screen creates no entrances; they exist only after createFunctionEntrance has
    // been called.
    EXPECT_TRUE(header->entrances().empty());
    header->createFunctionEntrance();
    const auto& buttons = header->entrances();
    ASSERT_EQ(buttons.size(), 4u);
    const double W = header->bounds().width();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->tag(), 76386 + static_cast<int>(i));
        // Four buttons of 60 share the width with five equal gaps: at 360 the gap is 24 and the
        // buttons start at 24, 108, 192 and 276. The float arithmetic is needed, as the comparison
        // allows only a few units in the last place of a double.
        const float x = static_cast<float>(i) * 60 + ((static_cast<float>(W) - 240.0f) / 5) * static_cast<float>(i + 1);
        EXPECT_DOUBLE_EQ(buttons[i]->frame().minX(), x);
        EXPECT_DOUBLE_EQ(buttons[i]->frame().minY(), W * 180 / 360);
    }
    EXPECT_EQ(buttons[0]->title(ui::ControlState::Normal), "我的收藏");

    auto& defaults = fnd::UserDefaults::standard();
    // With no group id stored, the third entrance can't open a group: it stays on home, asks for a
    // restart of the app and removes the version key. The key is set first so that its removal can
    // be seen.
    defaults.removeObject("GoodsReportGroupID");
    defaults.setString("com.pavix.VersionKey", "1.0");
    header->showListWithType(*buttons[2]);
    EXPECT_EQ(top(), home);
    EXPECT_TRUE(showsText("请重新启动应用"));
    EXPECT_FALSE(defaults.object("com.pavix.VersionKey"));

    // Once the id is stored, the same button opens the group page with exactly that id.
    defaults.setString("GoodsReportGroupID", "301");
    header->showListWithType(*buttons[2]);
    auto group = std::dynamic_pointer_cast<ZTMyGroupDetailVC>(nav->topViewController());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->group_id(), "301");
    back();
    // The standard defaults are shared, so the id is removed again to keep it out of later tests.
    defaults.removeObject("GoodsReportGroupID");

    header->showListWithType(*buttons[3]);
    EXPECT_TRUE(CodeScreens::isScreenOfClass(top().get(), ScreenPlaceholders::kOrdersList));
    back();

    // A static lookup from type name to number, which needs no header view.
    EXPECT_EQ(ZTStoreHeaderView::checkPushType("group"), 4);
    EXPECT_EQ(ZTStoreHeaderView::checkPushType("good"), 7);
    EXPECT_EQ(ZTStoreHeaderView::checkPushType("shop"), 8);
}

TEST_F(StoreHomeTest, TheSearchStackGivesDeeperScreensABackButton)
{
    // The search is a navigation stack of its own, presented over the whole screen and not pushed
    // on the home's stack.
    home->showSearchView();
    settle();
    const auto& search = home->searchController();
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->presentingViewController());
    EXPECT_EQ(search->view()->frame(), ui::Screen::main().bounds());
    // The first screen of the search stack gets no back items, since there is nothing below it to
    // go back to.
    EXPECT_TRUE(search->topViewController()->navigationItem()->leftBarButtonItems().empty());

    auto deeper = std::make_shared<BaseViewController>();
    // The screen sets no items itself; pushing it on the search stack adds them, a spacer of
    // negative width first and the button second.
    search->pushViewController(deeper, false);
    const auto& items = deeper->navigationItem()->leftBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->width(), -20);
    auto backButton = std::dynamic_pointer_cast<ui::Button>(items[1]->customView());
    ASSERT_TRUE(backButton);
    // The button's action is sent directly and must pop the search stack, leaving its first
    // screen.
    backButton->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(search->viewControllers().size(), 1u);
}

TEST_F(StoreHomeTest, TheHomeWithTheSandboxsStore)
{
    // The sale runs on the server's clock; the client's is moved into it.
    const auto started = fnd::parseServerTime(home->activity()->start_time.value_or(""));
    // Stops here if the start time is missing or can't be read, as the next line dereferences it.
    ASSERT_TRUE(started);
    // Two hours in seconds after the start. The clock is moved before the refresh, so the reloaded
    // home is built with the sale already running.
    clock().set(*started + 2 * 3600);
    home->refreshStoreHome();
    settle();
    home->requestMoreData();
    settle();
    // One full page, as the controller asks for ten goods at a time.
    EXPECT_EQ(home->mayLikeGoods()->size(), 10u);
    snapshotWithPictures(*home->view(), "store-home.png");
    // Scrolls so that the content's last line meets the table's lower edge, which brings the
    // guess-you-like footer into the second picture.
    home->tableView()->setContentOffset({0, home->tableView()->contentSize().height - home->tableView()->bounds().height()});
    snapshotWithPictures(*home->view(), "store-home-end.png");
}

} // namespace

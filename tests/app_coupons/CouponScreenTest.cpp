// The coupon screen against the sandbox: the pages and their requests, the
// settle rules of the paging area, choice mode and the exchange's reload.
#include "app/orders/coupon/ZTCouponCell.h"
#include "app/orders/coupon/ZTCouponCellFrame.h"
#include "app/orders/coupon/ZTCouponVC.h"
#include "app/orders/coupon/ZTExchangeCouponVC.h"
#include "app/service/entity/ZTCouponEntity.h"
#include "tests/app_coupons/CouponTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/ScrollDriver.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace coupontest;
using ui::testing::ScrollDriver;

constexpr std::string_view kList = "mall/coupon_list";

double W() { return ui::Screen::main().applicationFrame().width(); }

// A coupon without an id gives an empty string rather than being skipped, so positions in the
// result match the rows.
std::vector<std::string> ids(const ZTCouponVC::Frames& frames)
{
    std::vector<std::string> out;
    for (const auto& f : frames)
        out.push_back(f->couponEntity()->id.value_or(""));
    return out;
}

// The bar's own button at the right (after the fixed space).
std::shared_ptr<ui::Control> rightButton(const ZTCouponVC& screen)
{
    // at(1) throws when the bar has fewer than two items, and the cast gives null when the custom
    // view is not a control.
    return std::dynamic_pointer_cast<ui::Control>(screen.navigationbar()->rightItems().at(1)->customView());
}

std::vector<bool> tabsSelected(const ZTCouponVC& screen)
{
    std::vector<bool> out;
    for (const auto& tab : screen.tabButtons())
        out.push_back(tab->isSelected());
    return out;
}

// Two ways in: browse() opens the screen with its three pages, choose() opens choice mode with its
// one page. The helpers that tap a tab or wait for rest return only after the requests they caused
// have been answered, so tests can read rows and the log straight away.
class CouponTest : public CouponScreenTest {
protected:
    std::shared_ptr<ZTCouponVC> browse()
    {
        return push<ZTCouponVC>([](ZTCouponVC&) {});
    }
    // currentUse is a starting amount and not a total: chosen coupons that arrive with the first
    // page are added to it, so 10 with an arriving coupon of 6 yuan shows 16.
    std::shared_ptr<ZTCouponVC> choose(float maxCoupon, float currentUse, std::vector<std::string> chosen = {})
    {
        return push<ZTCouponVC>([&](ZTCouponVC& s) {
            s.isForSelect = true;
            s.max_coupon = maxCoupon;
            s.current_use = currentUse;
            s.select_coupon_ids = chosen;
        });
    }
    // Counts from the last clearLog(), or from the start of the test when there was none.
    std::size_t listRequests() const { return asked(kList).size(); }
    // Lets the paging area's scrolling animation end, and what it asked for arrive.
    void rest(ZTCouponVC& screen)
    {
        // The order matters: a page is asked for when the area comes to rest, so settling first
        // would find no request to wait for.
        ScrollDriver::rest(*screen.baseView());
        settle();
    }
    void tapTab(ZTCouponVC& screen, int index)
    {
        screen.tabButtons()[static_cast<std::size_t>(index)]->sendActions(ui::ControlEvent::TouchUpInside);
        rest(screen);
    }
    // The row of the coupon in choice mode's one page.
    int rowOf(const ZTCouponVC& screen, const std::string& id) const
    {
        const auto list = ids(screen.leftFrames());
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == id)
                return static_cast<int>(i);
        // ADD_FAILURE marks the test failed but lets it run on, and row 0 is returned so that the
        // caller still has an index to use.
        ADD_FAILURE() << "no row for " << id;
        return 0;
    }
    void tapCoupon(ZTCouponVC& screen, const std::string& id)
    {
        screen.leftView()->tapRow({0, rowOf(screen, id)});
        pump();
    }
};

// The sandbox holds 12 unused coupons, so the first page is full with 10 and the second brings 2.
TEST_F(CouponTest, BrowseLoadsUnusedCouponsTenAtATimeWithSkipOfTheRowsHeld)
{
    auto screen = browse();
    ASSERT_EQ(listRequests(), 1u);
    const auto first = asked(kList).front();
    EXPECT_EQ(first.queryValue("is_expired"), "0");
    EXPECT_EQ(first.queryValue("is_used"), "0");
    EXPECT_EQ(first.queryValue("limit"), "10");
    // The first page leaves "skip" out altogether instead of sending 0, and "is_usable" belongs to
    // choice mode.
    EXPECT_FALSE(first.queryValue("skip"));
    EXPECT_FALSE(first.queryValue("is_usable"));
    ASSERT_EQ(screen->leftFrames().size(), 10u);
    EXPECT_EQ(screen->leftView()->numberOfRowsInSection(0), 10);
    EXPECT_TRUE(screen->midFrames().empty());

    // An empty skip means that the request must not carry the parameter.
    struct Step {
        void (ZTCouponVC::*action)();
        std::optional<std::string> skip;
        std::size_t rows;
    };
    // Past the last coupon a pull-up asks again after all the rows and adds nothing.
    const std::vector<Step> steps{{&ZTCouponVC::leftLoadMore, "10", 12},
                                  {&ZTCouponVC::leftLoadMore, "12", 12},
                                  {&ZTCouponVC::leftRefresh, std::nullopt, 10}};
    // With 10 rows held the pull-up sends skip 10 and gets 2 more; with 12 held it sends 12 and
    // gets none. The refresh sends no skip and replaces the 12 rows with the first 10.
    for (const auto& step : steps) {
        ((*screen).*step.action)();
        settle();
        EXPECT_EQ(asked(kList).back().queryValue("skip"), step.skip);
        EXPECT_EQ(asked(kList).back().queryValue("limit"), "10");
        EXPECT_EQ(screen->leftFrames().size(), step.rows);
    }

    // A failed pull-down keeps the rows and stops its control.
    answer(Service::Community, "GET", std::string(kList), sandbox::Reply::text("down", "text/plain", 500));
    // The refresh starts through the header, unlike the direct call above, because its state is
    // checked too. The clock passes the control's animation before settle() waits for the failed
    // answer.
    kit::refreshHeader(*screen->leftView())->beginRefreshing();
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settle();
    EXPECT_EQ(screen->leftFrames().size(), 10u);
    EXPECT_FALSE(kit::refreshHeader(*screen->leftView())->isRefreshing());
}

TEST_F(CouponTest, BrowseLaysOutTheBarTabsAndPages)
{
    auto screen = browse();
    const double w = W();
    const double h = screen->view()->bounds().height();
    // Three tabs of 60 leave four equal gaps. With a width of 320 the gap is 35 and the tabs start
    // at 35, 130 and 225, which leaves 35 after the last one.
    const double g = (w - 180) / 4;
    const auto& tabs = screen->tabButtons();
    EXPECT_EQ(screen->switchView()->frame(), ui::Rect(0, 64, w, 32));
    EXPECT_EQ(tabs[0]->frame(), ui::Rect(g, 0, 60, 35));
    EXPECT_EQ(tabs[1]->frame(), ui::Rect(2 * g + 60, 0, 60, 35));
    EXPECT_EQ(tabs[2]->frame(), ui::Rect(3 * g + 120, 0, 60, 35));
    EXPECT_EQ(tabsSelected(*screen), (std::vector<bool>{true, false, false}));
    // The pages reach the bottom: no bar is below them.
    EXPECT_EQ(screen->baseView()->frame(), ui::Rect(0, 96, w, h - 96));
    // The content is three screens wide but only as high as the frame, so the paging area has room
    // to move sideways and none to move up or down. The 96 above it is the bar's 64 and the
    // switch's 32.
    EXPECT_EQ(screen->baseView()->contentSize(), ui::Size(3 * w, h - 96));
    for (int page = 0; page < 3; ++page)
        EXPECT_EQ(screen->pageTable(page)->frame(), ui::Rect(w * page, 0, w, h - 96)) << page;
    const auto& items = screen->navigationbar()->rightItems();
    ASSERT_EQ(items.size(), 2u);
    const auto exchange = ui::Image::named(ZTCouponVC::kExchangeImage).size();
    ASSERT_TRUE(items[1]->customView());
    EXPECT_EQ(items[1]->customView()->bounds().size, exchange);

    // Rows by kind: price and period, the used mark centred in the sign, "已过期".
    const auto sign = ui::Image::named(ZTCouponCellFrame::kAvailableImage).size();
    // The sign's frame is relative to the back view, which is 10 narrower than the screen, so it
    // ends at that view's right edge. The cell adds 5 above the back view and nothing below: the
    // space between two rows is the upper margin of the next one.
    const auto& row = *screen->leftFrames().front();
    EXPECT_EQ(row.backViewFrame, ui::Rect(5, 5, w - 10, sign.height));
    EXPECT_EQ(row.signViewFrame, ui::Rect(w - 10 - sign.width, 0, sign.width, sign.height));
    EXPECT_EQ(row.cellHeight, 5 + sign.height);
    // Pages 1 and 2 load when they first come to rest, so both are visited before their cells are
    // read.
    tapTab(*screen, 1);
    tapTab(*screen, 2);
    struct Case {
        int page;
        std::string price;
        bool usedMark;
        std::string_view signImage;
    };
    const std::vector<Case> cases{{0, "￥2.00", false, ZTCouponCellFrame::kAvailableImage},
                                  {1, "￥20.00", true, ZTCouponCellFrame::kUnavailableImage},
                                  {2, "￥10.00", false, ZTCouponCellFrame::kUnavailableImage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        auto table = screen->pageTable(c.page);
        // Cells are read after a layout pass, since the table's rows may have changed since the
        // last one.
        table->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<ZTCouponCell>(table->cellForRow({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->priceLabel()->text(), c.price);
        EXPECT_EQ(cell->usedSignView()->isHidden(), !c.usedMark);
        EXPECT_TRUE(cell->selectSign()->isHidden());
        EXPECT_EQ(cell->signView()->image().size(), ui::Image::named(c.signImage).size());
        const std::string period = cell->timeLimitLabel()->text();
        if (c.page == 2) {
            EXPECT_EQ(period, "已过期");
        } else {
            // "使用期限yyyy.MM.dd-yyyy.MM.dd"
            ASSERT_EQ(period.size(), std::string("使用期限").size() + 21);
            // Sizes and positions count bytes: the four characters of the prefix take 3 bytes each
            // in UTF-8, so the dates start at 12. Two dates of 10 and a hyphen make the 21. The
            // first dot then sits at 16, after the year, and the hyphen at 22, after the first
            // date.
            EXPECT_EQ(period.substr(0, 12), "使用期限");
            EXPECT_EQ(period[12 + 4], '.');
            EXPECT_EQ(period[12 + 10], '-');
        }
        if (c.usedMark) {
            const auto used = ui::Image::named(ZTCouponCellFrame::kUsedSignImage).size();
            EXPECT_EQ(cell->usedSignView()->frame(),
                      ui::Rect((sign.width - used.width) / 2, (sign.height - used.height) / 2, used.width,
                               used.height));
        }
    }
}

// Both sign pictures are one plain colour behind the price text, up to the
// widest price the coupons have: the perforation and the notches lie where
// the text is not.
TEST_F(CouponTest, TheSignPicturesArePlainBehindThePriceText)
{
    auto screen = browse();
    screen->pageTable(0)->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<ZTCouponCell>(screen->pageTable(0)->cellForRow({0, 0}));
    ASSERT_TRUE(cell);
    // The cell's own label does the measuring, so the text box comes from the font the screen
    // really uses.
    ui::Label& price = *cell->priceLabel();
    const ui::Rect bounds = price.bounds();
    for (const std::string_view name : {ZTCouponCellFrame::kAvailableImage, ZTCouponCellFrame::kUnavailableImage}) {
        const ui::Image sign = ui::Image::named(name);
        // Equal sizes let a point in the label stand for the same point in the picture. Without
        // this the pixel positions below would be off.
        ASSERT_EQ(sign.size(), bounds.size);
        const double scale = sign.scale();
        for (const char* text : {"￥20.00", "￥15.00", "￥8.00"}) {
            SCOPED_TRACE(std::string(name) + " " + text);
            price.setText(text);
            const ui::Size size = price.sizeThatFits({1000, 0});
            const double width = std::min(size.width, bounds.width());
            // The box is where the label draws centred text: a text 60 wide in bounds of 100
            // covers 20 to 80. Text wider than the label is cut to the label's width.
            const ui::Rect box{(bounds.width() - width) / 2, (bounds.height() - size.height) / 2, width, size.height};
            // The colour to compare with is taken at the middle of the box's top edge and must be
            // opaque, or a fully transparent area would pass as plain.
            const ui::Color plain = sign.pixel(static_cast<int>(box.midX() * scale), static_cast<int>(box.y() * scale));
            EXPECT_NEAR(plain.a, 1, 1e-9);
            int marked = 0;
            // Rounding outwards takes in pixels the box covers only in part: at scale 1 an edge
            // range of 10.4 to 20.2 checks pixels 10 to 20.
            for (int y = static_cast<int>(std::floor(box.y() * scale)); y < static_cast<int>(std::ceil(box.maxY() * scale)); ++y)
                for (int x = static_cast<int>(std::floor(box.x() * scale)); x < static_cast<int>(std::ceil(box.maxX() * scale)); ++x) {
                    const ui::Color c = sign.pixel(x, y);
                    // The largest difference of the four channels decides. The limit of 1.5 / 255
                    // forgives one step of an 8-bit channel, as rounding can cause, and counts a
                    // pixel from two steps on.
                    marked += std::max({std::abs(c.r - plain.r), std::abs(c.g - plain.g), std::abs(c.b - plain.b),
                                        std::abs(c.a - plain.a)}) > 1.5 / 255;
                }
            EXPECT_EQ(marked, 0) << "pixels of the sign's marks behind the text";
        }
    }
}

// Most cases call the delegate methods by hand, so that one event at a time meets a known state of
// the paging area. The swipe at the end runs the whole way from gesture to request.
TEST_F(CouponTest, APageSettlesOnlyWhenThePagingAreaIsAtRest)
{
    struct Case {
        const char* what;
        std::function<void(ZTCouponVC&, ui::ScrollView&)> event;
        bool settles;
    };
    const std::vector<Case> cases{
        {"end of deceleration at rest", [](ZTCouponVC& s, ui::ScrollView& b) { s.scrollViewDidEndDecelerating(b); },
         true},
        {"end of a scrolling animation", [](ZTCouponVC& s, ui::ScrollView& b) { s.scrollViewDidEndScrollingAnimation(b); },
         true},
        {"a drag ended without deceleration",
         [](ZTCouponVC& s, ui::ScrollView& b) { s.scrollViewDidEndDragging(b, false); }, true},
        {"a drag ended into a deceleration",
         [](ZTCouponVC& s, ui::ScrollView& b) { s.scrollViewDidEndDragging(b, true); }, false},
        {"while dragging and tracking",
         [](ZTCouponVC& s, ui::ScrollView& b) {
             // The callback arrives while a finger is down, so the area is not at rest, whatever
             // the callback's name says.
             b.beginDragging();
             s.scrollViewDidEndDecelerating(b);
             // The finger lifts unheard.
             b.setDelegate({});
             // With the delegate gone, lifting the finger cannot send an end of drag that would
             // settle the page after all and spoil the case.
             b.endDragging({});
         },
         false},
        {"while decelerating",
         [](ZTCouponVC& s, ui::ScrollView& b) {
             // The drag is let go with speed, and the assertion makes sure that the area is still
             // moving when the callback arrives.
             ScrollDriver::drag(b, {-20, 0}, {-2000, 0});
             ASSERT_TRUE(b.isDecelerating());
             s.scrollViewDidEndScrollingAnimation(b);
             // The motion is stopped by hand: left to run out during settle(), it would end with
             // an event of its own that may settle the page.
             b.stopScrolling();
             b.setContentOffset({W(), 0});
         },
         false},
        {"a table's own deceleration",
         [](ZTCouponVC& s, ui::ScrollView&) { s.scrollViewDidEndDecelerating(*s.midView()); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = browse();
        // Opening the screen already asked for the first page. Clearing the log leaves only what
        // the event causes to be counted.
        server->clearLog();
        auto& base = *screen->baseView();
        // The area stands on the second page before the event, so whether the tab changes and the
        // page loads depends on the event alone.
        base.setContentOffset({W(), 0});
        c.event(*screen, base);
        settle();
        EXPECT_EQ(listRequests(), c.settles ? 1u : 0u);
        EXPECT_EQ(tabsSelected(*screen), (std::vector<bool>{!c.settles, c.settles, false}));
        EXPECT_EQ(screen->midFrames().size(), c.settles ? 2u : 0u);
    }

    // A real swipe: the paging area comes to rest on the next page and loads it.
    auto screen = browse();
    server->clearLog();
    // Let go past the middle with speed, the area ends exactly one page on, and the delegate calls
    // come from the scroll view itself.
    ScrollDriver::fling(*screen->baseView(), {W() * 0.6, 0}, {1500, 0});
    settle();
    EXPECT_EQ(screen->baseView()->contentOffset().x, W());
    ASSERT_EQ(listRequests(), 1u);
    EXPECT_EQ(asked(kList).front().queryValue("is_used"), "1");
    EXPECT_EQ(tabsSelected(*screen), (std::vector<bool>{false, true, false}));
}

TEST_F(CouponTest, TabsScrollToTheirPageAndAnEmptyPageIsAskedForAtEverySettle)
{
    auto screen = browse();
    // No expired coupons in this test.
    server->withState([](Json& s) {
        // The coupons are dropped after the first page has loaded, so its rows stay. Without cp03
        // and cp16 the expired page has nothing to show at any visit.
        Json kept = Json::array();
        for (const auto& c : s["store"]["coupons"])
            if (c["id"] != "cp03" && c["id"] != "cp16")
                kept.push_back(c);
        s["store"]["coupons"] = kept;
    });
    server->clearLog();
    // The expired page sends "0" for "is_used" as the first page does. The value tells it from the
    // used page, and the offset and tab checks tell it from the first.
    struct Step {
        int tab;
        std::optional<std::string> asked; // the "is_used" of the page asked for, if any
    };
    // A page without rows is asked for again at each settle, so tab 2 causes a request all three
    // times. Tab 1 causes one at its first visit only, and tab 0 none, since its rows came when
    // the screen opened.
    const std::vector<Step> steps{
        {2, "0"},          // the expired page, empty
        {1, "1"},          // the used page
        {2, "0"},          // still empty: asked again
        {1, std::nullopt}, // holds rows
        {0, std::nullopt},
        {2, "0"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const auto before = listRequests();
        tapTab(*screen, steps[i].tab);
        EXPECT_EQ(screen->baseView()->contentOffset().x, W() * steps[i].tab);
        std::vector<bool> selected(3, false);
        selected[static_cast<std::size_t>(steps[i].tab)] = true;
        EXPECT_EQ(tabsSelected(*screen), selected);
        // An assertion, because reading the last request afterwards makes sense only if this step
        // sent one.
        ASSERT_EQ(listRequests(), before + (steps[i].asked ? 1 : 0));
        if (steps[i].asked) {
            EXPECT_EQ(asked(kList).back().queryValue("is_used"), steps[i].asked);
            // Even a repeated request starts from the beginning, as there are no rows to skip.
            EXPECT_FALSE(asked(kList).back().queryValue("skip"));
        }
    }
    EXPECT_TRUE(screen->rightFrames().empty());
    EXPECT_EQ(screen->midFrames().size(), 2u);
}

// The screen is left on its used page, so the reload must pick the first page by itself and not
// the one showing.
TEST_F(CouponTest, AnExchangeReloadsOnlyTheFirstPageOfTheCoveredScreen)
{
    auto screen = browse();
    tapTab(*screen, 1);
    // Kept to show below that the new coupon goes in front and the former first row moves to index
    // 1.
    const auto firstIds = ids(screen->leftFrames());
    server->clearLog();

    rightButton(*screen)->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    auto exchange = std::dynamic_pointer_cast<ZTExchangeCouponVC>(nav->topViewController());
    ASSERT_TRUE(exchange);
    exchange->tableView()->tapRow({0, 1});
    // The tap on the row only brings up the question; the exchange goes ahead with "确定".
    ASSERT_TRUE(ui::AlertView::topAlert());
    ui::AlertView::topAlert()->pressButtonWithTitle("确定");
    settle();

    EXPECT_EQ(nav->topViewController(), exchange);
    // The reload's answer hides the window's heads-up; the toast is the screen's.
    EXPECT_EQ(shownTexts(exchange->view()), std::vector<std::string>{"兑换成功"});
    const auto list = asked(kList);
    // The log was cleared before the exchange, so this one request is the reload, and the other
    // pages asked for nothing.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().queryValue("is_used"), "0");
    EXPECT_EQ(list.front().queryValue("is_expired"), "0");
    EXPECT_FALSE(list.front().queryValue("skip"));
    // Still 10, since the reload fetches one page: the new coupon takes the first place and the
    // former tenth row falls off the end.
    ASSERT_EQ(screen->leftFrames().size(), 10u);
    const auto& head = *screen->leftFrames().front()->couponEntity();
    EXPECT_EQ(head.name, "5元通用券");
    EXPECT_EQ(ids(screen->leftFrames())[1], firstIds[0]);
    EXPECT_EQ(screen->midFrames().size(), 2u);
}

// Two requests for the same page overlap here, and the one sent first is answered last.
TEST_F(CouponTest, ANextPageAskedBeforeAReloadIsDropped)
{
    auto screen = browse();
    // The next page waits; the exchange's reload answers at once.
    server->route(Service::Community, "GET", std::string(kList), [](const sandbox::RecordedRequest& req, sandbox::Sandbox&) {
        Json coupons = Json::array();
        // A "skip" marks the next page. That one gets two "late" coupons and a held reply, while
        // the reload gets three "new" ones at once.
        const bool next = req.queryValue("skip").has_value();
        for (int i = 0; i < (next ? 2 : 3); ++i)
            coupons.push_back({{"id", (next ? "late" : "new") + std::to_string(i)}, {"name", "券"}});
        auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, Json{{"coupons", coupons}}));
        reply.hold = next;
        return reply;
    });
    screen->leftLoadMore();
    // The second request, after the one from opening, has to reach the service before the reload
    // starts; otherwise the two would not overlap.
    ASSERT_TRUE(waitFor([&] { return listRequests() == 2; }));
    // Posting the notification directly replaces the walk through the exchange screen.
    fnd::NotificationCenter::defaultCenter().post(ZTExchangeCouponVC::kExchangeCouponSuccessNotification);
    // The screen held 10 rows, so 3 can only be the reload's answer, come in while the other is
    // held.
    ASSERT_TRUE(waitFor([&] { return screen->leftFrames().size() == 3; }));
    EXPECT_EQ(ids(screen->leftFrames()), (std::vector<std::string>{"new0", "new1", "new2"}));

    server->releaseHeldReplies();
    settle();
    // Had the late answer been added, there would be 5 rows, with "late0" and "late1" at the end.
    EXPECT_EQ(ids(screen->leftFrames()), (std::vector<std::string>{"new0", "new1", "new2"}));
    // The answer is dropped but the footer must still stop, or it would go on showing a load that
    // is over.
    EXPECT_FALSE(kit::refreshFooter(*screen->leftView())->isRefreshing());
}

// The amount chosen so far is tested against the maximum, without the coupon being tapped. The
// last coupon accepted may therefore carry the sum past it.
TEST_F(CouponTest, ChoiceModeChoosesWithinTheMaximumTestedBeforeAdding)
{
    auto screen = choose(10, 0);
    ASSERT_EQ(listRequests(), 1u);
    EXPECT_EQ(asked(kList).front().queryValue("is_usable"), "1");
    EXPECT_EQ(screen->tipLabel()->text(), "最多抵用10.00元（已选0.00元）");
    EXPECT_FALSE(screen->isFirstLoad());

    // With a maximum of 10: at 0 cp08 is taken and makes 8; 8 is still below 10, so cp05 is taken
    // and makes 13; at 13 cp13 is refused with the toast. Tapping cp08 again takes its 8 off and
    // leaves 5.
    struct Step {
        const char* coupon;
        std::string tip;
        std::vector<std::string> chosen;
        std::optional<std::string> toast;
    };
    // cp08 is 8 yuan, cp05 5, cp13 15.
    const std::vector<Step> steps{
        {"cp08", "最多抵用10.00元（已选8.00元）", {"cp08"}, std::nullopt},
        {"cp05", "最多抵用10.00元（已选13.00元）", {"cp08", "cp05"}, std::nullopt},
        {"cp13", "最多抵用10.00元（已选13.00元）", {"cp08", "cp05"}, "最多可抵用10.00元"},
        {"cp08", "最多抵用10.00元（已选5.00元）", {"cp05"}, std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tip);
        tapCoupon(*screen, step.coupon);
        EXPECT_EQ(screen->tipLabel()->text(), step.tip);
        std::vector<std::string> chosen;
        for (const auto& c : screen->selectCoupons())
            chosen.push_back(c->id.value_or(""));
        // The list keeps the order of the taps, so taking out the first coupon moves the second
        // up.
        EXPECT_EQ(chosen, step.chosen);
        if (step.toast) {
            EXPECT_EQ(shownTexts(), std::vector<std::string>{*step.toast});
        }
        const auto& frame = *screen->leftFrames()[static_cast<std::size_t>(rowOf(*screen, step.coupon))];
        const bool isChosen = std::find(chosen.begin(), chosen.end(), step.coupon) != chosen.end();
        EXPECT_EQ(frame.isSelected, isChosen);
        // The cell is fetched after the tap, so the mark is checked in what the table shows now
        // and not just in the frame.
        auto cell = std::dynamic_pointer_cast<ZTCouponCell>(
            screen->leftView()->cellForRow({0, rowOf(*screen, step.coupon)}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->selectSign()->isHidden(), !isChosen);
    }

    // Chosen coupons stay chosen across a refresh.
    screen->leftRefresh();
    settle();
    EXPECT_TRUE(screen->leftFrames()[static_cast<std::size_t>(rowOf(*screen, "cp05"))]->isSelected);
    // cp05 arrives a second time with the refresh, yet the amount stays at 5 and is not counted up
    // to 10.
    EXPECT_EQ(screen->tipLabel()->text(), "最多抵用10.00元（已选5.00元）");

    const ui::Rect shown = screen->view()->bounds();
    // The 108 is the bar's 64 and the footer's 44. On a screen 568 high the area is 460 high and
    // ends at 524, exactly where the footer starts.
    EXPECT_EQ(screen->baseView()->frame(), ui::Rect(0, 64, shown.width(), ui::Screen::main().bounds().height() - 108));
    EXPECT_EQ(screen->leftView()->frame().minY(), 30);
    EXPECT_EQ(screen->footerView()->frame(), ui::Rect(0, ui::Screen::main().bounds().height() - 44, W(), 44));
    // Brings the chosen row into view, so that the snapshot shows a chosen coupon.
    screen->leftView()->scrollToRow({0, rowOf(*screen, "cp05")}, ui::TableViewScrollPosition::Middle, false);
    pgtest::snapshotScreen(home(), "coupons-choice.png");
}

TEST_F(CouponTest, CouponsChosenEarlierArriveChosenOnlyOnTheFirstPage)
{
    // cp14 (6 yuan) comes with the first page, cp01 only with the second.
    auto screen = choose(10, 10, {"cp14", "cp01"});
    // The 10 handed in plus the 6 of cp14 makes 16. cp01 has not arrived and adds nothing.
    EXPECT_EQ(screen->tipLabel()->text(), "最多抵用10.00元（已选16.00元）");
    EXPECT_TRUE(screen->leftFrames()[static_cast<std::size_t>(rowOf(*screen, "cp14"))]->isSelected);

    // 16 is already over the maximum of 10, so the tap is refused and cp14 stays the one coupon
    // chosen.
    tapCoupon(*screen, "cp08");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"最多可抵用10.00元"});
    EXPECT_EQ(screen->selectCoupons().size(), 1u);

    screen->leftLoadMore();
    settle();
    ASSERT_EQ(screen->leftFrames().size(), 11u);
    // An id handed in counts only while the first page is taken in. cp01 comes with the eleventh
    // row, stays unchosen, and leaves the amount at 16.
    EXPECT_FALSE(screen->leftFrames()[static_cast<std::size_t>(rowOf(*screen, "cp01"))]->isSelected);
    EXPECT_EQ(screen->selectCoupons().size(), 1u);
    EXPECT_EQ(screen->tipLabel()->text(), "最多抵用10.00元（已选16.00元）");
}

TEST_F(CouponTest, DonePostsTheChosenCouponsAndBackPostsNothing)
{
    for (bool done : {true, false}) {
        SCOPED_TRACE(done);
        // The two coupons make 5 + 6 = 11, below the maximum of 20, so both taps are accepted.
        auto screen = choose(20, 0);
        tapCoupon(*screen, "cp05");
        tapCoupon(*screen, "cp14");
        std::vector<std::vector<std::string>> posted;
        // The callback writes to posted by reference. The token is declared after it and so is
        // destroyed before it at the end of each round.
        auto token = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(ZTCouponVC::kSelectCouponNotification), [&](const fnd::Notification& n) {
                std::vector<std::string> list;
                // The value form of any_cast throws for another type, so this also checks that the
                // notification carries the coupon list itself.
                for (const auto& c : std::any_cast<ZTCouponVC::Coupons>(n.object))
                    list.push_back(c->id.value_or(""));
                posted.push_back(list);
            });
        if (done)
            rightButton(*screen)->sendActions(ui::ControlEvent::TouchUpInside);
        else
            screen->backButton()->sendActions(ui::ControlEvent::TouchUpInside);
        pump();
        // Both ways out close the screen; only the notification tells them apart. Done sends one
        // post with both coupons in the order they were tapped, not one post for each.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        if (done)
            EXPECT_EQ(posted, (std::vector<std::vector<std::string>>{{"cp05", "cp14"}}));
        else
            EXPECT_TRUE(posted.empty());
    }
}

} // namespace

// The order card's layouts and views: heights, goods rows, the foot line's
// total and the action bar of each status.
#include "app/orders/list/ZTOrderStatus.h"
#include "app/orders/list/ZTPurchasedContentView.h"
#include "app/orders/list/ZTPurchasedDetailCell.h"
#include "app/orders/list/ZTPurchasedDetailCellFrame.h"
#include "app/orders/list/ZTPurchasedFootDockView.h"
#include "app/orders/list/ZTPurchasedFootDockViewExtend.h"
#include "app/orders/list/ZTPurchasedTopDockView.h"
#include "app/service/entity/ZTAmountEntity.h"
#include "app/store/goods/ZTCommentEditVC.h"
#include "app/store/goods/ZTGoodsInfoVC.h"
#include "app/store/goods/ZTStoreGoodsInfoVC.h"
#include "tests/app_orderlist/OrderListTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace orderlisttest;
using ZTOrderStatus::Action;

// The event the buttons act on; the tests both send it and count the actions registered for it.
constexpr auto kTap = ui::ControlEvent::TouchUpInside;

// Expected heights are worked out from the font itself, so they do not depend on one platform's
// line height.
double L(double size) { return ui::Font::systemFont(size).lineHeight(); }

// The shown buttons of a bar, left to right: title and left edge.
std::vector<std::pair<std::string, double>> shownButtons(const ZTPurchasedFootDockViewExtend& bar)
{
    std::vector<std::pair<std::string, double>> out;
    // Walks the buttons by action number, which says nothing about their place in the bar; the
    // sort by left edge below gives the order a user sees.
    for (int i = 0; i < ZTPurchasedFootDockViewExtend::kActionCount; ++i) {
        const auto& b = bar.button(static_cast<Action>(i));
        if (!b->isHidden())
            out.emplace_back(b->title(ui::ControlState::Normal).value_or(""), b->frame().x());
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return out;
}

// Adds nothing to OrderListTest but a suite name. Most tests here feed a made-up order straight to
// a layout or view and compare frames and texts, without opening the list.
class OrderCardTest : public OrderListTest {};

TEST_F(OrderCardTest, CardHeightsFollowTheGoodsLinesAndTheActionBar)
{
    struct Case {
        const char* what;
        int platform;
        int lines;
        double height;
        bool bar;
    };
    const std::vector<Case> cases{{"own store, two lines", 2, 2, 239, true},
                                  {"outside shop, one line", 1, 1, 137, false},
                                  {"another platform, no lines", 0, 0, 70, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::shared_ptr<ZTOrderDetailEntity>> lines;
        for (int i = 0; i < c.lines; ++i)
            lines.push_back(line("茶", 1, 1));
        ZTPurchasedCellFrame frame;
        frame.setOrderEntity(order(c.platform, 0, lines));
        EXPECT_DOUBLE_EQ(frame.cellHeight, c.height);
        EXPECT_EQ(frame.topDockFrame, (ui::Rect{0, 10, W(), 30}));
        EXPECT_EQ(frame.contentViewFrame, (ui::Rect{0, 40, W(), 67.0 * c.lines}));
        EXPECT_EQ(frame.footDockFrame, (ui::Rect{0, 40 + 67.0 * c.lines, W(), 30}));
        // An empty frame is how the layout says that the card has no action bar.
        EXPECT_EQ(frame.footDockExtendFrame.isEmpty(), !c.bar);
    }
}

TEST_F(OrderCardTest, GoodsRowPlacesAOneLineNameHalfALineLowerThanATwoLineName)
{
    const double L12 = L(12), L10 = L(10);
    struct Case {
        const char* what;
        std::string name;
        double y;
        double height;
    };
    // 120 characters are meant to need far more than two lines, so the case shows the cap at two.
    std::string longName;
    for (int i = 0; i < 60; ++i)
        longName += "龙井";
    // The name has room for two lines from y 6 on. A single line is centred in it: it starts at 6
    // plus half of the one line left over.
    const std::vector<Case> cases{{"one line", "茶", L12 / 2 + 6, L12}, {"two lines at most", longName, 6, 2 * L12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZTPurchasedDetailCellFrame frame;
        // 12.5 is exact as a float, so the price text is 12.50 without any rounding in play.
        frame.setDetailEntity(line(c.name, 12.5f, 3));
        EXPECT_DOUBLE_EQ(frame.nameLabelFrame.x(), 65);
        // The name starts at 65, which is the icon's 6 + 53 and a gap of 6, and ends at 65 + W -
        // 71 = W - 6, the same margin at the right.
        EXPECT_DOUBLE_EQ(frame.nameLabelFrame.width(), W() - 71);
        EXPECT_NEAR(frame.nameLabelFrame.y(), c.y, 1e-9);
        EXPECT_NEAR(frame.nameLabelFrame.height(), c.height, 0.5);
        EXPECT_DOUBLE_EQ(frame.priceLabelFrame.y(), frame.nameLabelFrame.maxY() + 4);
        EXPECT_DOUBLE_EQ(frame.priceLabelFrame.height(), L10);
        EXPECT_DOUBLE_EQ(frame.priceLabelFrame.width(), ui::Font::systemFont(10).widthOf("￥12.50"));
        EXPECT_DOUBLE_EQ(frame.numberLabelFrame.x(), frame.priceLabelFrame.maxX() + 6);
        EXPECT_EQ(frame.iconViewFrame, (ui::Rect{6, 6, 53, 53}));
        // Both buttons are 57 wide with a gap of 6, hence steps of 63 from the right edge: one
        // starts at W - 63, the other at W - 126.
        EXPECT_EQ(frame.reportButtonFrame, (ui::Rect{W() - 63, 36, 57, 25}));
        EXPECT_EQ(frame.commentButtonFrame, (ui::Rect{W() - 126, 36, 57, 25}));
        // The buttons end at 36 + 25 = 61 and 6 follow. The height is the same for short and long
        // names, which the card relies on when it counts 67 for each line.
        EXPECT_DOUBLE_EQ(frame.cellHeight, 67);
    }
}

TEST_F(OrderCardTest, ActionBarShowsTheButtonsOfTheStatusFromTheRight)
{
    const double w = W();
    struct Case {
        int status;
        std::vector<std::string> titles;
    };
    // Titles as read from left to right. The bar is filled from the right, so the last title is
    // the one at the edge; 35 and -1 leave the bar without buttons.
    const std::vector<Case> cases{
        {0, {"联系客服", "取消订单", "编辑订单", "去支付"}},
        {10, {"联系客服"}},
        {20, {"联系客服"}},
        {30, {"联系客服", "查看物流", "确认收货"}},
        {35, {}},
        {40, {"联系客服", "申请退货"}},
        {45, {"联系客服"}},
        {50, {"删除订单"}},
        {60, {"删除订单"}},
        {70, {"删除订单"}},
        {80, {"删除订单"}},
        {-1, {}},
    };
    auto bar = std::make_shared<ZTPurchasedFootDockViewExtend>();
    // One bar refilled for every status: nothing of the previous one stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        bar->setOrderEntity(order(2, c.status, {line("茶", 1, 1)}));
        const auto shown = shownButtons(*bar);
        // Must stop the test on a mismatch, because the loop uses the index for the titles too.
        ASSERT_EQ(shown.size(), c.titles.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].first, c.titles[i]);
            // With three buttons the left edges are w - 189, w - 126 and w - 63, so a hidden
            // button leaves no hole.
            EXPECT_DOUBLE_EQ(shown[i].second, w - 63.0 * static_cast<double>(c.titles.size() - i));
        }
    }
    // The bar was last filled for status -1, which hid everything; the buttons have to come back.
    bar->setOrderEntity(order(2, 0, {}));
    const auto& pay = bar->button(Action::Pay);
    // 5 above and 5 below the 25 of the button fill the bar's height of 35.
    EXPECT_EQ(pay->frame(), (ui::Rect{w - 63, 5, 57, 25}));
    // Payment stands out by having no outline, while cancelling is drawn with a border of 1.
    EXPECT_DOUBLE_EQ(pay->layer().borderWidth, 0);
    EXPECT_DOUBLE_EQ(bar->button(Action::Cancel)->layer().borderWidth, 1);
    EXPECT_DOUBLE_EQ(bar->button(Action::Cancel)->layer().cornerRadius, 4);
}

TEST_F(OrderCardTest, GoodsRowsOfferRatingOnlyForReceivedAndCompletedOrders)
{
    auto screen = open();
    auto content = ZTPurchasedContentView::make();
    content->setFrame({0, 0, W(), 67});
    // The row's buttons and taps open their screens from this parent, so it has to be on the
    // navigation stack.
    content->setParentVC(screen);
    // In the window the table gets laid out and has a row to give back.
    window->addSubview(content);

    auto received = order(2, 40, {line("茶", 1, 1)}, "ZT40");
    // The fourth argument makes the goods an outside shop's, although the order itself is the own
    // store's; the taps further down depend on that.
    auto sent = order(2, 30, {line("壶", 1, 1, 1)}, "ZT30");
    // Lays the table out before asking for the cell, since each refill may have changed the row.
    auto row = [&] {
        content->tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZTPurchasedDetailCell>(content->tableView()->cellForRow({0, 0}));
    };
    struct Step {
        std::shared_ptr<ZTInnerOrderEntity> order;
        bool scored;
        std::optional<std::string> rating; // the rating button's title when shown
        bool goodsButton;
    };
    // The same reused row: received, received and rated, sent, received again.
    const std::vector<Step> steps{{received, false, "前往评分", false},
                                  {received, true, "已评分", false},
                                  {sent, false, std::nullopt, true},
                                  {received, false, "前往评分", false}};
    std::shared_ptr<ZTPurchasedDetailCell> first;
    for (const auto& step : steps) {
        // Set on the shared goods before the order is handed over, because the row reads it while
        // it is being filled.
        step.order->details[0]->good->is_score = step.scored;
        content->setOrderEntity(step.order);
        auto cell = row();
        ASSERT_TRUE(cell);
        if (!first)
            first = cell;
        EXPECT_EQ(cell, first) << "the row is reused";
        EXPECT_EQ(!cell->commentButton()->isHidden(), step.rating.has_value());
        EXPECT_EQ(!cell->reportButton()->isHidden(), step.goodsButton);
        EXPECT_EQ(!cell->lineView()->isHidden(), step.goodsButton);
        if (step.rating) {
            EXPECT_EQ(cell->commentButton()->title(ui::ControlState::Normal), *step.rating);
            // When only rating is offered the button moves to the right edge, W - 63, instead of
            // the W - 126 that the layout reserves beside the other button.
            EXPECT_EQ(cell->commentButton()->frame(), (ui::Rect{W() - 63, 36, 57, 25}));
            // A rated row keeps its button but no action. Exactly 1 otherwise matters on a reused
            // row: an action left over from an earlier fill would open the editor twice for one
            // tap.
            EXPECT_EQ(cell->commentButton()->actionCount(kTap), step.scored ? 0u : 1u);
            EXPECT_EQ(cell->reportButton()->actionCount(kTap), 0u);
        } else {
            EXPECT_EQ(cell->reportButton()->title(ui::ControlState::Normal), "查看商品");
            EXPECT_EQ(cell->reportButton()->actionCount(kTap), 1u);
            EXPECT_EQ(cell->commentButton()->actionCount(kTap), 0u);
        }
    }

    // "前往评分" opens the editor for the goods; "查看商品" the own-store page
    // even for an outside shop's goods; a tap beside the button the page by platform.
    row()->commentButton()->sendActions(kTap);
    auto editor = std::dynamic_pointer_cast<ZTCommentEditVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    // The editor gets the very goods object of the order, not a copy.
    EXPECT_EQ(editor->goodsEntity(), received->details[0]->good);
    // Each screen is popped before the next press, so the top of the stack shows what that press
    // opened.
    nav->popViewController(false);
    content->setOrderEntity(sent);
    row()->reportButton()->sendActions(kTap);
    auto page = std::dynamic_pointer_cast<ZTStoreGoodsInfoVC>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->goodsEntity(), sent->details[0]->good);
    nav->popViewController(false);
    content->tableView()->tapRow({0, 0});
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTGoodsInfoVC>(nav->topViewController()));
    nav->popViewController(false);
    // For platform 3 a tap on the row opens nothing, so the list stays on top.
    sent->details[0]->good->platform = 3;
    content->tableView()->tapRow({0, 0});
    EXPECT_EQ(nav->topViewController(), screen);
    // The window belongs to the fixture, so the view is taken out again at the end.
    content->removeFromSuperview();
}

TEST_F(OrderCardTest, FootTotalIsThePayAmountOfTheOwnStoreAndTheSumOfLinesElsewhere)
{
    auto own = order(2, 0, {line("茶", 19.9f, 3), line("壶", 0.1f, 1)});
    own->settlement_detail = std::make_shared<ZTAmountEntity>();
    // The lines add up to 59.80. The settled amount differs on purpose, so the text shows which of
    // the two was used.
    own->settlement_detail->pay_amount = 52.3f;
    auto outside = order(1, 70, {line("膜", 19.9f, 3), line("音箱", 0.1f, 1)});
    // Without a settlement the own store shows zero and does not fall back to the line's 5.00.
    auto unsettled = order(2, 0, {line("茶", 5, 1)});
    struct Case {
        const char* what;
        std::shared_ptr<ZTInnerOrderEntity> order;
        std::string text;
        bool insetLine;
    };
    const std::vector<Case> cases{{"own store: the server's amount", own, "￥52.30", true},
                                  {"outside shop: 3 x 19.90 + 0.10 in fen", outside, "￥59.80", false},
                                  {"own store without settlement", unsettled, "￥0.00", true}};
    auto foot = std::make_shared<ZTPurchasedFootDockView>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        foot->setOrderEntity(c.order);
        EXPECT_EQ(foot->totalLabel()->text(), c.text);
        const double width = ui::Font::systemFont(14).widthOf(c.text);
        // The total is set against the right margin of 6 by its measured width, and the caption
        // ends where it begins; a longer amount pushes both to the left.
        EXPECT_DOUBLE_EQ(foot->totalLabel()->frame().x(), W() - 6 - width);
        EXPECT_DOUBLE_EQ(foot->captionLabel()->frame().maxX(), foot->totalLabel()->frame().x());
        EXPECT_EQ(foot->captionLabel()->text(), "共计：");
        // In the own store the action bar follows, so the line is a divider set in by 6 at each
        // side; elsewhere it closes the card at full width. 29.5 + 0.5 is the foot's height of 30.
        EXPECT_EQ(foot->lineView()->frame(), c.insetLine ? (ui::Rect{6, 29.5, W() - 12, 0.5}) : (ui::Rect{0, 29.5, W(), 0.5}));
    }
    // Absurd amounts saturate instead of wrapping.
    auto huge = order(1, 70, {line("膜", 1e17f, 1000), line("膜", 1e17f, 1000)});
    // 1e17 yuan is 1e19 fen, already above the int64 limit of about 9.2e18 before the count of
    // 1000 and the second line come in, so price, product and sum all need the limit.
    EXPECT_EQ(ZTPurchasedFootDockView::totalFen(*huge), INT64_MAX);
}

TEST_F(OrderCardTest, HeadLineShowsTheNumberAndTheStatusTextAtTheRight)
{
    auto head = std::make_shared<ZTPurchasedTopDockView>();
    auto o = order(2, 30, {}, "ZT20261205000105");
    // The text at the right is the order's own message, so it has to be set before the view is
    // filled.
    o->status_message = "待收货";
    head->setOrderEntity(o);
    EXPECT_EQ(head->orderNumberLabel()->text(), "订单号:ZT20261205000105");
    EXPECT_DOUBLE_EQ(head->orderNumberLabel()->frame().x(), head->iconView()->frame().maxX() + 4);
    EXPECT_EQ(head->statusLabel()->text(), "待收货");
    // Right-aligned by its end, so a longer status text grows to the left.
    EXPECT_DOUBLE_EQ(head->statusLabel()->frame().maxX(), W() - 6);
    EXPECT_DOUBLE_EQ(head->iconView()->frame().x(), 6);
}

} // namespace

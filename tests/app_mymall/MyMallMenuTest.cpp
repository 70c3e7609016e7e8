// The my-mall menu: its four rows and their separators, and what each tap
// opens (the orders list, the favourite goods, the address list to manage,
// or only a toast for the coupons).
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/coupon/ZTCouponVC.h"
#include "app/orders/coupon/ZTUserStoreInfoVC.h"
#include "app/orders/coupon/ZTUserStoreTableViewCell.h"
#include "app/orders/list/ZTPurchasedGoodsVC.h"
#include "app/store/lists/ZTCollectedGoodsVC.h"
#include "tests/app_mymall/MyMallTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <functional>
#include <string>

namespace {

using namespace mymalltest;

// Measures the rows of a table menu, then taps each one and looks at what ends up on top of the
// stack. menu() pushes a new screen for each use, row() gives a cell in its own class, and
// titleOf() reads the title from the screen's own bar. The taps run from one table of cases, in
// which each row index has a function that judges the top screen, the menu and the texts shown.
class MyMallMenuTest : public MyMallScreenTest {
protected:
    std::shared_ptr<ZTUserStoreInfoVC> menu()
    {
        return push<ZTUserStoreInfoVC>([](ZTUserStoreInfoVC&) {});
    }
    // Null when the table has no such cell or it is of another class, so callers assert before
    // using it.
    static std::shared_ptr<ZTUserStoreTableViewCell> row(ZTUserStoreInfoVC& screen, int index)
    {
        return std::dynamic_pointer_cast<ZTUserStoreTableViewCell>(screen.tableView()->cellForRow({0, index}));
    }
    static std::string titleOf(const ui::ViewController& screen)
    {
        // A screen of another base class, or one whose title view is no label, gives an empty
        // string, so a wrong screen fails the comparison of titles instead of crashing.
        auto base = dynamic_cast<const BaseViewController*>(&screen);
        auto label = base ? std::dynamic_pointer_cast<ui::Label>(base->navigationbar()->titleView()) : nullptr;
        return label ? label->text() : std::string();
    }
};

TEST_F(MyMallMenuTest, FourRowsOf46PointsInTheirOrder)
{
    auto screen = menu();
    EXPECT_EQ(titleOf(*screen), "我的商城");
    auto table = screen->tableView();
    const ui::Rect bounds = screen->view()->bounds();
    EXPECT_EQ(table->frame(), ui::Rect(0, 64, bounds.width(), bounds.height()));
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table->backgroundColor(), ui::Color::rgb(248, 248, 248));
    ASSERT_TRUE(table->tableFooterView());
    EXPECT_TRUE(table->tableFooterView()->subviews().empty());

    const std::vector<std::string> titles = {"我的订单", "收藏商品", "地址管理", "我的代金券"};
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    // Taken from the image itself, so the accessory has to show the chevron at its natural size.
    const ui::Size chevron = ui::Image::named("store_cell_accessory").size();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Rows follow each other without gaps: row 3 starts at 138 and ends at 184.
        EXPECT_EQ(table->rectForRow({0, i}), ui::Rect(0, 46.0 * i, bounds.width(), 46));
        auto cell = row(*screen, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "Cell");
        EXPECT_EQ(cell->style(), ui::TableViewCellStyle::Subtitle);
        EXPECT_EQ(cell->textLabel()->text(), titles[static_cast<std::size_t>(i)]);
        EXPECT_EQ(cell->textLabel()->font(), ui::Font::systemFont(14));
        EXPECT_EQ(cell->textLabel()->textColor(), ui::Color::black());
        auto accessory = std::dynamic_pointer_cast<ui::ImageView>(cell->accessoryView());
        ASSERT_TRUE(accessory);
        EXPECT_EQ(accessory->frame().size, chevron);
        // Only index 3 is marked as last; its separator is the one that spans the full width.
        EXPECT_EQ(cell->isLast(), i == 3);
        EXPECT_EQ(cell->separator()->superview(), cell->contentView());
        EXPECT_EQ(cell->separator()->backgroundColor(), ui::Color::rgb(229, 229, 229));
    }
    pgtest::snapshotScreen(home(), "my-mall.png");
}

TEST_F(MyMallMenuTest, OnlyTheLastSeparatorSpansTheScreen)
{
    for (const double width : {320.0, 375.0}) {
        SCOPED_TRACE(width);
        // Set before the menu is made, so that the new screen is built for this width. 320 goes
        // with a height of 568, 375 with 667.
        ui::Screen::main().configure({width, width == 320 ? 568.0 : 667.0}, 2);
        auto screen = menu();
        // The separators are measured right away, so any layout still pending has to be done
        // first.
        window->layoutIfNeeded();
        // On the row's lowest point: set while the new cell was 44 high.
        EXPECT_EQ(row(*screen, 3)->separator()->frame(), ui::Rect(0, 45, width, 1));
        // From under the title (15) to 3 points before the chevron's right edge (15 from the row's).
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(row(*screen, i)->separator()->frame(), ui::Rect(15, 45, width - 33, 1)) << "row " << i;
    }
}

TEST_F(MyMallMenuTest, EachRowOpensItsScreenAndTheCouponsRowOnlyAToast)
{
    // What shows after the tap: the top screen and the heads-up texts.
    using Check = std::function<void(const std::shared_ptr<ui::ViewController>& top, const ZTUserStoreInfoVC& menu,
                                     const std::vector<std::string>& toasts)>;
    // A failed ASSERT inside a check returns from that check alone, so the loop still goes on to
    // the next row.
    const std::vector<std::pair<int, Check>> cases = {
        {0,
         [](const auto& top, const auto&, const auto&) {
             auto orders = std::dynamic_pointer_cast<ZTPurchasedGoodsVC>(top);
             ASSERT_TRUE(orders);
             EXPECT_EQ(titleOf(*orders), "我的订单");
             // The list has to hold orders by now, which shows that the screen was opened and also
             // loaded from the sandbox.
             EXPECT_FALSE(orders->showOrderFrames().empty());
         }},
        {1,
         [](const auto& top, const auto&, const auto&) {
             auto favourites = std::dynamic_pointer_cast<ZTCollectedGoodsVC>(top);
             ASSERT_TRUE(favourites);
             EXPECT_EQ(titleOf(*favourites), "我收藏的宝贝");
         }},
        {2,
         [](const auto& top, const auto&, const auto&) {
             auto list = std::dynamic_pointer_cast<ZTAddressListVC>(top);
             ASSERT_TRUE(list);
             // The same screen class can be opened with or without editing; from this menu it has
             // to be with it.
             EXPECT_TRUE(list->isShowEditing());
             EXPECT_EQ(titleOf(*list), "地址管理");
             EXPECT_FALSE(list->cellFrames().empty());
         }},
        {3,
         [](const auto& top, const auto& menu, const auto& toasts) {
             // The addresses are compared: the menu itself is still on top, so nothing was pushed.
             EXPECT_EQ(top.get(), &menu);
             EXPECT_EQ(toasts, std::vector<std::string>{"正在建设中，敬请期待..."});
         }},
    };
    for (const auto& [index, check] : cases) {
        SCOPED_TRACE(index);
        // A new menu for each row, so a screen opened by an earlier tap cannot pass for the result
        // of this one.
        auto screen = menu();
        ASSERT_TRUE(screen->tableView()->tapRow({0, index}));
        settle();
        // Long enough for the push to end, yet the toast of the coupons row must still be up,
        // because the texts are read after it.
        advance(1);
        // The screen has to clear the selection itself, or the tapped row would stay marked on
        // coming back.
        EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());
        check(nav->topViewController(), *screen, shownTexts());
    }
}

TEST_F(MyMallMenuTest, ShowCouponsOpensTheCouponsToBrowse)
{
    auto screen = menu();
    // Called directly, because no row leads to the coupons: tapping theirs only shows a toast.
    screen->showCoupons();
    settle();
    advance(1);
    auto coupons = std::dynamic_pointer_cast<ZTCouponVC>(nav->topViewController());
    ASSERT_TRUE(coupons);
    EXPECT_FALSE(coupons->isForSelect);
    EXPECT_EQ(titleOf(*coupons), "我的代金券");
}

} // namespace

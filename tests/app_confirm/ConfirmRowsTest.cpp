// The rows of the order confirmation, fed records directly: the container's
// five views, the goods section with its delivery and message rows, the
// coupon text and the settlement rows.
#include "app/orders/address/ZTAddressCell.h"
#include "app/orders/address/ZTNoAddressCell.h"
#include "app/orders/confirm/ZTAmountView.h"
#include "app/orders/confirm/ZTCouponShowView.h"
#include "app/orders/confirm/ZTGoodsInfoView.h"
#include "app/orders/confirm/ZTGoodsSelectedCell.h"
#include "app/orders/confirm/ZTSureOrderCell.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/PlumgroveTest.h"
#include "tests/support/Snapshots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::testing::EventDriver;

// The goods has two styles, 0 and 1, both priced 299, and styleIndex is not checked against them.
// A test can therefore pass an index such as 7 to get a line whose style cannot be found.
std::shared_ptr<ZTOrderDetailEntity> line(int num, int styleIndex)
{
    auto goods = std::make_shared<ZTInnerGoodsEntity>();
    goods->id = "g1005";
    goods->name = "竹韵 真无线蓝牙耳机";
    for (int i = 0; i < 2; ++i) {
        auto style = std::make_shared<ZTGoodsStyleEntity>();
        style->style_index = i;
        style->name = i == 0 ? "雅黑" : "霜白";
        style->price = 299;
        goods->styles.push_back(style);
    }
    auto detail = std::make_shared<ZTOrderDetailEntity>();
    detail->good = goods;
    detail->good_id = "g1005";
    detail->num = num;
    detail->style_index = styleIndex;
    detail->price = 250; // the line's own price, which the row does not show
    return detail;
}

// Offers delivery types 1 and 2 and selects deliverType by number, so the default 1 should show
// 普通快递 and a number outside the options matches nothing. The settlement starts as a fresh entity,
// and tests fill its amounts in place through the returned pointer. Passing no lines gives an
// order with an empty details list, not a missing order.
std::shared_ptr<ZTMakeOrderEntity> reply(std::vector<std::shared_ptr<ZTOrderDetailEntity>> lines, int deliverType = 1)
{
    auto r = std::make_shared<ZTMakeOrderEntity>();
    for (const auto& [type, name] : {std::pair{1, "普通快递"}, std::pair{2, "顺丰速运"}}) {
        auto d = std::make_shared<ZTDeliverEntity>();
        d->type = type;
        d->name = name;
        r->deliver_types.push_back(d);
    }
    r->order = std::make_shared<ZTInnerOrderEntity>();
    r->order->details = std::move(lines);
    r->order->deliver_type = deliverType;
    r->order->message = "尽快发货";
    r->order->settlement_detail = std::make_shared<ZTAmountEntity>();
    return r;
}

class ConfirmRowsTest : public pgtest::WithKeyWindow<pgtest::Test> {
protected:
    // A goods section on the window, as the screen shows it.
    std::shared_ptr<ZTGoodsInfoView> section(const std::shared_ptr<ZTMakeOrderEntity>& r)
    {
        auto view = std::make_shared<ZTGoodsInfoView>();
        view->setOrderEntity(r);
        // The height comes from the same reply the view was given, so every row fits in the frame.
        // The inner table is then laid out at once because the tests read its cells straight after
        // this call.
        view->setFrame({0, 64, 375, ZTGoodsInfoView::contentHeight(r.get())});
        window->addSubview(view);
        view->tableView()->layoutIfNeeded();
        return view;
    }
    // The cast yields null when the row has no cell or a cell of another class. Callers that skip
    // the check rely on the row having been laid out first.
    static std::shared_ptr<ZTGoodsSelectedCell> row(ZTGoodsInfoView& view, int r)
    {
        return std::dynamic_pointer_cast<ZTGoodsSelectedCell>(view.tableView()->cellForRow({0, r}));
    }
    std::vector<std::string> toasts() const
    {
        std::vector<std::string> texts;
        // The window can still hold heads-ups that are no longer showing, so those are skipped and
        // the result is what a user would see now.
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(window))
            if (hud->isShowing())
                texts.push_back(hud->labelText());
        return texts;
    }
};

TEST_F(ConfirmRowsTest, TheGoodsSectionShowsEachLineTheDeliveryAndTheMessage)
{
    auto r = reply({line(2, 0), line(1, 7)});
    // That is 233 points for two lines. Another goods line adds 67, while the 44 and 55 for the
    // delivery and message rows are counted once; the container test below expects 166 for a
    // single line.
    EXPECT_DOUBLE_EQ(ZTGoodsInfoView::contentHeight(r.get()), 44 + 55 + 2 * 67);
    auto view = section(r);
    // Goods lines come first, then delivery, then the message. With two lines these last two are
    // rows 2 and 3; with one line they move up to 1 and 2.
    ASSERT_EQ(view->tableView()->numberOfRowsInSection(0), 4);

    auto goods = row(*view, 0);
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->nameLabel()->text(), "竹韵 真无线蓝牙耳机");
    // The text is the style's name, two spaces and the count, here style 0 and num 2. The price
    // below it is the 299 of that style.
    EXPECT_EQ(goods->styleLabel()->text(), "雅黑  x2");
    EXPECT_EQ(goods->priceLabel()->text(), "￥299.00");
    EXPECT_DOUBLE_EQ(goods->priceLabel()->frame().maxX(), 375 - 6);
    EXPECT_TRUE(EventDriver::isVisible(*goods->nameLabel()));
    // One cell class draws goods, delivery and message rows alike, so every kind of row is also
    // checked for parts of the other kinds that must stay out of sight.
    EXPECT_FALSE(EventDriver::isVisible(*goods->messageField()));
    EXPECT_FALSE(EventDriver::isVisible(*goods->deliverTitleLabel()));

    // A style the goods does not have: the name alone.
    auto unknown = row(*view, 1);
    EXPECT_EQ(unknown->nameLabel()->text(), "竹韵 真无线蓝牙耳机");
    EXPECT_EQ(unknown->styleLabel()->text(), "");
    EXPECT_EQ(unknown->priceLabel()->text(), "");
    // The picture depends on the style too: index 7 against two styles leaves style text, price
    // and image all empty, but the row itself stays.
    EXPECT_TRUE(unknown->goodsImageView()->image().isNull());

    auto deliver = row(*view, 2);
    EXPECT_EQ(deliver->deliverTitleLabel()->text(), "配送方式");
    EXPECT_EQ(deliver->deliverNameLabel()->text(), "普通快递");
    // The name ends 6 points before the arrow, so its position follows the arrow and not the row's
    // right edge.
    EXPECT_DOUBLE_EQ(deliver->deliverNameLabel()->frame().maxX(), deliver->arrowView()->frame().x() - 6);
    EXPECT_FALSE(EventDriver::isVisible(*deliver->messageField()));

    auto message = row(*view, 3);
    EXPECT_TRUE(EventDriver::isVisible(*message->messageField()));
    EXPECT_EQ(message->messageField()->text(), "尽快发货");
    EXPECT_FALSE(EventDriver::isVisible(*message->nameLabel()));
    pgtest::snapshotScreen(home(), "confirm-goods-section.png");

    // A type none of the options has leaves the row empty.
    r->order->deliver_type = 9;
    // The reply was changed in place, so it is handed over again and the table laid out before the
    // row is read. Delivery is still row 2, as the two goods lines are unchanged.
    view->setOrderEntity(r);
    view->tableView()->layoutIfNeeded();
    EXPECT_EQ(row(*view, 2)->deliverNameLabel()->text(), "");

    // No lines: no rows at all.
    auto empty = reply({});
    // Without lines the delivery and message rows go as well, so the height is 0 and not 44 + 55.
    // A null reply is measured the same way.
    EXPECT_DOUBLE_EQ(ZTGoodsInfoView::contentHeight(empty.get()), 0);
    view->setOrderEntity(empty);
    EXPECT_EQ(view->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_DOUBLE_EQ(ZTGoodsInfoView::contentHeight(nullptr), 0);
}

TEST_F(ConfirmRowsTest, TheMessageFieldPostsEveryChangeAndKeepsWhatWasTyped)
{
    std::vector<std::string> posted;
    // The callback writes into posted by reference, so posted is declared first and outlives the
    // observer handle.
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTGoodsSelectedCell::kUserLeaveMessageNotification), [&](const fnd::Notification& note) {
            // The cast needs the posted object to be exactly a std::string; any other type, a C
            // string included, throws std::bad_any_cast.
            posted.push_back(std::any_cast<std::string>(note.object));
        });
    auto r = reply({line(1, 0)});
    r->order->message = "";
    auto view = section(r);
    auto message = row(*view, 2);
    ASSERT_TRUE(EventDriver::tap(message->messageField()));
    EXPECT_TRUE(message->messageField()->isFirstResponder());
    EXPECT_TRUE(EventDriver::type("周末"));
    ASSERT_FALSE(posted.empty());
    // The last post is compared, not the number of posts, so the test holds whether the two
    // characters arrive in one change or in two.
    EXPECT_EQ(posted.back(), "周末");
    // Deleting backward takes off a whole character, not one byte of its UTF-8 form: 周末 becomes 周.
    EXPECT_TRUE(EventDriver::deleteBackward());
    EXPECT_EQ(posted.back(), "周");

    // The reply's text never replaces what was typed.
    r->order->message = "尽快发货";
    message->setMessage(r->order->message);
    EXPECT_EQ(message->messageField()->text(), "周");

    // "tapMethod" closes the keyboard, as the return key does.
    fnd::NotificationCenter::defaultCenter().post(ZTGoodsSelectedCell::kTapMethodNotification);
    EXPECT_FALSE(message->messageField()->isFirstResponder());
    EXPECT_EQ(posted.back(), "周");
    ASSERT_TRUE(EventDriver::tap(message->messageField()));
    // Cleared after the tap has given the field focus, so whatever is found next was posted by the
    // return key itself. Return therefore posts the current text once more even though nothing
    // changed.
    posted.clear();
    EXPECT_TRUE(EventDriver::pressReturn());
    EXPECT_FALSE(message->messageField()->isFirstResponder());
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.front(), "周");

    // The same cell laid out as a goods line shows no field, and as the
    // message row again only the message it is given.
    message->setViewStyle(ZTGoodsSelectedCell::kGoodsLine);
    message->setDetailEntity(line(1, 0));
    EXPECT_FALSE(EventDriver::isVisible(*message->messageField()));
    EXPECT_EQ(message->styleLabel()->text(), "雅黑  x1");
    message->setViewStyle(ZTGoodsSelectedCell::kMessage);
    message->setMessage(std::string("周"));
    EXPECT_TRUE(EventDriver::isVisible(*message->messageField()));
    EXPECT_FALSE(EventDriver::isVisible(*message->styleLabel()));
    EXPECT_EQ(message->messageField()->text(), "周");
}

TEST_F(ConfirmRowsTest, TheContainerShowsOneViewPerStyle)
{
    auto r = reply({line(1, 0)});
    auto cell = std::make_shared<ZTSureOrderCell>(ui::TableViewCellStyle::Default, "SureOrderCell");
    window->addSubview(cell);
    cell->setFrame({0, 64, 375, 300});

    // A reply before any style only says so.
    cell->setOrderEntity(r);
    EXPECT_EQ(toasts(), std::vector<std::string>{"请先设置showStyle"});
    EXPECT_EQ(cell->shownView(), nullptr);

    // The style has to be set before the reply, since it decides which view is filled. The
    // 166-point height checked below comes from the goods section's content, not from the cell's
    // 300 points.
    cell->setShowStyle(ZTSureOrderCell::kGoods);
    cell->setOrderEntity(r);
    ASSERT_TRUE(cell->goodsInfoView());
    EXPECT_EQ(cell->shownView(), cell->goodsInfoView());
    EXPECT_DOUBLE_EQ(cell->goodsInfoView()->frame().height(), 44 + 55 + 67);

    // Reused for the address: the goods section, message field and all, goes.
    auto address = std::make_shared<ZTAddressEntity>();
    address->id = "a301";
    address->consignee = "林晓梅";
    address->mobile = "13812345678";
    address->detailed_address = "文三路 478 号";
    cell->setShowStyle(ZTSureOrderCell::kAddress);
    cell->setOrderEntity(r);
    cell->setSelectAddress(address);
    EXPECT_EQ(cell->shownView(), cell->addressCell());
    // Views of earlier styles are kept and hidden, not destroyed, which is why goodsInfoView() can
    // still be asked after the switch.
    EXPECT_TRUE(cell->goodsInfoView()->isHidden());
    EXPECT_EQ(cell->addressCell()->nameLabel()->text(), "林晓梅");
    // The caption may still be found in the view tree, because the goods section is only hidden.
    // The test fails only if it is both found and visible, and the first operand guards the
    // dereference against null.
    EXPECT_FALSE(EventDriver::findByText("给卖家留言：", cell) && EventDriver::isVisible(*EventDriver::findByText("给卖家留言：", cell)));
    // A null address swaps the address view for the 44-point prompt without the style or the reply
    // being set again.
    cell->setSelectAddress(nullptr);
    EXPECT_EQ(cell->shownView(), cell->noAddressCell());
    EXPECT_DOUBLE_EQ(cell->noAddressCell()->frame().height(), 44);

    cell->setShowStyle(ZTSureOrderCell::kCoupon);
    r->order->settlement_detail->coupons_discount = 5;
    r->order->settlement_detail->max_discount = 8;
    cell->setOrderEntity(r);
    cell->setCouponEntitys({});
    EXPECT_EQ(cell->shownView(), cell->couponShowView());
    // The saving is the smaller of discount 5 and limit 8, and it is shown although the coupon
    // list passed in is empty.
    EXPECT_EQ(cell->couponShowView()->textLabel()->text(), "已抵用5元");

    cell->setShowStyle(ZTSureOrderCell::kAmount);
    cell->setOrderEntity(r);
    EXPECT_EQ(cell->shownView(), cell->amountView());
    EXPECT_DOUBLE_EQ(cell->amountView()->frame().height(), 176);
}

TEST_F(ConfirmRowsTest, TheCouponRowTellsTheSavingInWholeYuan)
{
    const struct {
        float discount, max;
        const char* text;
    } cases[] = {
        {5, 8, "已抵用5元"}, {10, 8, "已抵用8元"}, {0, 8, "请选择代金券"}, {-1, 8, "请选择代金券"},
        {2.5F, 8, "已抵用3元"}, {8, 2.5F, "已抵用3元"}, {0.004F, 8, "请选择代金券"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZTCouponShowView::couponText(c.discount, c.max), c.text) << c.discount << " " << c.max;

    // The label sits as on a 44-point row.
    ZTCouponShowView view;
    const double lh = ui::Font::systemFont(14).lineHeight();
    EXPECT_DOUBLE_EQ(view.textLabel()->frame().y(), (44 - lh) / 2);
}

TEST_F(ConfirmRowsTest, TheSettlementShowsFreeDeliveryAndTheSignOfASaving)
{
    auto r = reply({line(1, 0)});
    // A reference into the reply, so the later assignments change the same order; the view still
    // has to be given r again after each change.
    auto& a = *r->order->settlement_detail;
    a.total_price = 598;
    a.deliver_price = 0;
    a.discount = 0;
    auto rows = ZTAmountView::rowsOf(r.get());
    EXPECT_EQ(rows[0].name, "结算明细");
    EXPECT_EQ(rows[0].price, "");
    // The rows carry bare numbers, and the view puts ￥ in front of them. Row 0 is a heading with
    // no price, so its price label is hidden.
    EXPECT_EQ(rows[1].price, "598.00");

    auto view = std::make_shared<ZTAmountView>();
    view->setFrame({0, 64, 375, 176});
    window->addSubview(view);
    view->setOrderEntity(r);
    view->tableView()->layoutIfNeeded();
    // Looks the cell up on every call, so checks made after a new layout read the cells the table
    // has then.
    auto cell = [&](int i) { return std::dynamic_pointer_cast<ZTAmountCell>(view->tableView()->cellForRow({0, i})); };
    EXPECT_TRUE(cell(0)->priceLabel()->isHidden());
    EXPECT_EQ(cell(0)->titleLabel()->textColor(), ZTCommonMethod::hexColor("333333", 1));
    EXPECT_EQ(cell(1)->priceLabel()->text(), "￥598.00");
    EXPECT_EQ(cell(1)->titleLabel()->textColor(), ZTCommonMethod::hexColor("808080", 1));
    // A delivery price of zero is replaced by a word in its own colour. A zero discount is treated
    // differently: it stays ￥0.00 and only loses its sign.
    EXPECT_EQ(cell(2)->priceLabel()->text(), "包邮");
    EXPECT_EQ(cell(2)->priceLabel()->textColor(), ZTCommonMethod::hexColor("ff5800", 1));
    EXPECT_TRUE(cell(3)->signView()->isHidden());
    EXPECT_EQ(cell(3)->priceLabel()->text(), "￥0.00");

    a.deliver_price = 0.004F; // formats as 0.00: still free
    a.discount = 30;
    view->setOrderEntity(r);
    view->tableView()->layoutIfNeeded();
    EXPECT_EQ(cell(2)->priceLabel()->text(), "包邮");
    EXPECT_FALSE(cell(3)->signView()->isHidden());
    EXPECT_DOUBLE_EQ(cell(3)->signView()->frame().maxX(), cell(3)->priceLabel()->frame().x());
    // Going from free to paid shows that the colour is set in both directions: without a reset to
    // 333333, the ff5800 of 包邮 could stay on the price.
    a.deliver_price = 10;
    view->setOrderEntity(r);
    view->tableView()->layoutIfNeeded();
    EXPECT_EQ(cell(2)->priceLabel()->text(), "￥10.00");
    EXPECT_EQ(cell(2)->priceLabel()->textColor(), ZTCommonMethod::hexColor("333333", 1));
}

} // namespace

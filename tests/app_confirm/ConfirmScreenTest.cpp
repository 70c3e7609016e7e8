// The order confirmation against the sandbox: the first preview and its
// outcomes, re-pricing on each event, the pay bar, submitting a new or an
// edited order, and the keyboard.
#include "app/orders/address/ZTAddressCell.h"
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/address/ZTNoAddressCell.h"
#include "app/orders/confirm/ZTDeliverVC.h"
#include "app/orders/confirm/ZTGoodsInfoView.h"
#include "app/orders/confirm/ZTGoodsSelectedCell.h"
#include "app/orders/confirm/ZTSureOrderCell.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/orders/coupon/ZTCouponVC.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/Storyboards.h"
#include "app/shell/ScreenPlaceholders.h"

#include "platform/foundation/JsonFull.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_confirm/ConfirmTestSupport.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;
using ui::testing::EventDriver;

// These paths are used both to script answers and to look up recorded requests, so they must match
// what the app asks for letter by letter, the three n's in the first one included.
constexpr std::string_view kPreview = "mall/pre_innner_order";
constexpr std::string_view kCreate = "mall/inner_order_create";
constexpr std::string_view kEdit = "mall/inner_order_edit";

// The pay screen, handed the order number and its opener.
bool isPayScreen(const std::shared_ptr<ui::ViewController>& screen, const std::string& orderId,
                 const std::shared_ptr<ZTSureOrderVC>& opener)
{
    // Any other screen makes the cast null and the answer false, so a failed push shows up as a
    // failed expectation and not as a crash.
    auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(screen);
    return pay && pay->order_id() == orderId && pay->pushVC() == opener;
}

// The address, delivery and coupon choices reach the confirmation as notifications, so most tests
// post those directly instead of walking through the screens that send them. After a post the test
// settles, so that the preview it caused has been answered before the screen is read.
class ConfirmScreenTest : public confirmtest::ConfirmTest {
protected:
    // The object must hold the type that goes with the event: a shared address, a shared delivery
    // option, a coupon list or a string. Left out, it is an empty std::any, which for the address
    // event means that no address is chosen any more.
    void post(std::string_view name, std::any object = {})
    {
        fnd::NotificationCenter::defaultCenter().post(name, nullptr, std::move(object));
    }
    // Addresses made here differ only in id and consignee. The defaults match the name the sandbox
    // has for a301, so posting a301 again can stand for the same person with or without an edit.
    static std::shared_ptr<ZTAddressEntity> address(std::string id, std::string consignee = "林晓梅")
    {
        auto a = std::make_shared<ZTAddressEntity>();
        a->id = std::move(id);
        a->consignee = std::move(consignee);
        a->mobile = "13812345678";
        a->city_codes.set(Json::parse(R"(["330000", "330100", "330106"])"));
        a->detailed_address = "文三路 478 号华星时代广场 A 座 1203 室";
        return a;
    }
    // Only the type is filled in. The name on the delivery row comes from the options in the
    // server's reply, so 顺丰速运 appears after deliver(2) although no name was posted.
    static std::shared_ptr<ZTDeliverEntity> deliver(int type)
    {
        auto d = std::make_shared<ZTDeliverEntity>();
        d->type = type;
        return d;
    }
    static std::string payText(const ZTSureOrderVC& s) { return s.payLabel()->text(); }
    static std::string titleOf(const ZTSureOrderVC& s)
    {
        // A missing title view, or one that is not a label, reads as an empty title and fails the
        // comparison without a crash.
        auto label = std::dynamic_pointer_cast<ui::Label>(s.navigationbar()->titleView());
        return label ? label->text() : "";
    }

    // Every change the server does not price goes back to the choice that
    // "应付" was priced with, rows included, and the submit sends that.
    void unpricedChangesGoBack(const sandbox::Reply& reply, const std::vector<std::string>& texts)
    {
        // The screen is opened before the reply is scripted, so the first preview is priced
        // normally at 2 x 299 = 598. The later previews get the given reply, while the create
        // request keeps its normal answer.
        auto s = open({{"g1005", 2, 0}});
        answer(Service::Community, "GET", std::string(kPreview), reply);
        auto coupon = std::make_shared<ZTCouponEntity>();
        coupon->id = "cp01";
        const struct {
            const char* name;
            std::string_view event;
            std::any object;
        } events[] = {
            {"delivery", ZTDeliverVC::kSelectDeliverSuccessNotification, deliver(9)},
            {"address", ZTAddressListVC::kSelectAddressNotification, address("a302", "周子墨")},
            {"coupons", ZTCouponVC::kSelectCouponNotification, ZTCouponVC::Coupons{coupon}},
        };
        // The three events touch three different parts of the choice, and all three parts are
        // checked after each one. A part that did not go back would therefore be caught at once or
        // in the next round.
        for (const auto& e : events) {
            SCOPED_TRACE(e.name);
            // Counted afresh for each event, so the assertion after settling demands exactly one
            // new preview: the change was really sent and then undone, not ignored.
            const auto previews = asked(kPreview).size();
            post(e.event, e.object);
            settle();
            ASSERT_EQ(asked(kPreview).size(), previews + 1);
            EXPECT_EQ(shownTexts(), texts);
            EXPECT_EQ(payText(*s), "应付:￥598.00");
            // Type 9 was posted for delivery, yet the screen must hold 1 again, because 1 is what
            // the displayed 598 was priced with.
            EXPECT_EQ(s->selected_delivertype(), 1);
            ASSERT_TRUE(s->selectedAddress());
            EXPECT_EQ(s->selectedAddress()->id, "a301");
            EXPECT_TRUE(s->selectCouponIds().empty());
            EXPECT_EQ(row(*s, ZTSureOrderCell::kAddress)->addressCell()->nameLabel()->text(), "林晓梅");
            EXPECT_TRUE(EventDriver::findByText("普通快递"));
            EXPECT_TRUE(EventDriver::findByText("请选择代金券"));
            // Lets the toast of this round disappear, otherwise the next round would find its text
            // as well.
            advance(2);
        }
        ASSERT_TRUE(EventDriver::tap(s->submitButton()));
        settle();
        ASSERT_EQ(asked(kCreate).size(), 1u);
        const auto sent = asked(kCreate).back();
        EXPECT_EQ(sent.param("deliver_type"), "1");
        EXPECT_EQ(sent.param("address_id"), "a301");
        // Comparing with an empty string also requires the parameter to be present; an absent one
        // would not be equal.
        EXPECT_EQ(sent.param("coupon_ids"), "");
    }
};

TEST_F(ConfirmScreenTest, ANewOrderShowsTheAmountsTheServerPriced)
{
    auto s = open({{"g1005", 2, 0}});
    ASSERT_EQ(asked(kPreview).size(), 1u);
    const auto first = asked(kPreview).front();
    // Compared as parsed JSON, so the spacing of the text that was sent does not matter.
    EXPECT_EQ(Json::parse(first.param("shoppingcart").value_or("")),
              Json::parse(R"([{"good_id": "g1005", "num": 2, "style_index": 0}])"));
    // On a first preview of a new order these keys are absent, not empty. The server then makes
    // the choice, and the checks below show the screen adopting its delivery type 1 and address
    // a301.
    for (const char* key : {"address_id", "coupon_ids", "order_id", "deliver_type", "message"})
        EXPECT_FALSE(first.param(key)) << key;

    EXPECT_EQ(titleOf(*s), "确认订单");
    ASSERT_TRUE(s->tableView());
    // The 108 is 64 above the table plus 44 for the pay bar, so the table ends exactly where the
    // bar begins.
    EXPECT_EQ(s->tableView()->frame(), ui::Rect(0, 64, 375, s->view()->bounds().height() - 108));
    EXPECT_EQ(s->footerView()->frame(), ui::Rect(0, s->view()->bounds().height() - 44, 375, 44));
    // Two pieces at 299 with free delivery and no saving, which is also why the discount label is
    // hidden.
    EXPECT_EQ(payText(*s), "应付:￥598.00");
    EXPECT_TRUE(s->discountLabel()->isHidden());
    EXPECT_EQ(s->selected_delivertype(), 1);
    ASSERT_TRUE(s->selectedAddress());
    EXPECT_EQ(s->selectedAddress()->id, "a301");
    EXPECT_TRUE(shownTexts().empty());

    auto addressRow = row(*s, ZTSureOrderCell::kAddress);
    ASSERT_TRUE(addressRow->addressCell());
    EXPECT_EQ(addressRow->addressCell()->nameLabel()->text(), "林晓梅");
    EXPECT_EQ(addressRow->addressCell()->phoneLabel()->text(), "13812345678");
    EXPECT_EQ(addressRow->addressCell()->addressLabel()->text(), "浙江省杭州市西湖区文三路 478 号华星时代广场 A 座 1203 室");
    EXPECT_TRUE(EventDriver::findByText("雅黑  x2"));
    EXPECT_TRUE(EventDriver::findByText("￥299.00"));
    EXPECT_TRUE(EventDriver::findByText("普通快递"));
    EXPECT_TRUE(EventDriver::findByText("请选择代金券"));
    EXPECT_TRUE(EventDriver::findByText("￥598.00"));
    EXPECT_TRUE(EventDriver::findByText("包邮"));
    pgtest::snapshotScreen(home(), "order-confirm.png");
}

TEST_F(ConfirmScreenTest, AFirstPreviewThatDoesNotPriceLeavesNoTableOrPayBar)
{
    // A case without a reply is left to the sandbox: an empty list of lines is stopped before any
    // request, and 30 pieces are more than it has in stock. These cases stand first because a
    // reply scripted by an earlier case could otherwise answer them.
    const struct {
        const char* name;
        ZTGoodsLines lines;
        std::optional<sandbox::Reply> reply;
        std::vector<std::string> toasts;
        bool stockTip;
        std::optional<std::string> errorLabel; // the failure's description, as the phone words it
    } cases[] = {
        {"no lines", {}, std::nullopt, {"请选择商品之后再创建订单"}, false, std::nullopt},
        {"short of stock", {{"g1005", 30, 0}}, std::nullopt, {"「竹韵 真无线蓝牙耳机」库存不足"}, true, std::nullopt},
        {"refused with a message", {{"g1005", 1, 0}},
         sandbox::Reply::json(sandbox::communityEnvelope(4041, "商品不存在或已下架", 0)), {"商品不存在或已下架"}, false,
         std::nullopt},
        {"refused without one", {{"g1005", 1, 0}}, sandbox::Reply::json(sandbox::communityEnvelope(4041, "", 0)), {},
         false, std::nullopt},
        {"transport failure", {{"g1005", 1, 0}}, sandbox::Reply::text("down", "text/plain", 500), {}, false,
         "请求失败：内部服务器错误 (500)"},
        {"a reply that cannot be read", {{"g1005", 1, 0}}, sandbox::Reply::text("{\"code\": 0, \"da", "application/json"),
         {}, false, "数据格式不正确。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply)
            answer(Service::Community, "GET", std::string(kPreview), *c.reply);
        const auto before = asked(kPreview).size();
        auto s = open(c.lines);
        // Only the case with no lines must send nothing; the others send one preview and do not
        // retry by themselves.
        EXPECT_EQ(asked(kPreview).size(), before + (c.lines.empty() ? 0 : 1));
        EXPECT_FALSE(s->tableView());
        EXPECT_FALSE(s->footerView());
        EXPECT_EQ(shownTexts(), c.toasts);
        // The tip label may not have been created at all, and that counts as not shown, just like
        // a hidden one.
        EXPECT_EQ(s->tipLabel() && !s->tipLabel()->isHidden(), c.stockTip);
        if (c.stockTip) {
            EXPECT_EQ(s->tipLabel()->text(), "商品库存不足，再去看看别的商品吧.");
            EXPECT_FALSE(s->tipImageView()->isHidden());
        }
        // This label is for requests that brought back no usable answer. A refusal is an answer,
        // so even one without a message leaves the label uncreated and the screen without any
        // text.
        EXPECT_EQ(s->firstLoadLabel() != nullptr, c.errorLabel.has_value());
        if (c.errorLabel && s->firstLoadLabel()) {
            EXPECT_EQ(s->firstLoadLabel()->frame(), ui::Rect(0, 90, 375, 80));
            EXPECT_EQ(s->firstLoadLabel()->text(), *c.errorLabel);
        }
        if (c.stockTip)
            pgtest::snapshotScreen(home(), "order-confirm-no-stock.png");
        // Two cases have an error label, and the status tells them apart: the unreadable reply
        // came with 200, the transport failure with 500. Both have a scripted reply, so reading it
        // here is valid.
        if (c.errorLabel && c.reply->status == 200)
            pgtest::snapshotScreen(home(), "order-confirm-unreadable.png");
        advance(2);
    }
}

TEST_F(ConfirmScreenTest, EachEventPricesAsItShould)
{
    auto s = open({{"g1005", 2, 0}});
    // The expected number of previews. It is raised inside the assertions, so every step that
    // prices must add exactly one, and a step that must not price compares with it unchanged.
    std::size_t previews = asked(kPreview).size();

    // Another delivery type: priced with everything chosen so far, under the heads-up.
    post(ZTDeliverVC::kSelectDeliverSuccessNotification, deliver(2));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"正在生成订单..."});
    // The heads-up is checked before settling because it is up only while the preview is pending;
    // afterwards no text may be left.
    settle();
    ASSERT_EQ(asked(kPreview).size(), ++previews);
    auto sent = asked(kPreview).back();
    EXPECT_EQ(sent.param("deliver_type"), "2");
    EXPECT_EQ(sent.param("address_id"), "a301");
    // From the second preview on, the coupon choice is sent even when it is empty, whereas the
    // message is left out until there is one.
    EXPECT_EQ(sent.param("coupon_ids"), "");
    EXPECT_FALSE(sent.param("message"));
    // The goods are unchanged at 598, so delivery type 2 accounts for the other 22.
    EXPECT_EQ(payText(*s), "应付:￥620.00");
    EXPECT_TRUE(EventDriver::findByText("顺丰速运"));
    EXPECT_TRUE(shownTexts().empty());

    // A message is only kept.
    post(ZTGoodsSelectedCell::kUserLeaveMessageNotification, std::string("请周末送货"));
    // No request follows, but the text must be remembered: it turns up in the preview of the next
    // address change.
    settle();
    EXPECT_EQ(asked(kPreview).size(), previews);

    // The chosen address edited in the list: its row only.
    post(ZTAddressListVC::kSelectAddressNotification, address("a301", "林晓梅（公司）"));
    settle();
    // The posted id a301 is the one already chosen, so the price cannot depend on the edit and
    // only the row is redrawn. A different id, as in the next step, does price again.
    EXPECT_EQ(asked(kPreview).size(), previews);
    EXPECT_EQ(row(*s, 0)->addressCell()->nameLabel()->text(), "林晓梅（公司）");

    // Another address: priced with it and the message, quietly from now on.
    post(ZTAddressListVC::kSelectAddressNotification, address("a302", "周子墨"));
    // Read before settling, while the preview is still pending, so an empty result shows that no
    // heads-up was raised for it.
    EXPECT_TRUE(shownTexts().empty());
    settle();
    ASSERT_EQ(asked(kPreview).size(), ++previews);
    sent = asked(kPreview).back();
    EXPECT_EQ(sent.param("address_id"), "a302");
    EXPECT_EQ(sent.param("message"), "请周末送货");
    EXPECT_EQ(sent.param("deliver_type"), "2");
    EXPECT_TRUE(s->isEditAddress());

    // The chosen address deleted: priced without one, the prompt shows.
    post(ZTAddressListVC::kSelectAddressNotification);
    settle();
    ASSERT_EQ(asked(kPreview).size(), ++previews);
    // With no address the key is left out altogether, not sent as an empty string, and the address
    // row shrinks to the 44 points of the prompt.
    EXPECT_FALSE(asked(kPreview).back().param("address_id"));
    EXPECT_TRUE(row(*s, 0)->noAddressCell());
    EXPECT_EQ(row(*s, 0)->shownView(), row(*s, 0)->noAddressCell());
    EXPECT_DOUBLE_EQ(s->tableView()->rectForRow({0, 0}).height(), 44);

    // Chosen coupons: their ids in the chosen order, no repeats.
    auto coupon = [](const char* id) {
        auto c = std::make_shared<ZTCouponEntity>();
        c->id = id;
        return c;
    };
    // The step before left the order without an address, so one is put back and priced before the
    // coupons are chosen.
    post(ZTAddressListVC::kSelectAddressNotification, address("a301"));
    settle();
    post(ZTCouponVC::kSelectCouponNotification, ZTCouponVC::Coupons{coupon("cp05"), coupon("cp01"), coupon("cp05")});
    settle();
    // The list cp05, cp01, cp05 becomes cp05,cp01: the first occurrence keeps its place and the
    // repeat is dropped, without sorting.
    EXPECT_EQ(asked(kPreview).back().param("coupon_ids"), "cp05,cp01");
    EXPECT_EQ(s->selectCouponIds(), (std::vector<std::string>{"cp05", "cp01"}));
    EXPECT_TRUE(shownTexts().empty()) << "priced";
}

TEST_F(ConfirmScreenTest, ACoveredScreenStillPricesAndObservesOnce)
{
    auto s = open({{"g1005", 2, 0}});
    ASSERT_TRUE(s->tableView());
    // The rows must be laid out before one of them can be tapped.
    s->tableView()->layoutIfNeeded();
    ASSERT_TRUE(EventDriver::tap(row(*s, 0)));
    settle();
    auto list = std::dynamic_pointer_cast<ZTAddressListVC>(nav->topViewController());
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->isShowEditing());
    // The list is handed the very address object the confirmation holds, so it can mark the
    // current choice.
    EXPECT_EQ(list->selectAddress(), s->selectedAddress());

    std::size_t previews = asked(kPreview).size();
    // Posted while the list is on top: the covered confirmation must still be observing, or the
    // address chosen there would be lost.
    post(ZTAddressListVC::kSelectAddressNotification, address("a303"));
    settle();
    EXPECT_EQ(asked(kPreview).size(), ++previews);

    nav->popViewController(false);
    settle();
    // Coming back registered the observers again, not twice.
    post(ZTDeliverVC::kSelectDeliverSuccessNotification, deliver(3));
    settle();
    // A second registration would answer the one post with two previews, and the count would be
    // too high by one.
    EXPECT_EQ(asked(kPreview).size(), ++previews);

    // The delivery row opens the choice with the priced type and the options.
    s->tableView()->layoutIfNeeded();
    auto goods = row(*s, ZTSureOrderCell::kGoods)->goodsInfoView();
    // The single goods line is row 0, so delivery is row 1 here.
    ASSERT_TRUE(EventDriver::tap(goods->tableView()->cellForRow({0, 1})));
    settle();
    auto choice = std::dynamic_pointer_cast<ZTDeliverVC>(nav->topViewController());
    ASSERT_TRUE(choice);
    // 3 is the type posted just before, so the choice opens on the type last priced and not on the
    // first one of 1. The options are those from the preview reply.
    EXPECT_EQ(choice->select_deliver_type(), 3);
    EXPECT_EQ(choice->delivers().size(), 3u);
    nav->popViewController(false);
    settle();

    // The coupon row is not offered.
    ASSERT_TRUE(EventDriver::tap(row(*s, ZTSureOrderCell::kCoupon)));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"正在建设中，敬请期待..."});
    // Unlike the address and delivery rows, this tap pushes nothing; the toast is all that
    // happens.
    EXPECT_EQ(nav->topViewController(), s);
}

TEST_F(ConfirmScreenTest, ARefusedPriceGoesBackToTheChoiceShown)
{
    // The server's own message is shown once per refused change.
    unpricedChangesGoBack(sandbox::Reply::json(sandbox::communityEnvelope(4004, "配送方式不可用", 0)),
                          {"配送方式不可用"});
}

TEST_F(ConfirmScreenTest, AFailedPriceGoesBackToTheChoiceShown)
{
    // A 502 with plain text brings no message from the server, so no toast is expected, but the
    // choice must go back just as after a refusal.
    unpricedChangesGoBack(sandbox::Reply::text("down", "text/plain", 502), {});
}

TEST_F(ConfirmScreenTest, SubmittingCreatesTheOrderAndOpensThePayScreen)
{
    std::vector<std::string> payNumbers; // newest first
    for (const bool fromCart : {false, true}) {
        SCOPED_TRACE(fromCart);
        // The objects recorded for an earlier order are dropped, so the count of one below belongs
        // to this submit.
        createdWith.clear();
        auto s = open({{"g1005", 2, 0}}, fromCart);
        s->tableView()->layoutIfNeeded();
        ASSERT_TRUE(EventDriver::tap(messageRow(*s)->messageField()));
        ASSERT_TRUE(EventDriver::type("请周末送货"));
        // A re-price redraws every row; the typed text stays.
        post(ZTDeliverVC::kSelectDeliverSuccessNotification, deliver(1));
        settle();
        s->tableView()->layoutIfNeeded();
        // The row is looked up again after the redraw, since the cell that was typed into need not
        // be the one now in the table.
        EXPECT_EQ(messageRow(*s)->messageField()->text(), "请周末送货");
        ASSERT_TRUE(EventDriver::tap(s->submitButton()));
        settle();
        ASSERT_FALSE(asked(kCreate).empty());
        const auto sent = asked(kCreate).back();
        EXPECT_EQ(Json::parse(sent.param("shoppingcart").value_or("")),
                  Json::parse(R"([{"good_id": "g1005", "num": 2, "style_index": 0}])"));
        EXPECT_EQ(sent.param("coupon_ids"), "");
        EXPECT_EQ(sent.param("address_id"), "a301");
        EXPECT_EQ(sent.param("deliver_type"), "1");
        EXPECT_EQ(sent.param("message"), "请周末送货");
        // The flag is "1" for an order from the cart and absent otherwise; it is not sent as "0".
        EXPECT_EQ(sent.param("is_from_shoppingcart"), fromCart ? std::optional<std::string>("1") : std::nullopt);

        ASSERT_EQ(createdWith.size(), 1u);
        // The pointer form of any_cast gives null for another type, which the assertion reports
        // instead of throwing. A new order hands over its goods lines here; an edited one hands
        // over an empty object.
        const auto* lines = std::any_cast<ZTGoodsLines>(&createdWith.front());
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, (ZTGoodsLines{{"g1005", 2, 0}}));
        auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(nav->topViewController());
        ASSERT_TRUE(pay);
        EXPECT_EQ(pay->pushVC(), s);
        // Put in front, because the order list is compared newest first: the cart order, made
        // second, ends up at index 0.
        payNumbers.insert(payNumbers.begin(), pay->order_id().value_or(""));
        // The confirmation stays in the stack beneath the pay screen instead of being replaced by
        // it.
        EXPECT_EQ(nav->viewControllers().at(1), s);
        if (!fromCart)
            pgtest::snapshotScreen(home(), "order-submitted.png");
    }
    // The service lists the orders as waiting for payment.
    std::shared_ptr<ZTOrderListEntity> list;
    ZTOrderClient::reqestForGetOrderListWithSort(std::nullopt, 0, 10,
                                                 [&](std::shared_ptr<ZTOrderListEntity> l) { list = l; }, nullptr);
    // The list arrives through the callback, so it is null until the request has settled, and
    // stays null if the request fails.
    settle();
    ASSERT_TRUE(list && !list->orders.empty());
    EXPECT_EQ(list->orders.front()->status_message, "待付款");
    EXPECT_EQ(list->orders.front()->message, "请周末送货");
    // The pay screens were handed the new orders' numbers.
    ASSERT_GE(list->orders.size(), 2u);
    // A missing number reads as "-" here but as an empty string in payNumbers, so two missing
    // numbers cannot pass as equal.
    EXPECT_EQ(payNumbers, (std::vector<std::string>{list->orders[0]->extern_order_id.value_or("-"),
                                                    list->orders[1]->extern_order_id.value_or("-")}));
}

TEST_F(ConfirmScreenTest, ARefusedSubmitShowsTheErrorAndKeepsThePayBar)
{
    // A server message is shown as it is; an empty one is replaced by the screen's own text. In
    // both cases the toast and the tip label must say the same.
    const struct {
        const char* name;
        Json reply;
        const char* text;
    } cases[] = {
        {"refused", sandbox::communityEnvelope(4101, "请选择收货地址", 0), "请选择收货地址"},
        {"refused without a message", sandbox::communityEnvelope(4102, "", 0), "支付订单生成失败，请重试!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        createdWith.clear();
        auto s = open({{"g1005", 1, 0}});
        // Scripted for the create path alone, so the preview still prices and there is a pay bar
        // to tap, in the second round too.
        answer(Service::Community, "POST", std::string(kCreate), sandbox::Reply::json(c.reply));
        ASSERT_TRUE(EventDriver::tap(s->submitButton()));
        settle();
        EXPECT_EQ(shownTexts(), std::vector<std::string>{c.text});
        EXPECT_TRUE(s->tableView()->isHidden());
        ASSERT_TRUE(s->tipLabel());
        EXPECT_EQ(s->tipLabel()->text(), c.text);
        // The tip takes the place of the table, but the pay bar has to remain, since it is the way
        // to try again.
        EXPECT_FALSE(s->footerView()->isHidden());
        // A refused submit announces no order and opens no pay screen.
        EXPECT_TRUE(createdWith.empty());
        EXPECT_EQ(nav->topViewController(), s);
        // The pay bar submits again.
        const auto before = asked(kCreate).size();
        advance(2);
        ASSERT_TRUE(EventDriver::tap(s->submitButton()));
        settle();
        EXPECT_EQ(asked(kCreate).size(), before + 1);
    }
}

TEST_F(ConfirmScreenTest, SubmitNeedsAnAddress)
{
    auto s = open({{"g1005", 1, 0}});
    post(ZTAddressListVC::kSelectAddressNotification);
    settle();
    ASSERT_TRUE(EventDriver::tap(s->submitButton()));
    // Checked without settling: the screen itself stops the submit at the tap, so no create
    // request goes out at all.
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"您还未选择地址"});
    EXPECT_TRUE(asked(kCreate).empty());
}

TEST_F(ConfirmScreenTest, AnEditedOrderIsPricedAndSavedWithItsOwnCoupons)
{
    std::shared_ptr<ZTOrderListEntity> list;
    ZTOrderClient::reqestForGetOrderListWithSort(std::nullopt, 0, 20,
                                                 [&](std::shared_ptr<ZTOrderListEntity> l) { list = l; }, nullptr);
    settle();
    ASSERT_TRUE(list);
    std::shared_ptr<ZTInnerOrderEntity> order;
    // Picked by id and not by position, as the place of an order in the list can change; the
    // assertion below catches its absence.
    for (const auto& o : list->orders)
        if (o->id == "o7010")
            order = o;
    ASSERT_TRUE(order);

    auto s = push([&](ZTSureOrderVC& screen) {
        screen.setSendArr({{"g1005", 1, 0}}); // the order wins
        screen.setOrderEntity(order);
    });
    EXPECT_EQ(titleOf(*s), "编辑订单");
    ASSERT_EQ(asked(kPreview).size(), 1u);
    auto sent = asked(kPreview).back();
    EXPECT_EQ(sent.param("order_id"), "o7010");
    EXPECT_EQ(sent.param("address_id"), "a301");
    // The first preview sends an empty coupon list although the order has cp02. The order's coupon
    // becomes the selection once the reply is in, and from then on it is sent.
    EXPECT_EQ(sent.param("coupon_ids"), "");
    EXPECT_EQ(sent.param("message"), "周末送货");
    // These are the two lines of the order; g1005, set just before it, must not appear.
    EXPECT_EQ(Json::parse(sent.param("shoppingcart").value_or("")),
              Json::parse(R"([{"good_id": "g2001", "num": 1, "style_index": 1},
                              {"good_id": "g2005", "num": 1, "style_index": 0}])"));
    ASSERT_TRUE(s->tableView());
    EXPECT_EQ(s->selectCouponIds(), std::vector<std::string>{"cp02"});
    EXPECT_EQ(messageRow(*s)->messageField()->text(), "周末送货");

    // Later previews carry the order's own coupons, under the heads-up.
    post(ZTDeliverVC::kSelectDeliverSuccessNotification, deliver(2));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"正在生成订单..."});
    settle();
    EXPECT_EQ(asked(kPreview).back().param("coupon_ids"), "cp02");
    EXPECT_EQ(asked(kPreview).back().param("order_id"), "o7010");

    // The save sends the coupons the shown amount was priced with.
    ASSERT_TRUE(EventDriver::tap(s->submitButton()));
    settle();
    ASSERT_EQ(asked(kEdit).size(), 1u);
    sent = asked(kEdit).back();
    EXPECT_EQ(sent.param("id"), "o7010");
    EXPECT_EQ(sent.param("extern_order_id"), "ZT20261210000110");
    EXPECT_EQ(sent.param("coupon_ids"), "cp02");
    EXPECT_EQ(sent.param("deliver_type"), "2");
    // The order is named by its id and number, and no goods lines are sent with the save. This is
    // the main difference from a create request, which sends lines but no order id.
    EXPECT_FALSE(sent.param("shoppingcart"));
    ASSERT_EQ(createdWith.size(), 1u);
    // The event is still posted once for an edited order, but without goods lines, so whoever
    // receives it must accept an empty object.
    EXPECT_FALSE(createdWith.front().has_value());
    EXPECT_TRUE(isPayScreen(nav->topViewController(), "ZT20261210000110", s));
}

TEST_F(ConfirmScreenTest, TheKeyboardShortensTheTableAndLeavingClosesIt)
{
    auto s = open({{"g1005", 1, 0}});
    s->tableView()->layoutIfNeeded();
    const double H = s->view()->bounds().height();
    auto field = messageRow(*s)->messageField();
    ASSERT_TRUE(EventDriver::tap(field));
    // The keyboard is 216 points high and covers the 44-point pay bar, so the bar is not
    // subtracted as well. The table thus loses 280 instead of 108 points, which makes it 172
    // shorter until the return key restores it.
    EXPECT_EQ(s->tableView()->frame(), ui::Rect(0, 64, 375, H - (216 + 64)));
    EXPECT_TRUE(EventDriver::pressReturn());
    EXPECT_EQ(s->tableView()->frame(), ui::Rect(0, 64, 375, H - 108));

    // Leaving the screen gives up the keyboard.
    ASSERT_TRUE(EventDriver::tap(field));
    // The test keeps its own reference to the field, so it can still be asked after the screen has
    // been popped.
    ASSERT_TRUE(field->isFirstResponder());
    nav->popViewController(false);
    settle();
    EXPECT_FALSE(field->isFirstResponder());
}

} // namespace

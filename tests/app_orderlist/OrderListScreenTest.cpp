// The orders list against the sandbox: its pages, the status notifications
// and the action bar's requests, screens and alerts.
#include "app/orders/aftersale/ZTRebackVC.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/orders/list/ZTOrderStatus.h"
#include "app/orders/list/ZTPurchasedFootDockViewExtend.h"
#include "app/orders/list/ZTPurchasedTopDockView.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/service/ZTConfig.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "tests/app_orderlist/OrderListTestSupport.h"
#include "tests/support/LoopbackFetch.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"

#include <any>
#include <string>
#include <vector>

namespace {

using namespace orderlisttest;
using ZTOrderStatus::Action;
using ui::testing::EventDriver;

// The path under which the tests count the list's requests; a change made only on the card must
// not add one.
constexpr std::string_view kList = "mall/order_list";
constexpr auto kTapUp = ui::ControlEvent::TouchUpInside;

// The sample's orders, newest first.
const std::vector<std::string> kFirstPage{"ZT20261212000112", "ZT20261211000111", "ZT20261210000110",
                                          "ZT20261209000109", "ZT20261208000108", "ZT20261207000107",
                                          "ZT20261206000106", "ZT20261205000105", "ZT20261204000104",
                                          "ZT20261203000103"};
// Status 0 in the sample, so its bar offers cancelling, editing and paying.
constexpr std::string_view kUnpaid = "ZT20261212000112";
// Under way to the buyer: its bar offers the delivery page and the receipt.
constexpr std::string_view kSent = "ZT20261205000105";
// Paid already: the sandbox refuses to cancel it, which the refusal test uses.
constexpr std::string_view kPaid = "ZT20261206000106";

std::vector<std::string> visibleButtons(const ZTPurchasedCell& cell)
{
    std::vector<std::string> out;
    const auto& bar = *cell.footDockViewExtend();
    // Buttons in a hidden bar may still count as shown themselves, so the bar is asked first.
    if (bar.isHidden())
        return out;
    // Gives the titles by action number, not by place in the bar; the expected lists follow that
    // order.
    for (int i = 0; i < ZTPurchasedFootDockViewExtend::kActionCount; ++i)
        if (const auto& b = bar.button(static_cast<Action>(i)); !b->isHidden())
            out.push_back(b->title(ui::ControlState::Normal).value_or(""));
    return out;
}

// Runs the whole list screen against the sandbox. act() presses a button on an order's card and
// answers its alert, the sandbox replies, a notification carries the changed record, and the tests
// read the result from the card, the messages and the recorded requests.
class OrderListScreenTest : public OrderListTest {
protected:
    // Presses the bar's button of the order's card, then the alert's button.
    void act(const ZTPurchasedGoodsVC& screen, std::string_view number, Action action,
             std::optional<std::string> alertButton = "确认")
    {
        // The card is looked up again for each press, because an earlier change may have reloaded
        // or removed rows.
        auto cell = card(screen, number);
        ASSERT_TRUE(cell);
        cell->footDockViewExtend()->button(action)->sendActions(kTapUp);
        // The alert has to be up before it can be answered.
        pump();
        // Actions that open a screen directly pass nullopt; the others wait for their
        // confirmation.
        if (alertButton) {
            auto alert = ui::AlertView::topAlert();
            ASSERT_TRUE(alert);
            ASSERT_TRUE(alert->pressButtonWithTitle(*alertButton));
        }
        // Waits for the request, its notification and the card's change, so callers can check at
        // once.
        settle();
    }
    std::shared_ptr<ZTInnerOrderEntity> orderOf(const ZTPurchasedGoodsVC& screen, std::string_view number)
    {
        // The number must be in the list, since its row is used as the index. What comes back is
        // the record the card itself holds, so a change to it is a change to the card's data.
        return screen.showOrderFrames()[static_cast<std::size_t>(rowOf(screen, number))]->orderEntity();
    }
};

TEST_F(OrderListScreenTest, PagesTenAtATimeAfterTheCardsHeld)
{
    auto screen = open();
    ASSERT_EQ(asked(kList).size(), 1u);
    // The first page is asked without skip; later pages send the number of cards already held.
    EXPECT_FALSE(asked(kList).front().queryValue("skip"));
    EXPECT_EQ(asked(kList).front().queryValue("limit"), "10");
    EXPECT_FALSE(asked(kList).front().queryValue("sort"));
    EXPECT_EQ(numbers(*screen), kFirstPage);
    EXPECT_EQ(screen->tableView()->frame(), (ui::Rect{0, 64, screen->view()->bounds().width(),
                                                       screen->view()->bounds().height() - 64}));
    // 70 for head, foot and gap plus 2 x 67 is 204; an outside shop's card has no action bar to
    // add.
    EXPECT_DOUBLE_EQ(screen->tableView()->rectForRow({0, 9}).height(), 204); // outside shop, two lines

    struct Step {
        // A pointer to the screen's method lets pull-ups and the pull-down share the checks below.
        void (ZTPurchasedGoodsVC::*action)();
        std::optional<std::string> skip;
        std::size_t cards;
    };
    // Past the last order a pull-up asks after all the cards and changes nothing.
    const std::vector<Step> steps{{&ZTPurchasedGoodsVC::loadMoreData, "10", 12},
                                  {&ZTPurchasedGoodsVC::loadMoreData, "12", 12},
                                  {&ZTPurchasedGoodsVC::loadNewData, std::nullopt, 10}};
    for (const auto& step : steps) {
        ((*screen).*step.action)();
        settle();
        // Skip counts cards, not pages, and nullopt here means that the parameter is not sent at
        // all.
        EXPECT_EQ(asked(kList).back().queryValue("skip"), step.skip);
        EXPECT_EQ(asked(kList).back().queryValue("limit"), "10");
        EXPECT_EQ(screen->showOrderFrames().size(), step.cards);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<int>(step.cards));
    }
    EXPECT_EQ(numbers(*screen), kFirstPage);

    // A failed or refused pull-down keeps the cards and stops its control.
    for (auto reply : {sandbox::Reply::text("down", "text/plain", 500),
                       sandbox::Reply::json(Json{{"code", 4100}, {"message", "请稍后再试"}})}) {
        answer(Service::Community, "GET", std::string(kList), reply);
        // Started through the header and not by loadNewData, since the point is that the control
        // stops again.
        kit::refreshHeader(*screen->tableView())->beginRefreshing();
        // Lets the header's opening animation run out before waiting for the reply.
        advance(kit::RefreshComponent::kFastAnimationDuration);
        settle();
        EXPECT_EQ(screen->showOrderFrames().size(), 10u);
        EXPECT_FALSE(kit::refreshHeader(*screen->tableView())->isRefreshing());
    }
}

TEST_F(OrderListScreenTest, ALatePageOfAnOlderListIsDropped)
{
    auto screen = open();
    // Both calls are made before the loop runs, so the request for the next page is still open
    // when the list starts afresh.
    screen->loadMoreData();
    screen->loadNewData();
    settle();
    // Exactly the ten newest are left. Taking the late page as well would add the two older
    // orders, or put them in front if it came first.
    EXPECT_EQ(numbers(*screen), kFirstPage);
}

TEST_F(OrderListScreenTest, AnEmptyFirstPageShowsTheSignAndHidesTheTable)
{
    // Set before the screen opens, because the first page is asked for on opening.
    answer(Service::Community, "GET", std::string(kList),
           sandbox::Reply::json(Json{{"code", 0}, {"data", Json{{"orders", Json::array()}}}}));
    auto screen = open();
    ASSERT_TRUE(screen->emptyImageView());
    EXPECT_TRUE(screen->tableView()->isHidden());
    const double w = ui::Screen::main().bounds().width();
    const double L = ui::Font::systemFont(12).lineHeight();
    // The height left for the sign: the screen's area less 64 at the top and 49 at the bottom.
    const double A = ui::Screen::main().applicationFrame().height() - 64 - 49;
    const ui::Size picture = screen->emptyImageView()->image().size();
    // Picture, gap and one line of text are centred as one block, so what they leave of the height
    // is halved. The gap grows with the width: 24 at 360 wide, 25 at 375.
    EXPECT_DOUBLE_EQ(screen->emptyImageView()->frame().y(), (A - 24 * w / 360 - L - picture.height) / 2);
    EXPECT_DOUBLE_EQ(screen->emptyImageView()->frame().midX(), screen->view()->bounds().width() / 2);
    EXPECT_EQ(screen->emptyLabel()->text(), "还没有订单哦，快去集市逛逛吧~");
    EXPECT_DOUBLE_EQ(screen->emptyLabel()->frame().y(), screen->emptyImageView()->frame().maxY() + 24 * w / 360);
    pgtest::snapshotScreen(home(), "orders-empty.png");
}

TEST_F(OrderListScreenTest, StatusNotificationsChangeTheCardOfThePostedRecord)
{
    auto screen = open();
    auto& center = fnd::NotificationCenter::defaultCenter();
    struct Case {
        std::string_view name;
        std::string_view number;
        int status;
        std::string text;
        std::vector<std::string> toasts;
        std::vector<std::string> buttons;
    };
    // Each case uses another order, so no card starts from a state left by the one before. The two
    // refund cases expect no message from the list.
    const std::vector<Case> cases{
        {"refundSuccess", kPaid, 20, "退款中", {}, {"联系客服"}},
        {"rebackCommitSuccess", "ZT20261211000111", 20, "退款中", {}, {"联系客服"}},
        {"cancelOrderSuccess", kUnpaid, 60, "订单失效", {"取消订单成功！"}, {"删除订单"}},
        {"sureReceiveSuccess", kSent, 40, "已收货", {"恭喜你收到货物！"}, {"联系客服", "申请退货"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = orderOf(*screen, c.number);
        // The record travels as the notification's object; the list finds the card by it.
        center.post(c.name, nullptr, record);
        pump();
        // The list writes status and text into the record itself, and the card and its buttons are
        // then drawn from it.
        EXPECT_EQ(record->status, c.status);
        EXPECT_EQ(record->status_message, c.text);
        EXPECT_EQ(shownTexts(), c.toasts);
        auto cell = card(*screen, c.number);
        EXPECT_EQ(cell->topDockView()->statusLabel()->text(), c.text);
        EXPECT_EQ(visibleButtons(*cell), c.buttons);
    }
    // Another record with the same number is not the card's: nothing changes,
    // the toast still shows.
    auto copy = std::make_shared<ZTInnerOrderEntity>(*orderOf(*screen, "ZT20261210000110"));
    center.post("cancelOrderSuccess", nullptr, copy);
    pump();
    // Cards are matched by the record object and not by the number, so a copy leaves the status at
    // 0 even though the message is shown.
    EXPECT_EQ(orderOf(*screen, "ZT20261210000110")->status, 0);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"取消订单成功！"});
    center.post("deleteOrderSuccess", nullptr, copy);
    pump();
    // Deleting by a copy removes nothing, and the same call with the card's own record takes the
    // list from 10 to 9.
    EXPECT_EQ(screen->showOrderFrames().size(), 10u);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"删除订单成功！"});
    center.post("deleteOrderSuccess", nullptr, orderOf(*screen, "ZT20261210000110"));
    pump();
    EXPECT_EQ(screen->showOrderFrames().size(), 9u);
    // Nine cards are left, so the sign for an empty list must not take the table's place.
    EXPECT_FALSE(screen->tableView()->isHidden());
}

TEST_F(OrderListScreenTest, CancelThenDeleteAnUnpaidOrder)
{
    auto screen = open();
    // "取消" in the alert sends nothing.
    act(*screen, kUnpaid, Action::Cancel, "取消");
    EXPECT_TRUE(asked("mall/inner_order_cancel").empty());

    act(*screen, kUnpaid, Action::Cancel);
    ASSERT_EQ(asked("mall/inner_order_cancel").size(), 1u);
    const auto cancel = asked("mall/inner_order_cancel").front();
    // The service gets both its own id and the order number; the two must belong to the same
    // order.
    EXPECT_EQ(cancel.formValue("id"), "o7012");
    EXPECT_EQ(cancel.formValue("extern_order_id"), kUnpaid);
    auto cell = card(*screen, kUnpaid);
    EXPECT_EQ(cell->topDockView()->statusLabel()->text(), "订单失效");
    EXPECT_EQ(visibleButtons(*cell), std::vector<std::string>{"删除订单"});
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"取消订单成功！"});
    // Nothing was asked again.
    EXPECT_EQ(asked(kList).size(), 1u);

    // Possible only now, since the bar offers deletion once the order has become invalid.
    act(*screen, kUnpaid, Action::Delete);
    const auto del = asked("mall/inner_order_delete");
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ(del.front().formValue("id"), "o7012");
    EXPECT_EQ(del.front().formValue("extern_order_id"), kUnpaid);
    EXPECT_EQ(screen->showOrderFrames().size(), 9u);
    // The next newest order moves up to the front, so the right card went.
    EXPECT_EQ(numbers(*screen).front(), "ZT20261211000111");
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"删除订单成功！"});
}

TEST_F(OrderListScreenTest, ConfirmedReceiptSendsTheIdAsOrderIdAndOffersRating)
{
    auto screen = open();
    act(*screen, kSent, Action::Receive);
    const auto finish = asked("mall/inner_order_finish");
    ASSERT_EQ(finish.size(), 1u);
    // This call names the id order_id, while cancelling and deleting send it as id; a shared
    // helper must keep the two apart.
    EXPECT_EQ(finish.front().formValue("order_id"), "o7005");
    EXPECT_FALSE(finish.front().formValue("id"));
    EXPECT_EQ(finish.front().formValue("extern_order_id"), kSent);
    auto cell = card(*screen, kSent);
    EXPECT_EQ(cell->topDockView()->statusLabel()->text(), "已收货");
    // Status 40 replaces the delivery and receipt buttons by the return, without asking for the
    // list again.
    EXPECT_EQ(visibleButtons(*cell), (std::vector<std::string>{"联系客服", "申请退货"}));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"恭喜你收到货物！"});
}

TEST_F(OrderListScreenTest, ARefusedChangeShowsTheServicesMessageAndKeepsTheCard)
{
    auto screen = open();
    // The paid order shown as unpaid: the sandbox refuses to cancel it.
    auto record = orderOf(*screen, kPaid);
    // Only the local record is changed, so the card offers cancelling while the sandbox still
    // knows the order as paid.
    record->status = 0;
    // The bar is filled from the record when the row is drawn, so the changed status needs a
    // reload to show.
    screen->tableView()->reloadData();
    std::vector<std::string> posted;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        "cancelOrderSuccess", [&](const fnd::Notification& n) { posted.push_back(n.name); });
    act(*screen, kPaid, Action::Cancel);
    EXPECT_EQ(asked("mall/inner_order_cancel").size(), 1u);
    // No success notification may follow a refusal: the list would mark the order as invalid on
    // hearing it.
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(record->status, 0);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"该订单不能取消"});

    // A transport failure shows nothing of the list's own.
    kit::ProgressHUD::hideAllHUDsForView(window, false);
    // From here on the cancel request fails with a 500 instead of being answered with a reason.
    answer(Service::Community, "POST", "mall/inner_order_cancel", sandbox::Reply::text("down", "text/plain", 500));
    act(*screen, kPaid, Action::Cancel);
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(record->status, 0);
}

TEST_F(OrderListScreenTest, ARequestUnderWayAnnouncesTheOrderItWasSentFor)
{
    auto screen = open();
    // Addresses serve only to compare identity; the list keeps the records alive.
    std::vector<const void*> posted;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        "cancelOrderSuccess", [&](const fnd::Notification& n) {
            // The cast needs exactly this shared pointer type; a notification posted with another
            // type would throw here.
            posted.push_back(std::any_cast<std::shared_ptr<ZTInnerOrderEntity>>(n.object).get());
        });
    auto cell = card(*screen, kUnpaid);
    auto unpaid = orderOf(*screen, kUnpaid);
    // Not done through act(), which would settle and leave no moment between the request and its
    // answer.
    cell->footDockViewExtend()->button(Action::Cancel)->sendActions(kTapUp);
    ASSERT_TRUE(ui::AlertView::topAlert()->pressButtonWithTitle("确认"));
    // The bar shows another order before the answer arrives.
    cell->footDockViewExtend()->setOrderEntity(orderOf(*screen, "ZT20261210000110"));
    settle();
    EXPECT_EQ(posted, std::vector<const void*>{unpaid.get()});
    EXPECT_EQ(unpaid->status, 60);
    // The order now shown in the bar keeps its status; only the one confirmed in the alert becomes
    // 60.
    EXPECT_EQ(orderOf(*screen, "ZT20261210000110")->status, 0);
}

TEST_F(OrderListScreenTest, ButtonsOpenTheirScreens)
{
    auto screen = open();
    auto& defaults = fnd::UserDefaults::standard();
    for (bool test : {false, true}) {
        SCOPED_TRACE(test);
        // The switch is read when the address is built, so the same button leads to the test host
        // in the second round.
        defaults.setBool(ZTConfig::kIsTestKey, test);
        act(*screen, kSent, Action::Delivery, std::nullopt);
        auto page = std::dynamic_pointer_cast<ZTWebViewVC>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->showTitle(), "物流信息");
        const std::string host = server->settings()[test ? "web_test_url" : "web_url"].get<std::string>();
        EXPECT_EQ(page->showURL(), host + "deliver_info?deliver_id=SF1029391203");
        EXPECT_EQ(page->webView()->request(), page->showURL());
        EXPECT_EQ(page->webView()->frame(), (ui::Rect{0, 64, page->view()->bounds().width(),
                                                       page->view()->bounds().height() - 64}));
        EXPECT_TRUE(EventDriver::findByText("物流信息", page->view()));
        nav->popViewController(false);
        pump();
    }
    // Takes the switch out again, so that the steps that follow run with the setting absent.
    defaults.removeObject(ZTConfig::kIsTestKey);

    act(*screen, "ZT20261211000111", Action::Return, std::nullopt);
    auto reback = std::dynamic_pointer_cast<ZTRebackVC>(nav->topViewController());
    ASSERT_TRUE(reback);
    // The return screen gets the record of the card, so the notification it posts later can be
    // matched to it.
    EXPECT_EQ(reback->orderEntity(), orderOf(*screen, "ZT20261211000111"));
    nav->popViewController(false);
    pump();

    // The confirmation edits the very record the card shows.
    act(*screen, kUnpaid, Action::Edit, std::nullopt);
    auto edit = std::dynamic_pointer_cast<ZTSureOrderVC>(nav->topViewController());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->orderEntity(), orderOf(*screen, kUnpaid));
    nav->popViewController(false);
    pump();

    act(*screen, kUnpaid, Action::Pay, std::nullopt);
    auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(nav->topViewController());
    ASSERT_TRUE(pay);
    // Payment is given the order number, not the service's id that the cancel request carries as
    // id.
    EXPECT_EQ(pay->order_id(), std::string(kUnpaid));
    // The list hands itself over as the screen the payment started from.
    EXPECT_EQ(pay->pushVC(), screen);
    nav->popViewController(false);
    pump();

    act(*screen, kUnpaid, Action::ContactService, std::nullopt);
    // Customer service has no screen of its own yet: the press leaves the list on top and shows
    // only a message.
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"正在建设中，敬请期待..."});
}

TEST_F(OrderListScreenTest, DeliveryAddressKeepsTheTrackingIdOneQueryValue)
{
    // Without the switch the ordinary host is used, which the expected address is built on.
    fnd::UserDefaults::standard().removeObject(ZTConfig::kIsTestKey);
    const std::string host = server->settings()["web_url"].get<std::string>();
    // & becomes %26, = becomes %3D, the blank %20 and # becomes %23. Left as it is, & would start
    // a second parameter and # would cut off the rest as a fragment.
    EXPECT_EQ(ZTConfig::deliveryPageURL("SF1&x=2 #"), host + "deliver_info?deliver_id=SF1%26x%3D2%20%23");
}

TEST_F(OrderListScreenTest, TheSandboxsDeliveryPageKnowsOnlyTheParcelsItSent)
{
    // The ordinary and the test site have to answer alike, as the delivery button may lead to
    // either.
    for (const std::string site : {"/web/", "/web-test/"}) {
        SCOPED_TRACE(site);
        const std::string page = pgtest::fetchBytes(server->port(), site + "deliver_info?deliver_id=SF1029391203");
        EXPECT_NE(page.find("顺丰速运"), std::string::npos);
        EXPECT_NE(page.find("SF1029391203"), std::string::npos);
        std::size_t lines = 0;
        // Counts the list entries of the page; going on from at + 1 keeps find from returning the
        // same entry for ever.
        for (auto at = page.find("<li>"); at != std::string::npos; at = page.find("<li>", at + 1))
            ++lines;
        EXPECT_GE(lines, 4u);
        EXPECT_LE(lines, 6u);
        // An unknown number and a missing parameter both get the page that says there is no
        // delivery information.
        for (const std::string other : {"deliver_info?deliver_id=SF0", "deliver_info"})
            EXPECT_NE(pgtest::fetchBytes(server->port(), site + other).find("暂无物流信息"), std::string::npos);
    }
}

TEST_F(OrderListScreenTest, TheCardsRender)
{
    auto screen = open();
    pgtest::snapshotScreen(home(), "orders.png");
    // The cell returned is not used; the call is there so that this card, the last of the first
    // page, is the subject of the second picture.
    card(*screen, "ZT20261203000103");
    pgtest::snapshotScreen(home(), "orders-outside-shop.png");
}

} // namespace

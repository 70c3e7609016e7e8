// The pay screen against the sandbox: the charge it asks for, what it hands
// to the payment client, and where each result leads the member (the side-menu
// container with the orders list on top, or back to a cloud-buy screen).
#include "app/AppComposition.h"
#include "app/orders/RWPayFunction.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/client/ZTPayClient.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/service/entity/ZTPingPPChargeEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/Storyboards.h"
#include "app/shell/TabBarViewController.h"
#include "app/shell/ZTSiedslipViewController.h"
#include "platform/kit/PaymentClient.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_orders/OrdersTestSupport.h"
#include "tests/support/NotificationLog.h"
#include "tests/support/Snapshots.h"

#include <map>

namespace {

using namespace ordtest;
using kit::PaymentClient;
using Outcome = kit::PaymentClient::Outcome;
using ui::testing::EventDriver;

// Tests filter the sandbox's request log by this path, so an empty result means no charge was
// asked for, and a size of 1 means exactly one tap reached the server.
constexpr std::string_view kChargePath = "pay/pingpp_charge";

// Posts of the three payment notifications, "payComplete" with its text.
class PaymentPosts : public pgtest::NotificationLog {
public:
    // Create the log before the screen starts to observe. The screen posts its own notification
    // while handling "payComplete", so a log registered later could record the two in reverse.
    PaymentPosts()
        : NotificationLog({std::string(RWPayFunction::kPayCompleteNotification),
                           std::string(RWPayFunction::kPaySuccessNotification),
                           std::string(RWPayFunction::kCloudbuyPaySuccessNotification)})
    {
    }
};

// Drives the real pay screen with real taps. open() builds a fresh stack and replaces `nav` and
// `opener`, so a test may call it once per table row. The payment client's state is static and
// outlives a row, which is why the table tests that pay reset it themselves.
class PayScreenTest : public OrdersTest {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base set-up only returns from that function, so the check that
        // follows is needed to keep the application from being composed on a half-built fixture.
        OrdersTest::SetUp();
        if (HasFatalFailure())
            return;
        composeApplication();
        // No sheet is put up for the member to answer. The payment stays pending until the test
        // settles it with finishPending() and the outcome it wants.
        PaymentClient::setShowsSheet(false);
    }

    // The member's stack: a root, the side-menu container on its store tab,
    // the opener and the pay screen over it (pushed without animation). No
    // container when `withContainer` is false.
    std::shared_ptr<ZTOrderCompleteVC> open(std::optional<std::string> orderId,
                                            std::shared_ptr<ui::ViewController> opener = nullptr,
                                            bool withContainer = true)
    {
        nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        pump();
        if (withContainer) {
            container = std::make_shared<ZTSiedslipViewController>();
            nav->pushViewController(container, false);
            pump();
            container->tabBarViewController()->setSelectedIndex(ZTOrderCompleteVC::kStoreTabIndex);
            settle();
        }
        // `this->` is needed because the parameter hides the field. The field keeps the very
        // instance that was pushed, so tests can compare it by pointer with what is on the stack
        // later.
        this->opener = opener ? opener : std::make_shared<BaseViewController>();
        nav->pushViewController(this->opener, false);
        // Made by class name, the way the application makes it. The cast gives null if that name
        // yields another class, so callers must assert the result before using it.
        auto screen = std::dynamic_pointer_cast<ZTOrderCompleteVC>(CodeScreens::make(ZTOrderCompleteVC::kClassName));
        if (!screen)
            return nullptr;
        // The order number and the opener are set before the push, so both are in place by the
        // time the screen is shown.
        screen->setOrder_id(std::move(orderId));
        screen->setPushVC(this->opener);
        nav->pushViewController(screen, false);
        settle();
        // Drops what the container, the tabs and any earlier newOrder() sent. Request counts in
        // the tests therefore start at the first tap on this screen, and requests made before
        // open() can't be checked after it.
        server->clearLog();
        return screen;
    }

    // A new unpaid own-store order's number.
    std::string newOrderNumber()
    {
        auto order = newOrder();
        // An empty text stands for an order that could not be made. The dereference holds because
        // newOrder() returns an order only when its external number is set.
        return order ? *order->extern_order_id : std::string();
    }

    // Taps the button and lets the charge arrive; the heads-up has gone after.
    void tapAndCharge(const std::shared_ptr<ui::Button>& button)
    {
        // A failed assertion here leaves only this helper, and the calling test runs on. Callers
        // find out through their own checks, such as the request count or the pending payment.
        ASSERT_TRUE(EventDriver::tap(button));
        settle();
        // Gives the "generating" heads-up time to fade, so toasts() read afterwards holds only
        // what the reply brought up. A message shown by the reply itself is still visible at this
        // point.
        advance(1);
    }

    // A pay screen of a new order whose Alipay charge is with the payment client.
    std::shared_ptr<ZTOrderCompleteVC> handedOver(std::shared_ptr<ui::ViewController> opener = nullptr,
                                                  bool withContainer = true)
    {
        // The order has to exist before open(), which clears the log. The order's own requests
        // then stay out of the test's counts.
        const std::string number = newOrderNumber();
        auto screen = open(number, std::move(opener), withContainer);
        if (!screen || number.empty())
            return nullptr;
        tapAndCharge(screen->alipayButton());
        // Null if any step failed: the order, the screen or the hand-over. One ASSERT_TRUE on the
        // result thus covers the whole chain, and a non-null screen means a payment is waiting for
        // finishPending().
        return PaymentClient::pendingPayment() ? screen : nullptr;
    }

    // Texts of the heads-ups the member can see now. Ones that are hidden, detached or faded out
    // may still be listed for the window, so they are left out; the alpha is compared with 0.01
    // rather than 0 so a nearly finished fade counts as gone.
    std::vector<std::string> toasts() const
    {
        std::vector<std::string> out;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(window))
            if (!hud->isHidden() && hud->superview() && hud->alpha() > 0.01)
                out.push_back(hud->labelText());
        return out;
    }

    // Class names of the stack, placeholders by the name they stand in for.
    std::vector<std::string> stackNames() const
    {
        std::vector<std::string> names;
        for (const auto& screen : nav->viewControllers()) {
            auto placeholder = std::dynamic_pointer_cast<PlaceholderScreen>(screen);
            // Only a plain placeholder is listed by the screen it stands in for. One that reports
            // a class name of its own keeps that name, like a real screen.
            names.push_back(placeholder && std::string_view(placeholder->className()) == "PlaceholderScreen"
                                ? placeholder->screenName()
                                : screen->className());
        }
        return names;
    }

    std::shared_ptr<ui::NavigationController> nav;
    // Set only when open() is asked for a container. After a call without one it may still hold
    // the container of an earlier stack, so don't compare against it there.
    std::shared_ptr<ZTSiedslipViewController> container;
    std::shared_ptr<ui::ViewController> opener;
};

TEST_F(PayScreenTest, LaysOutThePictureCaptionButtonsAndLink)
{
    // The number belongs to no order. That is enough here, since the number goes to the server
    // only when a pay button is tapped.
    auto screen = open("P1");
    ASSERT_TRUE(screen);
    const auto bounds = ui::Screen::main().bounds();
    const double W = bounds.width(), H = bounds.height();
    // All other frames hang on this one. On a 320 by 568 screen its top is (568 - 40) / 2 + 40 =
    // 304 and its width 290; the second button then starts at 344 + 10 = 354 and the link at 344 +
    // 70 = 414.
    const ui::Rect alipay{15, (H - 40) / 2 + 40, W - 30, 40};
    EXPECT_EQ(screen->alipayButton()->frame(), alipay);
    EXPECT_EQ(screen->unionPayButton()->frame(), (ui::Rect{15, alipay.maxY() + 10, W - 30, 40}));
    EXPECT_EQ(screen->seeButton()->frame(), (ui::Rect{115, alipay.maxY() + 70, W - 230, 40}));
    const ui::Size picture = ui::Image::named(ZTOrderCompleteVC::kSuccessImage).size();
    // The picture is centred between y = 64 and the first button, then raised by 30. With the
    // button at 304 and a picture 100 high, that is (304 - 64 - 100) / 2 + 64 - 30 = 104, which
    // puts the caption at 104 + 100 + 20 = 224.
    const double pictureY = (alipay.minY() - 64 - picture.height) / 2 + 64 - 30;
    EXPECT_EQ(screen->successImageView()->frame(),
              (ui::Rect{(W - picture.width) / 2, pictureY, picture.width, picture.height}));
    EXPECT_EQ(screen->successImageView()->contentMode(), ui::ContentMode::Center);
    EXPECT_EQ(screen->captionLabel()->frame(), (ui::Rect{(W - 120) / 2, pictureY + picture.height + 20, 120, 20}));
    EXPECT_EQ(screen->captionLabel()->text(), "订单提交成功");
    EXPECT_EQ(screen->captionLabel()->textColor(), ui::Color::rgb(70, 70, 70));

    for (const auto& button : {screen->alipayButton(), screen->unionPayButton()}) {
        EXPECT_EQ(button->backgroundColor(), ui::Color::rgb(0xff, 0x58, 0x00));
        EXPECT_EQ(button->layer().cornerRadius, 4);
        EXPECT_TRUE(button->layer().masksToBounds);
        EXPECT_EQ(button->titleLabel()->font().pointSize(), 14);
    }
    EXPECT_EQ(screen->alipayButton()->currentTitle(), "支付宝支付");
    EXPECT_EQ(screen->unionPayButton()->currentTitle(), "银联支付");
    const auto link = screen->seeButton()->currentAttributedTitle();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->string(), "再去逛逛");
    const auto& runs = link->runs();
    // A single run means the underline and the colour cover the whole title, not a part of it.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].attributes.underline, ui::UnderlineStyle::Thick);
    EXPECT_EQ(runs[0].attributes.foregroundColor, ui::Color::rgb(0x33, 0x33, 0x33));
    EXPECT_TRUE(screen->seeButton()->backgroundColor().isClear());
    pgtest::snapshotScreen(home(), "pay-screen.png");
}

TEST_F(PayScreenTest, SwipeBackIsOffWhileShownAndOnAgainWhenLeaving)
{
    auto screen = open("P1");
    ASSERT_TRUE(screen);
    // The recognizer belongs to the navigation controller and is shared by every screen on it. If
    // the pay screen did not turn it on again, swiping back would stay off for the screens that
    // follow.
    auto pop = nav->interactivePopGestureRecognizer();
    EXPECT_FALSE(pop->isEnabled());
    // Being covered by another screen counts as leaving too, and coming back from it must switch
    // the gesture off a second time.
    nav->pushViewController(std::make_shared<ui::ViewController>(), false);
    EXPECT_TRUE(pop->isEnabled());
    nav->popViewController(false);
    EXPECT_FALSE(pop->isEnabled());
    ASSERT_TRUE(EventDriver::tap(screen->backButton()));
    advance(1);
    EXPECT_TRUE(pop->isEnabled());
    EXPECT_EQ(nav->topViewController(), opener);
}

TEST_F(PayScreenTest, WithoutAnOrderNumberNothingIsAsked)
{
    // A number that was never set and one set to an empty text must behave alike.
    for (const std::optional<std::string>& number : {std::optional<std::string>(), std::optional<std::string>("")}) {
        auto screen = open(number);
        ASSERT_TRUE(screen);
        for (const auto& button : {screen->alipayButton(), screen->unionPayButton()}) {
            ASSERT_TRUE(EventDriver::tap(button));
            settle();
            EXPECT_EQ(toasts(), std::vector<std::string>{"支付订单生成失败，请重试!"});
            // Lets the message disappear, so the next button's check sees its own message and not
            // two of them.
            advance(2);
        }
        EXPECT_TRUE(server->requests(Service::Community, kChargePath).empty());
        EXPECT_FALSE(screen->orderCharge());
        // No result can come without a charge, so nothing may be listening. The count is for the
        // whole notification center, so an observer left by any earlier screen would fail this as
        // well.
        EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(RWPayFunction::kPayCompleteNotification), 0u);
    }
}

TEST_F(PayScreenTest, AsksForTheChargeOfTheButtonsChannelAndHandsItOver)
{
    struct Case {
        const char* channel;
        bool alipay;
    };
    for (const Case& c : {Case{"alipay", true}, Case{"upacp", false}}) {
        SCOPED_TRACE(c.channel);
        // Forgets the payment of the previous channel, which would otherwise still be pending. The
        // sheet is switched off again after the reset, so the rest does not depend on what the
        // reset restores.
        PaymentClient::resetForTesting();
        PaymentClient::setShowsSheet(false);
        const std::string number = newOrderNumber();
        auto screen = open(number);
        ASSERT_TRUE(screen);
        tapAndCharge(c.alipay ? screen->alipayButton() : screen->unionPayButton());
        EXPECT_TRUE(toasts().empty());

        const auto asked = server->requests(Service::Community, kChargePath);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].method, "GET");
        // Compared as a map because the order of the query items does not matter. An extra or
        // missing parameter still fails.
        EXPECT_EQ(std::map(asked[0].queryItems.begin(), asked[0].queryItems.end()),
                  (std::map<std::string, std::string>{{"order_no", number}, {"channel", c.channel}}));
        EXPECT_TRUE(asked[0].formItems.empty() && asked[0].body.empty());

        ASSERT_TRUE(screen->orderCharge());
        const auto pending = PaymentClient::pendingPayment();
        ASSERT_TRUE(pending);
        // What is handed over is the parsed charge written out as JSON again, so a field the
        // entity dropped would be missing for the payment client.
        EXPECT_EQ(pending->chargeJSON, screen->orderCharge()->toJSONString());
        EXPECT_EQ(pending->channel, c.channel);
        EXPECT_EQ(pending->orderNo, number);
        EXPECT_EQ(pending->scheme, "MorvexHarbor");
        // The UnionPay channel is given the screen to present from, Alipay none. An empty weak
        // pointer locks to null, which is what the Alipay row expects.
        EXPECT_EQ(pending->screen.lock(), c.alipay ? nullptr : screen);
        // Exactly one in the second round as well, which shows that the first round's screen
        // stopped observing when its stack was replaced.
        EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(RWPayFunction::kPayCompleteNotification), 1u);
    }
}

TEST_F(PayScreenTest, TheHeadsUpShowsUntilTheChargeAnswersAndAScreenGoneByThenPaysNothing)
{
    auto screen = open("P1");
    ASSERT_TRUE(screen);
    // Replaces the sandbox's own answer, since "P1" is not an order it knows. The charge is a
    // valid one, so only the screen's absence can keep it from being paid.
    server->route(Service::Community, "GET", std::string(kChargePath), [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        const Json charge = {{"id", "ch_1"},       {"object", "charge"}, {"livemode", false},
                             {"paid", false},      {"channel", "alipay"},
                             {"credential", {{"object", "credential"}, {"alipay", {{"orderInfo", "x"}}}}}};
        auto reply = sandbox::Reply::json(Json{{"code", 0}, {"message", ""}, {"charge", charge}});
        // The reply waits for releaseHeldReplies(), which leaves time to look at the heads-up and
        // to close the screen while the request is still running.
        reply.hold = true;
        return reply;
    });
    ASSERT_TRUE(EventDriver::tap(screen->alipayButton()));
    ASSERT_TRUE(waitFor([&] { return !server->requests(Service::Community, kChargePath).empty(); }));
    EXPECT_EQ(toasts(), std::vector<std::string>{"支付订单生成中..."});

    std::weak_ptr<ZTOrderCompleteVC> weak = screen;
    nav->popViewController(false);
    // Drops the test's own reference. The expiry check then proves that the running request does
    // not keep the screen alive, so its callbacks must cope with the screen being gone.
    screen.reset();
    pump();
    ASSERT_TRUE(weak.expired());
    server->releaseHeldReplies();
    settle();
    advance(1);
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(PaymentClient::acceptedPayments().empty());
}

TEST_F(PayScreenTest, ARefusedChargeShowsTheServersMessageAndStartsNothing)
{
    // An order the payment service has already reported paid.
    const std::string paid = newOrderNumber();
    // Gets a charge straight from the client, without a screen, because the payment notice names
    // the charge's id and not the order's number.
    Got<std::shared_ptr<ZTPingPPChargeEntity>> charge;
    ZTPayClient::requestForPingPPAlipayOrderCreate(paid, {}, charge.onSuccess(), charge.onFailure());
    wait(charge);
    ASSERT_TRUE(charge.value && charge.value->id);
    // Waits for the answer, so the order is already paid when the screen opens. The charge request
    // above is cleared from the log by open(), hence the count of 1 below.
    backOffice("pay/pingpp_notify", Json{{"charge_id", *charge.value->id}});
    struct Case {
        std::string number;
        const char* toast;
    };
    for (const Case& c : {Case{paid, "订单已支付或已失效"}, Case{"P-none", "订单不存在"}}) {
        SCOPED_TRACE(c.number);
        auto screen = open(c.number);
        ASSERT_TRUE(screen);
        tapAndCharge(screen->alipayButton());
        EXPECT_EQ(server->requests(Service::Community, kChargePath).size(), 1u);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_FALSE(screen->orderCharge());
        EXPECT_TRUE(PaymentClient::acceptedPayments().empty());
        EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(RWPayFunction::kPayCompleteNotification), 0u);
        advance(2);
    }
}

TEST_F(PayScreenTest, APaidAlipayOrderEndsOnTheSideMenuWithTheOrdersList)
{
    PaymentPosts posts;
    // Counted inside the "payComplete" post: a 1 shows that the payment service's notice had
    // reached the server before the screen heard the result. Counting after the wait could not
    // tell the order.
    std::size_t noticesAtResult = 0;
    std::vector<std::string> toastsAtLeave;
    posts.onPost = [&](const fnd::Notification& n) {
        if (n.name == RWPayFunction::kPayCompleteNotification)
            noticesAtResult = server->requests(Service::Community, "pay/pingpp_notify").size();
        // Taken as the screen leaves: the list's first reply hides the window's topmost heads-up.
        if (n.name == RWPayFunction::kPaySuccessNotification)
            toastsAtLeave = toasts();
    };
    auto screen = handedOver();
    ASSERT_TRUE(screen);
    const std::string number = *screen->order_id();
    std::weak_ptr<ZTOrderCompleteVC> weak = screen;
    // Only the stack may hold the screen now. The expiry check further down then shows that
    // neither the observer nor the payment client keeps it once it is popped.
    screen.reset();

    ASSERT_TRUE(PaymentClient::finishPending(Outcome::Paid));
    ASSERT_TRUE(waitFor([&] { return !posts.entries.empty(); }));
    EXPECT_EQ(noticesAtResult, 1u);
    // Waiting for the first entry is enough to find both, because the screen posts the second
    // while it handles the first.
    EXPECT_EQ(posts.entries, (std::vector<std::string>{"payComplete(success)", "paySuccess"}));
    EXPECT_EQ(toastsAtLeave, std::vector<std::string>{"购买成功"});
    // Popped to the container at once; the store home put the orders list on top.
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"BaseViewController", "ZTSiedslipViewController",
                                                      std::string(ScreenPlaceholders::kOrdersList)}));
    EXPECT_TRUE(CodeScreens::isScreenOfClass(nav->topViewController().get(), ScreenPlaceholders::kOrdersList));
    EXPECT_TRUE(weak.expired());
    auto order = listed(number);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->status_message, "待发货");
}

TEST_F(PayScreenTest, PurchasedOnTheClientsWordTheOrderStillReadsAsTheServerHasIt)
{
    // With the notices held back the server never hears of the payment, and the screen has only
    // the payment client's word to go by.
    PaymentClient::setHoldsServiceNotices(true);
    auto screen = handedOver();
    ASSERT_TRUE(screen);
    const std::string number = *screen->order_id();
    ASSERT_TRUE(PaymentClient::finishPending(Outcome::Paid));
    EXPECT_EQ(toasts(), std::vector<std::string>{"购买成功"});
    auto order = listed(number);
    ASSERT_TRUE(order);
    // The list is read from the server, so the status is unchanged although the member has just
    // been told that the purchase succeeded.
    EXPECT_EQ(order->status, 0);
}

TEST_F(PayScreenTest, OneResultHoweverOftenTheMemberPays)
{
    PaymentPosts posts;
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Taken before the screen exists, so the later check counts only what this screen adds.
    const std::size_t others = center.observerCount(RWPayFunction::kPayCompleteNotification);
    auto screen = handedOver();
    ASSERT_TRUE(screen);
    // The member came back from the payment service without an answer and pays again.
    PaymentClient::resetForTesting();
    PaymentClient::setShowsSheet(false);
    tapAndCharge(screen->alipayButton());
    ASSERT_TRUE(PaymentClient::pendingPayment());
    EXPECT_EQ(server->requests(Service::Community, kChargePath).size(), 2u);
    // The second charge must not add a second observer. With two, a single result would be handled
    // twice and "paySuccess" posted twice.
    EXPECT_EQ(center.observerCount(RWPayFunction::kPayCompleteNotification), others + 1);

    ASSERT_TRUE(PaymentClient::finishPending(Outcome::Paid));
    ASSERT_TRUE(waitFor([&] { return posts.entries.size() >= 2; }));
    // A repeated post might arrive after the two expected ones, so everything outstanding runs
    // before the exact comparison.
    settle();
    EXPECT_EQ(posts.entries, (std::vector<std::string>{"payComplete(success)", "paySuccess"}));
}

// Posts the result notification itself instead of finishing the payment, so any value can be
// tried, even one that is not a text. The screen is handed over first because it observes only
// after a charge has arrived.
TEST_F(PayScreenTest, EachResultLeadsWhereItShould)
{
    struct Case {
        const char* name;
        const char* opener; // a screen of that class name; none: a plain screen
        bool withContainer;
        // The rows spell out std::string because a bare literal would be stored in the std::any as
        // a const char*, a different type to whoever reads it.
        std::any result;
        // The second post follows the route and not the outcome: the cancelled and failed rows
        // expect "paySuccess" too, and "cloudbuyPaySuccess" comes only with a success that returns
        // to a cloud-buy opener.
        std::vector<std::string> posts;
        std::vector<std::string> toasts;
        // Where the stack ends: the opener on top, the container (under the
        // orders list), or nothing moved.
        enum { Opener, Container, Unmoved } ends;
    };
    const std::vector<Case> cases = {
        {"cloud-buy detail, paid", "ZTCloudbuyDetailVC", true, std::string("success"),
         {"payComplete(success)", "cloudbuyPaySuccess"}, {"购买成功"}, Case::Opener},
        {"member's cloud-buys, paid", "ZTMyCloudbuyVC", true, std::string("success"),
         {"payComplete(success)", "cloudbuyPaySuccess"}, {"购买成功"}, Case::Opener},
        {"cloud-buy detail, cancelled", "ZTCloudbuyDetailVC", true, std::string("cancel"),
         {"payComplete(cancel)", "paySuccess"}, {}, Case::Container},
        {"confirmation, failed", "ZTSureOrderVC", true, std::string("fail"), {"payComplete(fail)", "paySuccess"}, {},
         Case::Container},
        {"no container, paid", nullptr, false, std::string("success"), {"payComplete(success)", "paySuccess"},
         {"购买成功"}, Case::Unmoved},
        {"not a text", nullptr, true, 1, {"payComplete"}, {}, Case::Unmoved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentClient::resetForTesting();
        PaymentClient::setShowsSheet(false);
        // Logged before the screen observes, so in the order posted.
        PaymentPosts posts;
        auto screen = handedOver(c.opener ? CodeScreens::make(c.opener) : nullptr, c.withContainer);
        ASSERT_TRUE(screen);
        // A copy of the stack, to compare with after the post. With a container it holds four
        // screens: root, container, opener and pay screen.
        const auto before = nav->viewControllers();
        fnd::NotificationCenter::defaultCenter().post(RWPayFunction::kPayCompleteNotification, nullptr, c.result);
        // Notifications are delivered within post(), so the posts, heads-ups and stack can be
        // checked at once, without pumping.
        EXPECT_EQ(posts.entries, c.posts);
        EXPECT_EQ(toasts(), c.toasts);
        // The issue detail answers with the member's cloud-buys, pushed animated over it.
        const bool detailAnswers = c.ends == Case::Opener && std::string_view(c.opener) == "ZTCloudbuyDetailVC";
        EXPECT_EQ(nav->isTransitioning(), detailAnswers);
        switch (c.ends) {
        case Case::Opener:
            ASSERT_GE(nav->viewControllers().size(), before.size() - 1);
            // The opener sits just below the pay screen, at index 4 - 2 = 2. Once the pay screen
            // is popped three screens remain; the issue detail pushes one more, which makes four
            // again with the opener second from the top.
            EXPECT_EQ(nav->viewControllers()[before.size() - 2], opener);
            if (detailAnswers) {
                EXPECT_EQ(nav->viewControllers().size(), before.size());
                EXPECT_TRUE(CodeScreens::isScreenOfClass(nav->topViewController().get(), "ZTMyCloudbuyVC"));
            } else {
                EXPECT_EQ(nav->topViewController(), opener);
                EXPECT_EQ(nav->viewControllers().size(), before.size() - 1);
            }
            break;
        case Case::Container:
            // Root, container and orders list: both the opener and the pay screen are gone.
            ASSERT_EQ(nav->viewControllers().size(), 3u);
            EXPECT_EQ(nav->viewControllers()[1], container);
            EXPECT_TRUE(CodeScreens::isScreenOfClass(nav->topViewController().get(), ScreenPlaceholders::kOrdersList));
            break;
        case Case::Unmoved:
            // Compares the pointers, so the very same screens must still be there in the same
            // order.
            EXPECT_EQ(nav->viewControllers(), before);
            break;
        }
        // Lets the animated push and the heads-up finish before the next row builds its own stack.
        advance(2);
    }
}

TEST_F(PayScreenTest, FailedPaymentsLeaveByAlipayAndStayByUnionPay)
{
    struct Case {
        bool alipay;
        Outcome outcome;
        std::vector<std::string> posts;
        const char* toast;
        bool stays;
    };
    // UnionPay failures show a message and post nothing, so the member can try again on the same
    // screen. Both Alipay failures post the same "fail" and leave; only the message tells them
    // apart.
    const std::vector<Case> cases = {
        {false, Outcome::Cancelled, {}, "支付取消", true},
        {false, Outcome::Failed, {}, "支付失败，请稍后再试！", true},
        {true, Outcome::Failed, {"payComplete(fail)", "paySuccess"}, "支付失败，请稍后再试！", false},
        {true, Outcome::NetworkFailure, {"payComplete(fail)", "paySuccess"}, "连接网络失败，请稍后重试！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        PaymentClient::resetForTesting();
        PaymentClient::setShowsSheet(false);
        PaymentPosts posts;
        auto screen = open(newOrderNumber());
        ASSERT_TRUE(screen);
        tapAndCharge(c.alipay ? screen->alipayButton() : screen->unionPayButton());
        ASSERT_TRUE(PaymentClient::pendingPayment());
        ASSERT_TRUE(PaymentClient::finishPending(c.outcome));
        // Taken at once: the orders list's first reply hides the window's topmost heads-up.
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        // Runs whatever the result left queued, so an unexpected post would be logged before the
        // comparison.
        pump();
        EXPECT_EQ(posts.entries, c.posts);
        if (c.stays)
            EXPECT_EQ(nav->topViewController(), screen);
        else
            EXPECT_EQ(nav->viewControllers()[1], container);
        advance(2);
    }
}

TEST_F(PayScreenTest, SeeMoreSelectsTheStoreTabAndPopsAnimated)
{
    for (const char* openerClass : {"ZTSureOrderVC", "ZTCloudbuyDetailVC"}) {
        SCOPED_TRACE(openerClass);
        auto screen = open("P1", CodeScreens::make(openerClass));
        ASSERT_TRUE(screen);
        auto tabs = container->tabBarViewController();
        // open() leaves the store tab selected, so another tab is chosen first; otherwise the
        // check after the tap would pass even if the tap selected nothing.
        tabs->setSelectedIndex(0);
        settle();
        // Clears what the switch to the first tab requested, so that the final check sees only
        // what follows the tap.
        server->clearLog();
        ASSERT_TRUE(EventDriver::tap(screen->seeButton()));
        EXPECT_EQ(tabs->selectedIndex(), ZTOrderCompleteVC::kStoreTabIndex);
        EXPECT_TRUE(nav->isTransitioning());
        advance(1);
        // Both openers are skipped here, cloud-buy or not, unlike after a successful payment,
        // which returns to a cloud-buy opener.
        EXPECT_EQ(nav->topViewController(), container);
        // The cloud-buy booking is not cancelled by the client: nothing is sent.
        settle();
        EXPECT_TRUE(server->requests(Service::Community).empty());
    }
}

} // namespace

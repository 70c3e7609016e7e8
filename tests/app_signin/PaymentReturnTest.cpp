// The payment return through the application's URL, the in-application
// answers of the payment helper, and the charge the payment client accepts.
#include "app/orders/RWPayFunction.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/store/home/ZTStoreViewController.h"
#include "app/shell/kit/Tools.h"
#include "platform/foundation/JsonFull.h"
#include "tests/app_signin/SignInTestSupport.h"

namespace {

using namespace signintest;
using Outcome = kit::PaymentClient::Outcome;

// Builds an unpaid charge that the payment client accepts. The credential holds its details under
// a key named after the channel, so changing "channel" alone afterwards leaves the two in
// disagreement, which the table at the end makes use of.
fnd::Json charge(const std::string& channel)
{
    fnd::Json credential = {{"object", "credential"}};
    if (channel == "alipay")
        credential["alipay"] = {{"orderInfo", "partner=\"2088\"&out_trade_no=\"P2016\""}};
    else
        credential[channel] = {{"tn", "201603151234567890"}, {"mode", "01"}};
    return {{"id", "ch_Hm5uTSifDOuTy9iLeLPSurrD"},
            {"channel", channel},
            {"amount", 1990},
            {"livemode", false},
            {"object", "charge"},
            {"extra", fnd::Json::object()},
            {"paid", false},
            {"order_no", "P201604200001"},
            {"credential", credential}};
}

// Fixture for both ways an answer arrives: through the application's URL, with openURL() or
// returnPending(), and inside the application, with finishPending() or the simulator's sheet. The
// tests compare the notifications posted and the toasts shown, as the two ways differ in what they
// post.
class PaymentReturnTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        // These answers come at once: no payment-service notice goes first.
        fnd::Settings::set(kit::PaymentClient::kNotifyURLSetting, std::string());
        launch();
    }
    // Posts of the payment notifications, each with the toast that was showing at that moment.
    NotificationLog payments()
    {
        // The log starts listening when this is called, so it has to be made before the step under
        // test. Posts from before are not in it.
        return NotificationLog({std::string(RWPayFunction::kPaySuccessNotification),
                                std::string(RWPayFunction::kPayCompleteNotification)});
    }
    bool openURL(const std::string& url) { return ui::Application::shared().handleOpenURL(url, "payment-service.app"); }
};

// What one outcome must produce. The posts are compared in order, and an empty list means that
// nothing may be posted or shown.
struct ReturnCase {
    Outcome outcome;
    std::vector<std::string> posts;
    std::vector<std::string> toasts;
};

TEST_F(PaymentReturnTest, AReturnURLBecomesNotificationsAndThenAToast)
{
    // "paySuccess" does not tell the outcome: it goes out for a cancelled and a failed return,
    // ahead of "payComplete", and not for a paid one. A network failure posts nothing and shows
    // its toast alone.
    const std::vector<ReturnCase> cases = {
        {Outcome::Paid, {"payComplete(success)"}, {}},
        {Outcome::Cancelled, {"paySuccess", "payComplete(cancel)"}, {"支付取消"}},
        {Outcome::Failed, {"paySuccess", "payComplete(fail)"}, {"支付失败，请稍后再试！"}},
        {Outcome::NetworkFailure, {}, {"连接网络失败，请稍后重试！"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posts.size());
        // A new log for each case, so that the entries of one pass do not run into the next.
        auto log = std::make_unique<NotificationLog>(
            std::vector<std::string>{std::string(RWPayFunction::kPaySuccessNotification),
                                     std::string(RWPayFunction::kPayCompleteNotification)});
        std::vector<std::vector<std::string>> toastsAtPost;
        // Notes the visible toasts at the moment of each post. Once both have happened, their
        // order can no longer be read from the screen.
        log->onPost = [&](const fnd::Notification&) { toastsAtPost.push_back(hudTexts(keyWindow())); };

        // The Alipay payment leaves the application and comes back by URL.
        RWPayFunction::AlipayInPingPPMethod(charge("alipay").dump());
        // The next line dereferences the pending payment, so a missing one has to end the test
        // here.
        ASSERT_TRUE(kit::PaymentClient::pendingPayment());
        EXPECT_EQ(kit::PaymentClient::pendingPayment()->scheme, "MorvexHarbor");
        ASSERT_TRUE(kit::PaymentClient::returnPending(c.outcome));
        pump();

        EXPECT_EQ(log->entries, c.posts);
        EXPECT_EQ(hudTexts(keyWindow()), c.toasts);
        // Observers ran before the toast was shown.
        for (const auto& toasts : toastsAtPost)
            EXPECT_TRUE(toasts.empty());
        // The return uses up the pending payment, and the next pass can start its own.
        EXPECT_FALSE(kit::PaymentClient::pendingPayment());
        EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
        advance(3);
    }
}

TEST_F(PaymentReturnTest, AReturnWithoutAPendingPaymentIsStillTurnedIntoItsResult)
{
    auto log = payments();
    // The scheme is matched without regard to case, and the additional "code" parameter does not
    // change the result.
    EXPECT_TRUE(openURL("morvexharbor://safepay/?result=cancel&code=5"));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"paySuccess", "payComplete(cancel)"}));
    EXPECT_EQ(hudTexts(keyWindow()), std::vector<std::string>{"支付取消"});
    advance(3);
    // The slash after the host may be missing, and a result the application does not know counts
    // as a failure.
    EXPECT_TRUE(openURL("MorvexHarbor://safepay?result=nonsense"));
    EXPECT_EQ(hudTexts(keyWindow()), std::vector<std::string>{"支付失败，请稍后再试！"});
}

TEST_F(PaymentReturnTest, URLsOfAnotherHostOrSchemeAreIgnoredAndAnsweredYes)
{
    // A payment is left pending on purpose, so a URL taken by mistake would have something to
    // finish.
    RWPayFunction::AlipayInPingPPMethod(charge("alipay").dump());
    auto log = payments();
    // Near misses: another host, a host that only begins with "safepay", other schemes, a scheme
    // one letter too long, a bare word and an empty string.
    for (const std::string url : {"MorvexHarbor://paid/?result=success", "MorvexHarbor://safepay.example/?result=success",
                                  "otherapp://safepay/?result=success", "https://safepay/?result=success",
                                  "MorvexHarborX://safepay/?result=success", "safepay", ""}) {
        SCOPED_TRACE(url);
        // The answer is true even though nothing is done, so the return value does not tell
        // whether a URL was used.
        EXPECT_TRUE(openURL(url));
    }
    pump();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    // The payment still waits for its own return.
    EXPECT_TRUE(kit::PaymentClient::pendingPayment());
}

TEST_F(PaymentReturnTest, InApplicationAnswersPostOnlySuccess)
{
    auto screen = CodeScreens::make(ScreenPlaceholders::kPayScreen);
    stack()->pushViewController(screen, false);
    auto log = payments();

    RWPayFunction::UnionPayInPingPPMethod(charge("upacp").dump(), screen);
    ASSERT_TRUE(kit::PaymentClient::pendingPayment());
    // The pending payment holds the screen weakly, so waiting for an answer does not keep the pay
    // screen alive.
    EXPECT_EQ(kit::PaymentClient::pendingPayment()->screen.lock(), screen);
    EXPECT_EQ(kit::PaymentClient::pendingPayment()->channel, "upacp");
#ifdef NDEBUG
    // The payment client's debug mode follows the build: off where NDEBUG is defined, on
    // otherwise.
    EXPECT_FALSE(kit::PaymentClient::debugMode());
#else
    EXPECT_TRUE(kit::PaymentClient::debugMode());
#endif
    // The simulator's sheet: "取消" cancels.
    auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->pressButtonWithTitle("取消"));
    // Cancelling here gives the toast alone, whereas a cancelled return by URL also posts two
    // notifications.
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(hudTexts(keyWindow()), std::vector<std::string>{"支付取消"});
    advance(3);

    RWPayFunction::UnionPayInPingPPMethod(charge("upacp").dump(), screen);
    // Answers the payment directly, without the sheet and without a URL.
    ASSERT_TRUE(kit::PaymentClient::finishPending(Outcome::NetworkFailure));
    EXPECT_EQ(hudTexts(keyWindow()), std::vector<std::string>{"连接网络失败，请稍后重试！"});
    advance(3);

    RWPayFunction::UnionPayInPingPPMethod(charge("upacp").dump(), screen);
    ASSERT_TRUE(ui::ActionSheet::topSheet()->pressButtonWithTitle("支付"));
    // The log has been listening since before the first attempt, so this single entry also proves
    // that the cancelled and the failed ones posted nothing.
    EXPECT_EQ(log.entries, std::vector<std::string>{"payComplete(success)"});
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    EXPECT_EQ(stack()->topViewController(), screen);
}

TEST_F(PaymentReturnTest, InApplicationAlipayAnswersAllReachThePayScreen)
{
    auto log = payments();
    RWPayFunction::AlipayInPingPPMethod(charge("alipay").dump());
    ASSERT_TRUE(kit::PaymentClient::finishPending(Outcome::Cancelled));
    // Unlike the other channel, Alipay reports a cancelled payment with "payComplete" too, but
    // without the "paySuccess" that a return by URL puts before it.
    EXPECT_EQ(log.entries, std::vector<std::string>{"payComplete(cancel)"});
    EXPECT_EQ(hudTexts(keyWindow()), std::vector<std::string>{"支付取消"});
    advance(3);

    RWPayFunction::AlipayInPingPPMethod(charge("alipay").dump());
    ASSERT_TRUE(kit::PaymentClient::finishPending(Outcome::Paid));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"payComplete(cancel)", "payComplete(success)"}));
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
}

TEST_F(PaymentReturnTest, ARefusedChargeIsAnsweredOnceAsAFailure)
{
    auto log = payments();
    auto paid = charge("alipay");
    // One changed field is enough: the charge is refused and never becomes pending.
    paid["paid"] = true;
    RWPayFunction::AlipayInPingPPMethod(paid.dump());
    EXPECT_FALSE(kit::PaymentClient::pendingPayment());
    // The refusal is not answered inside the call. It arrives with the next pump(), after the
    // caller has its control back.
    EXPECT_TRUE(hudTexts(keyWindow()).empty());
    pump();
    EXPECT_EQ(hudTexts(keyWindow()), std::vector<std::string>{"支付失败，请稍后再试！"});
    EXPECT_EQ(log.entries, std::vector<std::string>{"payComplete(fail)"});
    EXPECT_TRUE(kit::PaymentClient::acceptedPayments().empty());
}

TEST_F(PaymentReturnTest, PaySuccessOpensTheOrdersListFromTheStoreHome)
{
    auto store = CodeScreens::make(ScreenPlaceholders::kStoreHome);
    stack()->pushViewController(store, false);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTStoreViewController>(store));
    // Failed is chosen because a failed return posts "paySuccess", the notification that opens the
    // list, and a paid one does not. No payment has to be pending for it.
    ASSERT_TRUE(openURL(kit::PaymentClient::returnURL("MorvexHarbor", Outcome::Failed)));
    EXPECT_EQ(stackNames(),
              (std::vector<std::string>{"RootViewController", "ZTStoreViewController", "ZTPurchasedGoodsVC"}));
}

// The charge the client takes: a table of what it refuses.
TEST(PaymentClientCharge, OnlyAnUnpaidChargeWithItsChannelsCredentialIsAccepted)
{
    using kit::PaymentClient;
    // An empty result means accepted and a value means refused, so EXPECT_TRUE in the lines below
    // stands for a refusal.
    EXPECT_EQ(PaymentClient::validateCharge(charge("alipay").dump()), std::nullopt);
    EXPECT_EQ(PaymentClient::validateCharge(charge("upacp").dump()), std::nullopt);

    // Each entry spoils one thing in an otherwise good charge. Types count as well as presence:
    // "paid" as 0 and "livemode" as text are refused. The last entry names "upacp" while the
    // credential still holds the details for "alipay".
    const std::vector<std::pair<std::string, std::function<void(fnd::Json&)>>> refused = {
        {"no id", [](fnd::Json& c) { c.erase("id"); }},
        {"numeric id", [](fnd::Json& c) { c["id"] = 12; }},
        {"another object", [](fnd::Json& c) { c["object"] = "refund"; }},
        {"no livemode", [](fnd::Json& c) { c.erase("livemode"); }},
        {"livemode as text", [](fnd::Json& c) { c["livemode"] = "false"; }},
        {"already paid", [](fnd::Json& c) { c["paid"] = true; }},
        {"no paid", [](fnd::Json& c) { c.erase("paid"); }},
        {"paid as 0", [](fnd::Json& c) { c["paid"] = 0; }},
        {"no channel", [](fnd::Json& c) { c.erase("channel"); }},
        {"no credential", [](fnd::Json& c) { c.erase("credential"); }},
        {"credential not an object", [](fnd::Json& c) { c["credential"] = "credential"; }},
        {"credential of another kind", [](fnd::Json& c) { c["credential"]["object"] = "charge"; }},
        {"credential of another channel", [](fnd::Json& c) { c["channel"] = "upacp"; }},
    };
    for (const auto& [name, change] : refused) {
        SCOPED_TRACE(name);
        // Built anew for each entry, so that a refusal has that one change as its cause.
        auto c = charge("alipay");
        change(c);
        EXPECT_TRUE(PaymentClient::validateCharge(c.dump()));
    }
    EXPECT_TRUE(PaymentClient::validateCharge("not json"));
    // Valid JSON, but an array where a charge has to be an object.
    EXPECT_TRUE(PaymentClient::validateCharge("[]"));
}

} // namespace

// An order along the whole road against the sandbox: previewed, created,
// charged and paid through the payment client, shipped by the seller and
// received; and a cloud-buy purchase paid for its lucky codes. What the
// member sees at each step is what the service then answers.
#include "app/service/client/ZTOrderClient.h"
#include "app/service/client/ZTPayClient.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyRecordEntity.h"
#include "app/service/entity/ZTCreateRecordEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/service/entity/ZTPingPPChargeEntity.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/PaymentClient.h"
#include "tests/app_orders/OrdersTestSupport.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace ordtest;
using entity::toFen;
using kit::PaymentClient;

// Ties the payment client to the sandbox: a charge paid in the client is reported to the sandbox's
// community service, and the tests then read the order's status from there. Tests finish payments
// by calling finishPending.
class OrderRoadTest : public OrdersTest {
protected:
    void SetUp() override
    {
        // The base comes first because notifyURL() asks the server for its address.
        OrdersTest::SetUp();
        PaymentClient::setShowsSheet(false);
        // The payment service tells the sandbox of paid charges.
        fnd::Settings::set(PaymentClient::kNotifyURLSetting, notifyURL());
    }
    void TearDown() override
    {
        // The setting is kept outside the fixture and would outlive it, still naming this test's
        // sandbox, so it is removed before the base is torn down.
        fnd::Settings::set(PaymentClient::kNotifyURLSetting, std::nullopt);
        OrdersTest::TearDown();
    }
    std::string notifyURL() const { return server->baseURL(Service::Community) + "pay/pingpp_notify"; }

    // A new own-store order of one goods and its Alipay charge.
    struct Charged {
        std::string id;
        // Null when the order or its charge could not be made, so callers check it before they use
        // it.
        std::shared_ptr<ZTPingPPChargeEntity> charge;
    };
    Charged chargedOrder()
    {
        // Without an order there is no number to charge, so an empty Charged is returned and the
        // caller's check on charge stops the test.
        auto created = newOrder();
        if (!created)
            return {};
        Got<std::shared_ptr<ZTPingPPChargeEntity>> charge;
        ZTPayClient::requestForPingPPAlipayOrderCreate(*created->extern_order_id, {}, charge.onSuccess(),
                                                       charge.onFailure());
        wait(charge);
        return {created->id.value_or(""), charge.value};
    }

    // Hands the charge to the payment client and pays it there; the payment
    // service has told the store before the client answers.
    void pay(const ZTPingPPChargeEntity& charge)
    {
        std::string result;
        // Counted inside the callback, at the moment the answer comes. Counting afterwards could
        // not show that the notice arrived before the answer.
        std::size_t noticesAtAnswer = 0;
        PaymentClient::createPayment(charge.toJSONString(), "MorvexHarbor",
                                     [&](const std::string& r, const std::optional<fnd::Error>&) {
                                         result = r;
                                         noticesAtAnswer = server->requests(Service::Community, "pay/pingpp_notify").size();
                                     });
        auto pending = PaymentClient::pendingPayment();
        ASSERT_TRUE(pending) << "the payment client refused the charge";
        EXPECT_EQ(pending->orderNo, charge.order_no);
        // Drops the requests that created and charged the order, so the single notice counted in
        // the callback belongs to this payment.
        server->clearLog();
        // The ASSERT lines leave only pay() itself, which is why its callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(PaymentClient::finishPending(PaymentClient::Outcome::Paid));
        EXPECT_FALSE(PaymentClient::finishPending(PaymentClient::Outcome::Paid)); // it ended already
        ASSERT_TRUE(waitFor([&] { return !result.empty(); }));
        EXPECT_EQ(result, "success");
        EXPECT_EQ(noticesAtAnswer, 1u);
        auto notice = server->lastRequest(Service::Community, "pay/pingpp_notify");
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->method, "POST");
        // The notice names the charge and nothing else; the service finds the order from that
        // alone.
        EXPECT_EQ(notice->formItems, (std::vector<std::pair<std::string, std::string>>{{"charge_id", *charge.id}}));
        ASSERT_EQ(PaymentClient::sentServiceNotices().size(), 1u);
        EXPECT_TRUE(PaymentClient::sentServiceNotices()[0].answered);
    }
};

TEST_F(OrderRoadTest, OrderFromPreviewToReceived)
{
    // g2005 costs 6500 in style 1, where style 0 costs 5900 elsewhere in these tests, so the
    // expected 12900 + 2 * 6500 = 25900 also shows that the style counts.
    const std::string cart =
        R"([{"good_id":"g1003","num":1,"style_index":1},{"good_id":"g2005","num":2,"style_index":1}])";

    Got<std::shared_ptr<ZTMakeOrderEntity>> preview;
    ZTOrderClient::requestForCreateOrder(cart, {}, {}, {}, 0, {}, preview.onSuccess(), preview.onFailure());
    wait(preview);
    ASSERT_TRUE(preview.value && preview.value->order && preview.value->default_address);
    ASSERT_FALSE(preview.value->deliver_types.empty());
    // The delivery type and address are taken from the preview, as a member would accept them.
    // That is why the created order must cost what the preview said.
    const int deliverType = preview.value->deliver_types[0]->type;
    const auto previewPay = toFen(preview.value->order->settlement_detail->pay_amount);
    EXPECT_EQ(previewPay, 12900 + 2 * 6500);

    Got<std::shared_ptr<ZTInnerOrderEntity>> created;
    ZTOrderClient::requestForInnerOrderCreate(cart, "", deliverType, preview.value->default_address->id, "", true,
                                              created.onSuccess(), created.onFailure());
    wait(created);
    ASSERT_TRUE(created.value && created.value->extern_order_id);
    const std::string id = created.value->id.value_or("");
    EXPECT_EQ(created.value->status, 0);
    EXPECT_EQ(toFen(created.value->settlement_detail->pay_amount), previewPay);

    Got<std::shared_ptr<ZTPingPPChargeEntity>> charge;
    ZTPayClient::requestForPingPPAlipayOrderCreate(*created.value->extern_order_id, {}, charge.onSuccess(),
                                                   charge.onFailure());
    wait(charge);
    ASSERT_TRUE(charge.value);
    // The record's prices need toFen, but the charge's amount is in fen already: 25900 is compared
    // as it stands.
    EXPECT_EQ(charge.value->amount, static_cast<float>(previewPay)); // the payment service counts fen
    ASSERT_NO_FATAL_FAILURE(pay(*charge.value));

    // Each stage is read back from the service by id. Across this test the status goes from 0 to
    // 10 when paid, 30 when shipped and 40 when received.
    auto paid = listed(id);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 10);
    EXPECT_EQ(paid->status_message, "待发货");

    // A paid order is charged no more.
    Got<std::shared_ptr<ZTPingPPChargeEntity>> again;
    ZTPayClient::requestForPingPPAlipayOrderCreate(*created.value->extern_order_id, {}, again.onSuccess(),
                                                   again.onFailure());
    wait(again);
    EXPECT_EQ(again.failures, 1);

    // Receipt is confirmed only once the seller has shipped.
    Got<int> early;
    // The same call as the one that succeeds further down; the order is still at status 10, so the
    // service refuses it.
    ZTOrderClient::requestForSureReceiveWithID(id, created.value->extern_order_id, early.onDone(), early.onFailure());
    wait(early);
    EXPECT_EQ(early.failures, 1);

    // A reply without a code reads as -1 and fails, so a missing code cannot pass for success.
    EXPECT_EQ(backOffice("admin/order_event", Json{{"id", id}, {"event", "ship"}}).value("code", -1), 0);
    auto shipped = listed(id);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->status, 30);
    EXPECT_TRUE(shipped->deliver_id);

    Got<int> received;
    ZTOrderClient::requestForSureReceiveWithID(id, created.value->extern_order_id, received.onDone(),
                                               received.onFailure());
    wait(received);
    EXPECT_EQ(received.successes, 1);
    auto done = listed(id);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->status, 40);
    EXPECT_EQ(done->status_message, "已收货");
}

TEST_F(OrderRoadTest, CloudBuyPurchasePaidForItsCodes)
{
    Got<std::shared_ptr<ZTCreateRecordEntity>> purchase;
    // Buys three shares. The issue they belong to, 2, is checked next because the codes are asked
    // for by goods and issue.
    ZTOrderClient::requestForCreateCloudBuyOrderWithGoodsID("cg02", "3", purchase.onSuccess(), purchase.onFailure());
    wait(purchase);
    ASSERT_TRUE(purchase.value && purchase.value->user_cloud && purchase.value->user_cloud->extern_order_id);
    const auto& bought = *purchase.value->user_cloud;
    EXPECT_EQ(bought.cloud_num, 2);

    Got<std::shared_ptr<ZTPingPPChargeEntity>> charge;
    ZTPayClient::requestForPingPPAlipayOrderCreate(*bought.extern_order_id, {}, charge.onSuccess(), charge.onFailure());
    wait(charge);
    ASSERT_TRUE(charge.value);
    EXPECT_EQ(charge.value->amount, 300.0f); // three one-yuan shares, in fen
    ASSERT_NO_FATAL_FAILURE(pay(*charge.value));

    // The member's codes in the issue, as the store answers them.
    Got<std::shared_ptr<ZTCloudbuyEntity>> codes;
    ZTStoreClient::requestForGetCloudCodeWithGoodsID("cg02", 2, codes.onSuccess(), codes.onFailure());
    wait(codes);
    ASSERT_TRUE(codes.value);
    std::shared_ptr<ZTCloudbuyRecordEntity> mine;
    // An issue can list other purchases too, so the member's own is found by its order number.
    for (const auto& r : codes.value->user_clouds)
        if (r->extern_order_id == bought.extern_order_id)
            mine = r;
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->buy_copies, 3);
    // One code for each share paid for. Before payment a purchase has none, as the order client's
    // test shows.
    EXPECT_EQ(mine->codes.size(), 3u);
}

TEST_F(OrderRoadTest, AHeldNoticeLeavesTheOrderUnpaidUntilReleased)
{
    auto order = chargedOrder();
    ASSERT_TRUE(order.charge);
    // Set before the payment is finished, so that its notice is held back from the start.
    PaymentClient::setHoldsServiceNotices(true);
    int answers = 0;
    PaymentClient::createPayment(order.charge->toJSONString(), "MorvexHarbor",
                                 [&](const std::string&, const std::optional<fnd::Error>&) { ++answers; });
    ASSERT_TRUE(PaymentClient::finishPending(PaymentClient::Outcome::Paid));
    // Checked without waiting: with the notice held, the answer has already come when
    // finishPending returns. In pay(), where nothing is held, the notice is there first.
    EXPECT_EQ(answers, 1); // the slow service holds nobody up
    quiet();
    EXPECT_TRUE(server->requests(Service::Community, "pay/pingpp_notify").empty());
    auto unpaid = listed(order.id);
    ASSERT_TRUE(unpaid);
    // The member has been told of success while the store still lists the order as unpaid; its
    // status follows the notice, not the client's answer.
    EXPECT_EQ(unpaid->status, 0);

    PaymentClient::releaseServiceNotices();
    // Waits for the notice to be answered and not merely sent, since the order is read right
    // after.
    ASSERT_TRUE(waitFor([] {
        return !PaymentClient::sentServiceNotices().empty() && PaymentClient::sentServiceNotices()[0].answered;
    }));
    auto paid = listed(order.id);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 10);
    // Releasing the notice must not bring the payment callback a second time.
    EXPECT_EQ(answers, 1);
}

TEST_F(OrderRoadTest, WithoutTheSettingOrTheServiceTheAnswerStillComesOnce)
{
    struct Case {
        const char* name;
        std::optional<std::string> url;
        // Whether a notice is attempted at all. With no setting there is nothing to send; an
        // address that cannot be reached still leaves a record, with its error.
        bool sent;
    };
    const std::vector<Case> cases = {
        {"no setting", std::nullopt, false},
        {"nothing listens", "http://127.0.0.1:9/pay/pingpp_notify", true},
        {"not a web address", "plumgrove://pay", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left in the payment client, so the counts of notices start
        // afresh; the sheet is then turned off again and this case's address set over the one from
        // SetUp.
        PaymentClient::resetForTesting();
        PaymentClient::setShowsSheet(false);
        fnd::Settings::set(PaymentClient::kNotifyURLSetting, c.url);
        auto order = chargedOrder();
        ASSERT_TRUE(order.charge);
        // Comes after the order is made, so that the log holds nothing but what the payment
        // causes.
        server->clearLog();
        std::vector<std::string> results;
        PaymentClient::createPayment(order.charge->toJSONString(), "MorvexHarbor",
                                     [&](const std::string& r, const std::optional<fnd::Error>&) { results.push_back(r); });
        ASSERT_TRUE(PaymentClient::finishPending(PaymentClient::Outcome::Paid));
        ASSERT_TRUE(waitFor([&] { return !results.empty(); }));
        // Leaves time for a second answer, which the comparison with exactly one "success" would
        // catch.
        quiet();
        EXPECT_EQ(results, std::vector<std::string>{"success"});
        EXPECT_EQ(PaymentClient::sentServiceNotices().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_FALSE(PaymentClient::sentServiceNotices()[0].answered);
            EXPECT_TRUE(PaymentClient::sentServiceNotices()[0].error);
        }
        EXPECT_TRUE(server->requests(Service::Community, "pay/pingpp_notify").empty());
        auto unpaid = listed(order.id);
        ASSERT_TRUE(unpaid);
        // The payment succeeded for the client, yet the order stays at 0, because the service
        // heard nothing of it.
        EXPECT_EQ(unpaid->status, 0);
    }
}

// The server learns of payments from the payment service only: nothing of
// the application names its notice.
TEST(PaymentNoticeSource, TheApplicationNeverSendsTheNotice)
{
    // The bundle lies beside the application's sources.
    const std::filesystem::path app = fnd::Bundle::main().resourcePath().parent_path() / "app";
    // Stops here if the sources are not where they are expected, before the iterator would throw
    // on a missing directory.
    ASSERT_TRUE(std::filesystem::is_directory(app));
    int scanned = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(app)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Reads the file whole as bytes, so a match does not depend on line ends or on the kind of
        // file. Any mention counts, even one in a comment.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++scanned;
        EXPECT_EQ(text.find("pingpp_notify"), std::string::npos) << entry.path();
        // The setting's key is looked for as well: code could reach the notice's address through
        // the setting without spelling out the path.
        EXPECT_EQ(text.find(PaymentClient::kNotifyURLSetting), std::string::npos) << entry.path();
    }
    // The loop passes on its own when it finds no files, so this makes sure that a real source
    // tree was read.
    EXPECT_GT(scanned, 100);
}

} // namespace

/*
 * Checks that a payment charge keeps what matters when it is read into records and written out
 * again as text for the payment client. The path is fromDictionary, toJSONString and then
 * validateCharge, which answers nullopt when it accepts the charge. Two tests also parse the text
 * again to see which members were kept, filled in or left out.
 */
#include "app/service/entity/ZTPingPPChargeEntity.h"

#include "platform/foundation/JsonFull.h"
#include "platform/kit/PaymentClient.h"

#include <gtest/gtest.h>

using fnd::Json;

namespace {

// The payment client's own acceptance of what the records hand over.
bool paymentClientAccepts(const Json& charge)
{
    // The expectation prints the client's reason without ending the test, and the returned value
    // then fails the caller's own check as well.
    const auto problem = kit::PaymentClient::validateCharge(charge.dump());
    EXPECT_EQ(problem, std::nullopt);
    return !problem;
}

// Mixes filled, empty and null members, so that one hand-off shows how each sort is treated.
const char* unionPayCharge = R"({
    "id": "ch_1", "object": "charge", "created": 1462100000, "livemode": false, "paid": false,
    "refunded": false, "app": "app_1", "channel": "upacp", "order_no": "E20160501", "client_ip": "127.0.0.1",
    "amount": 4470, "amount_settle": 4470, "currency": "cny", "subject": "壶", "body": "",
    "extra": {"result_url": "x"}, "time_expire": 1462186400, "metadata": {},
    "credential": {"object": "credential", "upacp": {"tn": "201605011200", "mode": "00"}},
    "refunds": {"object": "list", "url": "/v1/charges/ch_1/refunds", "has_more": false, "data": []},
    "description": null, "failure_code": null, "transaction_no": null})";

TEST(ChargeRecords, UnionPayCredentialSurvivesTheHandOff)
{
    auto charge = ZTPingPPChargeEntity::fromDictionary(Json::parse(unionPayCharge));
    ASSERT_TRUE(charge);
    const Json handed = Json::parse(charge->toJSONString());
    // Comparing the whole object also catches members that were added, not just lost ones. The
    // all-digit tn must remain text.
    EXPECT_EQ(handed["credential"]["upacp"], Json::parse(R"({"tn": "201605011200", "mode": "00"})"));
    EXPECT_EQ(handed["credential"]["object"], "credential");
    EXPECT_FALSE(handed["credential"].contains("alipay"));
    // An empty list and a false flag are values and stay, as does the empty metadata object below;
    // this differs from empty texts.
    EXPECT_EQ(handed["refunds"], Json::parse(R"({"object": "list", "data": [], "url": "/v1/charges/ch_1/refunds", "has_more": false})"));
    EXPECT_EQ(handed["extra"], Json::parse(R"({"result_url": "x"})"));
    EXPECT_EQ(handed["metadata"], Json::object());
    EXPECT_EQ(handed["amount"], 4470);
    EXPECT_EQ(handed["created"], 1462100000);
    // Members the records do not declare are not passed on; empty texts are left out.
    EXPECT_FALSE(handed.contains("description"));
    EXPECT_FALSE(handed.contains("transaction_no"));
    EXPECT_FALSE(handed.contains("body"));
    EXPECT_TRUE(paymentClientAccepts(handed));
}

TEST(ChargeRecords, AlipayChargeWithoutPaidIsHandedOnUnpaid)
{
    auto charge = ZTPingPPChargeEntity::fromDictionary(Json::parse(R"({"id": "ch_2", "object": "charge",
        "channel": "alipay", "livemode": true, "order_no": "E2",
        "credential": {"object": "credential", "alipay": {"orderInfo": "partner=\"2088\"&sign=\"abc\""}}})"));
    const Json handed = Json::parse(charge->toJSONString());
    // Flags and numbers missing from the input are written with their defaults, false and 0, while
    // missing records such as refunds are left out altogether.
    EXPECT_EQ(handed["paid"], false);
    EXPECT_EQ(handed["refunded"], false);
    EXPECT_EQ(handed["livemode"], true);
    EXPECT_EQ(handed["amount"], 0.0);
    EXPECT_EQ(handed["time_expire"], 0);
    // The quotes inside the text must come through writing and parsing unchanged, neither dropped
    // nor escaped twice.
    EXPECT_EQ(handed["credential"]["alipay"]["orderInfo"], "partner=\"2088\"&sign=\"abc\"");
    EXPECT_FALSE(handed["credential"].contains("upacp"));
    EXPECT_FALSE(handed.contains("refunds"));
    EXPECT_TRUE(paymentClientAccepts(handed));
}

TEST(ChargeRecords, ACredentialForAnotherChannelIsRefused)
{
    // The channel says upacp but the credential holds alipay. The records pass this mismatch on;
    // it is the client's check that reports it.
    auto charge = ZTPingPPChargeEntity::fromDictionary(Json::parse(R"({"id": "ch_3", "object": "charge",
        "channel": "upacp", "livemode": false, "credential": {"object": "credential", "alipay": {}}})"));
    EXPECT_NE(kit::PaymentClient::validateCharge(charge->toJSONString()), std::nullopt);
}

} // namespace

// The address and payment clients against the sandbox: what each operation
// sends, what its success receives, refused changes, and the charge handed on
// to the payment client as JSON text.
#include "app/service/client/ZTAddressClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTOrderPaths.h"
#include "app/service/client/ZTPayClient.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/service/entity/ZTAddressesEntity.h"
#include "app/service/entity/ZTPingPPChargeEntity.h"
#include "platform/kit/PaymentClient.h"
#include "tests/app_orders/OrdersTestSupport.h"

#include <set>

namespace {

using namespace ordtest;
namespace Path = ZTOrderPath;
using A = ZTAddressClient;
using P = ZTPayClient;

const std::string kRefused(ZTCommunityReply::kRefusedDomain);

class AddressClientTest : public OrdersTest {
protected:
    // Fetches the list synchronously: the request is sent, wait() holds until got has its answer,
    // and the stored value is returned. The limit of 0 means that no limit parameter is sent.
    std::shared_ptr<ZTAddressesEntity> addresses()
    {
        Got<std::shared_ptr<ZTAddressesEntity>> got;
        A::requestForGetAddressListWithSort({}, {}, 0, got.onSuccess(), got.onFailure());
        wait(got);
        return got.value;
    }
    // Reduces the list to ids in the order received, with a star on the default address, so one
    // comparison checks order, membership and default together. A null list gives an empty vector.
    std::vector<std::string> ids()
    {
        std::vector<std::string> out;
        if (auto list = addresses())
            for (const auto& a : list->addresses)
                out.push_back(a->id.value_or("") + (a->is_default ? "*" : ""));
        return out;
    }
};

// One row of the request table: how to trigger the operation, and the method, path and parameters
// it must produce.
struct RequestRow {
    const char* name;
    Send send;
    const char* method;
    std::string_view path;
    nlohmann::json sent; // exactly these parameters
};

TEST_F(AddressClientTest, EachOperationSendsItsParametersAndNoOthers)
{
    // Each lambda receives a completion callback, a, and calls it on success whatever the value;
    // either(a) covers failure. The expected values are strings even where the argument is a
    // number or flag: 10 becomes "10" and true becomes "1".
    const std::vector<RequestRow> rows = {
        {"default address", [](auto a) { A::requestForGetDefaultAddress([a](auto) { a(); }, either(a)); }, "GET",
         Path::kDefaultAddress, nlohmann::json::object()},
        {"first page", [](auto a) { A::requestForGetAddressListWithSort({}, {}, 10, [a](auto) { a(); }, either(a)); },
         "GET", Path::kAddressList, {{"limit", "10"}}},
        {"no limit", [](auto a) { A::requestForGetAddressListWithSort({}, {}, 0, [a](auto) { a(); }, either(a)); },
         "GET", Path::kAddressList, nlohmann::json::object()},
        {"next page",
         [](auto a) { A::requestForGetAddressListWithSort("default", "a301", 10, [a](auto) { a(); }, either(a)); },
         "GET", Path::kAddressList, {{"sort", "default"}, {"last_sort", "a301"}, {"limit", "10"}}},
        {"create",
         [](auto a) {
             // The city code is passed before the street, though both are strings. Swapping the
             // two would compile and only show up in the parameters compared below.
             A::requestForCreateAddressWithconsignee("陈思远", "13700002222", "440305", "科技园南区 12 号",
                                                     [a](auto) { a(); }, either(a));
         },
         "POST", Path::kAddressCreate,
         {{"consignee", "陈思远"}, {"mobile", "13700002222"}, {"detailed_address", "科技园南区 12 号"},
          {"city_code", "440305"}}},
        {"make default: the id and the flag only",
         [](auto a) {
             // The four empty arguments are left out of the request altogether, not sent as
             // blanks.
             A::requestForEditAddressWithAddressID("a302", {}, {}, {}, {}, true, [a](auto) { a(); }, either(a));
         },
         "POST", Path::kAddressEdit, {{"id", "a302"}, {"is_default", "1"}}},
        {"edit without the flag",
         [](auto a) {
             // With false, is_default is absent instead of being sent as "0", so this call does
             // not ask the service to clear the flag.
             A::requestForEditAddressWithAddressID("a303", "林晓梅", "13812345678", "440304", "福田区深南大道 6008 号",
                                                   false, [a](auto) { a(); }, either(a));
         },
         "POST", Path::kAddressEdit,
         {{"id", "a303"}, {"consignee", "林晓梅"}, {"mobile", "13812345678"},
          {"detailed_address", "福田区深南大道 6008 号"}, {"city_code", "440304"}}},
        {"delete", [](auto a) { A::requestForDeleteAddressWithAddressID("a303", [a](bool) { a(); }, either(a)); },
         "POST", Path::kAddressDelete, {{"id", "a303"}}},
        {"charge, the order id is not sent",
         [](auto a) {
             // The second argument, "o7012", must not appear among the parameters; the order
             // number alone identifies the order.
             P::requestForPingPPAlipayOrderCreate("ZT20261212000112", "o7012", [a](auto) { a(); }, either(a));
         },
         "GET", Path::kPingppCharge, {{"order_no", "ZT20261212000112"}, {"channel", "alipay"}}},
        {"UnionPay charge",
         [](auto a) { P::requestForPingPPUnionpayOrderCreate("ZT20261210000110", {}, [a](auto) { a(); }, either(a)); },
         "GET", Path::kPingppCharge, {{"order_no", "ZT20261210000110"}, {"channel", "upacp"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(expectRequest(row.send, Service::Community, row.method, row.path, row.sent));
        // The same server handles the whole table, yet 1 is expected after each row, so the count
        // covers a single row and is no running total.
        EXPECT_EQ(server->requestCount(), 1u);
    }
}

// Follows one new address through create, make default, fetch default and delete. The steps depend
// on each other, since the id from the creation is used in each later one.
TEST_F(AddressClientTest, RepliesAreMappedAndChangesShowInTheList)
{
    // The starting list is not in id order: the default a301 comes first, and a302 is last.
    EXPECT_EQ(ids(), (std::vector<std::string>{"a301*", "a303", "a304", "a302"}));
    EXPECT_EQ(addresses()->total, 4);

    Got<std::shared_ptr<ZTAddressEntity>> created;
    A::requestForCreateAddressWithconsignee("陈思远", "13700002222", "440305", "科技园南区 12 号", created.onSuccess(),
                                            created.onFailure());
    wait(created);
    ASSERT_TRUE(created.value);
    EXPECT_EQ(created.value->consignee, "陈思远");
    // One code was sent, 440305, and the reply holds the chain of codes leading to it, from the
    // widest area down to the one chosen.
    EXPECT_EQ(created.value->city_codes.texts(), (std::vector<std::string>{"440000", "440300", "440305"}));
    EXPECT_FALSE(created.value->is_default);
    const std::string newId = created.value->id.value_or("");
    // The test stops here without an id, because the edit and the deletion below would have no
    // address to name.
    ASSERT_FALSE(newId.empty());

    Got<std::shared_ptr<ZTAddressEntity>> madeDefault;
    A::requestForEditAddressWithAddressID(newId, {}, {}, {}, {}, true, madeDefault.onSuccess(),
                                          madeDefault.onFailure());
    wait(madeDefault);
    ASSERT_TRUE(madeDefault.value); // the whole reply is the address
    EXPECT_EQ(madeDefault.value->id, newId);
    EXPECT_TRUE(madeDefault.value->is_default);

    // Asks through a separate operation, so the new default is confirmed by the service's own
    // state and not just by the reply to the edit.
    Got<std::shared_ptr<ZTAddressEntity>> byDefault;
    A::requestForGetDefaultAddress(byDefault.onSuccess(), byDefault.onFailure());
    wait(byDefault);
    ASSERT_TRUE(byDefault.value);
    EXPECT_EQ(byDefault.value->id, newId);

    // The address being deleted is the current default, which forces the service to choose
    // another. a301 lost the flag to the new address and does not get it back: it ends up last in
    // the list.
    Got<bool> deleted;
    A::requestForDeleteAddressWithAddressID(newId, deleted.onSuccess(), deleted.onFailure());
    wait(deleted);
    EXPECT_TRUE(deleted.value);
    // The default goes to the address listed next, the newest one.
    EXPECT_EQ(ids(), (std::vector<std::string>{"a303*", "a304", "a302", "a301"}));
}

TEST_F(AddressClientTest, WithoutAnyAddressTheDefaultIsNone)
{
    // These are the four addresses the sandbox starts with. An address added to that starting data
    // must be added here too, or a default will remain.
    for (const char* id : {"a301", "a302", "a303", "a304"}) {
        Got<bool> deleted;
        A::requestForDeleteAddressWithAddressID(id, deleted.onSuccess(), deleted.onFailure());
        wait(deleted);
    }
    Got<std::shared_ptr<ZTAddressEntity>> got;
    A::requestForGetDefaultAddress(got.onSuccess(), got.onFailure());
    wait(got);
    // Having no default is a success with a null value, not a failure, so callers must test the
    // pointer inside their success callback.
    EXPECT_EQ(got.successes, 1);
    EXPECT_FALSE(got.value);
}

TEST_F(AddressClientTest, RefusedChangesFailWithTheServicesMessageAndLeaveNoTrace)
{
    // Taken before the first refusal and compared after the last, so a change made by any of the
    // rows would show.
    const auto before = ids();
    // The send function takes a success callback without arguments, which lets operations with
    // different result types share one table.
    struct Row {
        const char* name;
        std::function<void(std::function<void()>, A::Failure)> send;
        long code;
        const char* message;
    } rows[] = {
        {"delete an address that is not there",
         [](auto s, auto f) { A::requestForDeleteAddressWithAddressID("a999", [s](bool) { s(); }, f); }, 4104,
         "收货地址不存在"},
        {"create with a malformed mobile number",
         [](auto s, auto f) {
             A::requestForCreateAddressWithconsignee("陈思远", "1370000", "440305", "科技园", [s](auto) { s(); }, f);
         },
         4102, "手机号码格式不正确"},
        {"create with a blank street",
         [](auto s, auto f) {
             A::requestForCreateAddressWithconsignee("陈思远", "13700002222", "440305", "", [s](auto) { s(); }, f);
         },
         4101, "收货地址信息不完整"},
        {"edit an address that is not there",
         [](auto s, auto f) {
             A::requestForEditAddressWithAddressID("a999", {}, {}, {}, {}, true, [s](auto) { s(); }, f);
         },
         4104, "收货地址不存在"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The value type does not matter here: onDone() takes no result, and only the counts and
        // the error are read.
        Got<int> got;
        row.send(got.onDone(), got.onFailure());
        wait(got);
        // One more pump after the wait gives a late second callback the chance to be counted
        // before the totals are checked.
        pump();
        EXPECT_EQ(got.successes, 0);
        // This must be an ASSERT, since the lines below dereference got.error, which is only of
        // use after a failure.
        ASSERT_EQ(got.failures, 1);
        EXPECT_EQ(got.error->domain, kRefused);
        EXPECT_EQ(got.error->code, row.code);
        EXPECT_EQ(got.error->message, row.message);
    }
    EXPECT_EQ(ids(), before);
}

// ---- Charges ----

class PayClientTest : public OrdersTest {
protected:
    // Requests a charge and returns it after the wait. Any channel other than kAlipayChannel goes
    // to the UnionPay call. A failure is reported here but does not stop the test, so callers
    // assert on the pointer.
    std::shared_ptr<ZTPingPPChargeEntity> charge(std::string_view channel, const std::string& orderNo)
    {
        Got<std::shared_ptr<ZTPingPPChargeEntity>> got;
        if (channel == P::kAlipayChannel)
            P::requestForPingPPAlipayOrderCreate(orderNo, {}, got.onSuccess(), got.onFailure());
        else
            P::requestForPingPPUnionpayOrderCreate(orderNo, {}, got.onSuccess(), got.onFailure());
        wait(got);
        EXPECT_EQ(got.failures, 0);
        return got.value;
    }
    // The charge as the sandbox answered it.
    Json served(const std::string& id)
    {
        // Stays a JSON null when no charge has the id, which is why the caller checks is_object()
        // before indexing. The match is copied out, so it can be used after withState() returns.
        Json out;
        server->withState([&](Json& state) {
            for (const auto& c : state["order_area"]["charges"])
                if (c["id"] == id)
                    out = c;
        });
        return out;
    }
};

// Compares the text handed to the payment client with the charge held by the sandbox, once for
// each channel. The text may carry only declared fields, and those compared must keep their
// values.
TEST_F(PayClientTest, ChargeGoesOnAsJSONTextWithTheDeclaredFieldsOnly)
{
    const std::set<std::string> declared = {"id",       "channel",   "amount_settle",   "amount",     "livemode",
                                            "object",   "app",       "extra",           "subject",    "client_ip",
                                            "currency", "body",      "paid",            "amount_refunded",
                                            "order_no", "refunded",  "metadata",        "created",    "credential",
                                            "refunds",  "time_expire"};
    for (const char* channel : {"alipay", "upacp"}) {
        SCOPED_TRACE(channel);
        // Each channel is tried on an order of its own, so the second charge does not depend on
        // what the first did to its order.
        const std::string orderNo = std::string(channel) == "alipay" ? "ZT20261212000112" : "ZT20261210000110";
        auto record = charge(channel, orderNo);
        ASSERT_TRUE(record);
        const std::string text = record->toJSONString();
        // An empty optional means the payment client accepts the text; on failure the text itself
        // is printed.
        EXPECT_EQ(kit::PaymentClient::validateCharge(text), std::nullopt) << text;

        const Json handed = Json::parse(text);
        const Json original = served(record->id.value_or(""));
        ASSERT_TRUE(original.is_object());
        // This checks one direction only: an undeclared key fails, while a declared key missing
        // from the text passes here.
        for (auto it = handed.begin(); it != handed.end(); ++it)
            EXPECT_TRUE(declared.count(it.key())) << it.key();
        for (const char* undeclared : {"time_paid", "transaction_no", "failure_code", "description"})
            EXPECT_FALSE(handed.contains(undeclared)) << undeclared;
        EXPECT_EQ(handed["order_no"], orderNo);
        EXPECT_EQ(handed["channel"], channel);
        EXPECT_EQ(handed["paid"], false);
        EXPECT_EQ(handed["livemode"], false);
        // Both sides are read as double, so 4290 and 4290.0 count as the same amount.
        EXPECT_EQ(handed["amount"].get<double>(), original["amount"].get<double>());
        EXPECT_EQ(handed["extra"], original["extra"]);
        EXPECT_EQ(handed["refunds"]["url"], original["refunds"]["url"]);
        // The channel's credential travels as the service sent it.
        EXPECT_EQ(handed["credential"]["object"], "credential");
        EXPECT_EQ(handed["credential"][channel], original["credential"][channel]);
        // Two entries are the object marker and the chosen channel's own data; an entry for a
        // further channel would make it three.
        EXPECT_EQ(handed["credential"].size(), 2u);
    }
}

TEST_F(PayClientTest, ChargeWithoutItsFlagsIsHandedOnWithFalse)
{
    // Replaces the sandbox's answer with a charge that has no paid or livemode key, so the false
    // values expected below can only come from the client's side.
    server->route(Service::Community, "GET", std::string(Path::kPingppCharge),
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      Json charge = {{"id", "ch_L8qn10mLmr1GS8e5OODmHaL4"},
                                     {"object", "charge"},
                                     {"channel", "upacp"},
                                     {"order_no", "ZT20261210000110"},
                                     {"amount", 4290},
                                     {"credential",
                                      {{"object", "credential"},
                                       {"upacp", {{"tn", "201603151234565123"}, {"mode", "01"}}}}}};
                      return sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, {{"charge", charge}}));
                  });
    // The UnionPay call is used to agree with the "upacp" channel and credential in the routed
    // reply.
    auto record = charge(P::kUnionpayChannel, "ZT20261210000110");
    ASSERT_TRUE(record);
    const Json handed = Json::parse(record->toJSONString());
    EXPECT_EQ(handed["paid"], false);
    EXPECT_EQ(handed["livemode"], false);
    // The nested credential must survive being mapped to the entity and written out again, key for
    // key.
    EXPECT_EQ(handed["credential"]["upacp"], (Json{{"tn", "201603151234565123"}, {"mode", "01"}}));
    EXPECT_EQ(kit::PaymentClient::validateCharge(handed.dump()), std::nullopt);
}

TEST_F(PayClientTest, AcceptedReplyWithoutAChargeGivesNone)
{
    // The envelope has code 0, which marks acceptance, but carries no charge.
    answer(Service::Community, "GET", std::string(Path::kPingppCharge),
           sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0)));
    Got<std::shared_ptr<ZTPingPPChargeEntity>> got;
    P::requestForPingPPAlipayOrderCreate("ZT20261212000112", {}, got.onSuccess(), got.onFailure());
    wait(got);
    // Acceptance alone decides between success and failure, so the success callback runs with a
    // null charge and callers have to allow for it.
    EXPECT_EQ(got.successes, 1);
    EXPECT_FALSE(got.value);
}

TEST_F(PayClientTest, RefusedChargeFailsWithTheServicesMessage)
{
    // Both rows use the Alipay call and differ in the order alone: one exists but can no longer be
    // paid, the other is unknown. Each has its own code, 4303 and 4040.
    struct Row {
        const char* name;
        const char* orderNo;
        long code;
        const char* message;
    } rows[] = {
        {"an order already paid", "ZT20261206000106", 4303, "订单已支付或已失效"},
        {"an order that does not exist", "ZT20990101000001", 4040, "订单不存在"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Got<std::shared_ptr<ZTPingPPChargeEntity>> got;
        P::requestForPingPPAlipayOrderCreate(row.orderNo, {}, got.onSuccess(), got.onFailure());
        wait(got);
        EXPECT_EQ(got.successes, 0);
        ASSERT_EQ(got.failures, 1);
        // A refusal by the service is told apart by this domain; the code and the message are then
        // the service's own.
        EXPECT_EQ(got.error->domain, kRefused);
        EXPECT_EQ(got.error->code, row.code);
        EXPECT_EQ(got.error->message, row.message);
    }
}

} // namespace

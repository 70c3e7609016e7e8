// The order client against the sandbox: what each operation sends, what its
// success receives, and changes the service refuses.
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/client/ZTOrderPaths.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTCreateRecordEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "tests/app_orders/OrdersTestSupport.h"

#include <map>

namespace {

using namespace ordtest;
namespace Path = ZTOrderPath;
using C = ZTOrderClient;
using entity::toFen;

// Requests are checked against this exact text, line breaks and spaces included, so the cart must
// pass through the client unformatted. Its goods cost 26800 + 2 * 5900 = 38600 fen, the base of
// the amounts expected below.
const char* const kCart = R"([
  {
    "good_id" : "g2001",
    "num" : 1,
    "style_index" : 0
  },
  {
    "good_id" : "g2005",
    "num" : 2,
    "style_index" : 0
  }
])";

// Adds two helpers that read the orders back from the service, so the tests judge a change by the
// list it leaves and not by the reply alone.
class OrderClientTest : public OrdersTest {
protected:
    // Gives null when the list fails, since value is then not set. The default limit of 50 is well
    // above the dozen or so orders here, so statuses() sees them in one page.
    std::shared_ptr<ZTOrderListEntity> orders(int skip = 0, int limit = 50)
    {
        Got<std::shared_ptr<ZTOrderListEntity>> got;
        C::reqestForGetOrderListWithSort(std::nullopt, skip, limit, got.onSuccess(), got.onFailure());
        wait(got);
        return got.value;
    }
    // Order id -> status, as the service lists them.
    std::map<std::string, int> statuses()
    {
        // Orders without an id would share the key "". If the list does not arrive the map stays
        // empty, and a lookup with at() throws.
        std::map<std::string, int> out;
        if (auto list = orders())
            for (const auto& order : list->orders)
                out[order->id.value_or("")] = order->status;
        return out;
    }
};

// ---- What each operation sends ----

struct OrderRequestRow {
    const char* name;
    // Runs one operation with a callback that takes no arguments. The rows wire it to both success
    // and failure, through either(a), so a request counts as ended whichever way the service
    // answers; what is tested is the request.
    Send send;
    Service service;
    const char* method;
    std::string_view path;
    nlohmann::json sent; // exactly these parameters, no others
};

// Runs a table of calls and compares the parameters of each request as a whole. Two rules show
// across the rows: an absent optional text is left out while an empty one is sent as "", and a
// number of 0 or a false flag is left out altogether.
TEST_F(OrderClientTest, EachOperationSendsItsParametersAndNoOthers)
{
    const std::vector<OrderRequestRow> rows = {
        {"preview with the goods only",
         [](auto a) { C::requestForCreateOrder(kCart, {}, {}, {}, 0, {}, [a](auto) { a(); }, either(a)); },
         Service::Community, "GET", Path::kPreview, {{"shoppingcart", kCart}}},
        {"preview with every value",
         [](auto a) {
             // Delivery type 2 is sent as the text "2". The row before passes 0, and there the
             // parameter is missing.
             C::requestForCreateOrder(kCart, "a302", "cp01,cp05", "o7010", 2, "周末送货", [a](auto) { a(); },
                                      either(a));
         },
         Service::Community, "GET", Path::kPreview,
         {{"shoppingcart", kCart},
          {"address_id", "a302"},
          {"coupon_ids", "cp01,cp05"},
          {"order_id", "o7010"},
          {"deliver_type", "2"},
          {"message", "周末送货"}}},
        {"preview with empty texts: present, so sent",
         [](auto a) { C::requestForCreateOrder(kCart, "", "", {}, 0, "", [a](auto) { a(); }, either(a)); },
         Service::Community, "GET", Path::kPreview,
         {{"shoppingcart", kCart}, {"address_id", ""}, {"coupon_ids", ""}, {"message", ""}}},
        {"create, not from the cart",
         [](auto a) {
             // Neither delivery type 0 nor the false flag is sent: is_from_shoppingcart is absent
             // here, not "0".
             C::requestForInnerOrderCreate(kCart, {}, 0, "a301", {}, false, [a](auto) { a(); }, either(a));
         },
         Service::Community, "POST", Path::kCreate, {{"shoppingcart", kCart}, {"address_id", "a301"}}},
        {"create from the cart",
         [](auto a) {
             // The same call with each value filled in; true becomes the text "1".
             C::requestForInnerOrderCreate(kCart, "cp01", 3, "a301", "放门卫", true, [a](auto) { a(); }, either(a));
         },
         Service::Community, "POST", Path::kCreate,
         {{"shoppingcart", kCart},
          {"address_id", "a301"},
          {"coupon_ids", "cp01"},
          {"deliver_type", "3"},
          {"message", "放门卫"},
          {"is_from_shoppingcart", "1"}}},
        {"edit",
         [](auto a) {
             // The empty coupon text is sent as it is, so the service can tell "no coupons" from a
             // call that does not mention coupons.
             C::requestForEditOrderWithOrderID("o7012", "ZT20261212000112", "", 2, "a302", "改顺丰",
                                               [a](auto) { a(); }, either(a));
         },
         Service::Community, "POST", Path::kEdit,
         {{"id", "o7012"},
          {"extern_order_id", "ZT20261212000112"},
          {"coupon_ids", ""},
          {"deliver_type", "2"},
          {"address_id", "a302"},
          {"message", "改顺丰"}}},
        {"cancel", [](auto a) { C::requestForCancelOrder("o7012", "ZT20261212000112", a, either(a)); },
         Service::Community, "POST", Path::kCancel, {{"id", "o7012"}, {"extern_order_id", "ZT20261212000112"}}},
        {"receipt: the id goes under order_id",
         [](auto a) { C::requestForSureReceiveWithID("o7005", "ZT20261205000105", a, either(a)); },
         Service::Community, "POST", Path::kFinish, {{"order_id", "o7005"}, {"extern_order_id", "ZT20261205000105"}}},
        {"delete", [](auto a) { C::requestFOrDeleteOrderWithOrderId("o7002", {}, a, either(a)); }, Service::Community,
         "POST", Path::kDelete, {{"id", "o7002"}}},
        {"refund, to the account service",
         [](auto a) { C::requestForApplyForRefundWithOrderId("o7006", "ZT20261206000106", "不想要了", a, either(a)); },
         Service::Account, "POST", Path::kAskRefund,
         {{"id", "o7006"}, {"extern_order_id", "ZT20261206000106"}, {"reason", "不想要了"}}},
        {"return: the amount is not sent",
         [](auto a) {
             // The amount, 73.5, is given to the call but has no parameter in the expected set.
             // The goods lines travel as JSON text, each entry a goods id and an index joined by a
             // comma.
             C::requestForApplyForRebackWithOrderID("o7011", "ZT20261211000111", "纸张受潮", "img81,img82", 73.5f,
                                                    R"(["g3006,0"])", a, either(a));
         },
         Service::Community, "POST", Path::kAskReturn,
         {{"id", "o7011"},
          {"extern_order_id", "ZT20261211000111"},
          {"reason", "纸张受潮"},
          {"image_ids", "img81,img82"},
          {"good_id_indexes", R"(["g3006,0"])"}}},
        {"refund estimate",
         [](auto a) { C::requestForEditRebackWithOrderID("o7004", R"(["g1003,0"])", [a](float) { a(); }, either(a)); },
         Service::Community, "GET", Path::kRefundAmount, {{"id", "o7004"}, {"good_id_indexes", R"(["g1003,0"])"}}},
        {"first page of orders with no limit",
         [](auto a) { C::reqestForGetOrderListWithSort({}, 0, 0, [a](auto) { a(); }, either(a)); },
         Service::Community, "GET", Path::kList, nlohmann::json::object()},
        {"next page of orders",
         [](auto a) { C::reqestForGetOrderListWithSort("create_time_desc", 10, 10, [a](auto) { a(); }, either(a)); },
         Service::Community, "GET", Path::kList, {{"sort", "create_time_desc"}, {"skip", "10"}, {"limit", "10"}}},
        {"cloud-buy order",
         [](auto a) { C::requestForCreateCloudBuyOrderWithGoodsID("cg01", "5", [a](auto) { a(); }, either(a)); },
         Service::Community, "POST", Path::kCloudBuyCreate, {{"good_id", "cg01"}, {"buy_copies", "5"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fatal failure inside the helper returns from the helper alone; this macro makes it end
        // the test as well, so the next row does not run on a broken state.
        ASSERT_NO_FATAL_FAILURE(expectRequest(row.send, row.service, row.method, row.path, row.sent));
        // One call makes one request: a repeated or an additional one would fail here even if its
        // parameters were right.
        EXPECT_EQ(server->requestCount(), 1u);
    }
}

TEST_F(OrderClientTest, LeavingACloudBuyPaySendsNothingAndAnswersNothing)
{
    // Neither callback may run, so there is nothing to wait for. The test pumps, moves on by 60
    // and then looks: a late answer would have set got, and a request would be counted.
    Got<int> got;
    C::requestForCancelCloudbuyWithExternOrderID("YG20160315000501", got.onDone(), got.onFailure());
    pump();
    advance(60);
    EXPECT_FALSE(got.done());
    EXPECT_EQ(server->requestCount(), 0u);
}

// ---- What success receives ----

TEST_F(OrderClientTest, PreviewIsMappedWithItsSettlement)
{
    Got<std::shared_ptr<ZTMakeOrderEntity>> got;
    // Only the cart is given, so the address, the delivery price and the coupon list checked below
    // are the service's own choice.
    C::requestForCreateOrder(kCart, {}, {}, {}, 0, {}, got.onSuccess(), got.onFailure());
    wait(got);
    ASSERT_TRUE(got.value);
    const auto& preview = *got.value;
    EXPECT_EQ(preview.code, 0);
    ASSERT_TRUE(preview.default_address);
    EXPECT_EQ(preview.default_address->id, "a301");
    ASSERT_EQ(preview.shoppingcart.size(), 2u);
    ASSERT_TRUE(preview.shoppingcart[1]->good);
    EXPECT_EQ(preview.shoppingcart[1]->good->name, "手工芝麻酥 六盒装");
    EXPECT_EQ(preview.shoppingcart[1]->num, 2);
    EXPECT_EQ(preview.deliver_types.size(), 3u);
    // Unused coupons within their dates; cp02 is held by an unpaid order.
    std::vector<std::string> coupons;
    for (const auto& c : preview.coupons)
        coupons.push_back(c->id.value_or(""));
    EXPECT_EQ(coupons, (std::vector<std::string>{"cp01", "cp05", "cp06", "cp08", "cp09", "cp10", "cp11", "cp12",
                                                  "cp13", "cp14", "cp15"}));
    ASSERT_TRUE(preview.order && preview.order->settlement_detail);
    const auto& s = *preview.order->settlement_detail;
    // toFen turns the record's amount into whole fen, so sums are compared as integers and not as
    // fractions of a yuan.
    EXPECT_EQ(toFen(s.total_price), 26800 + 2 * 5900);
    EXPECT_EQ(toFen(s.deliver_price), 0); // the goods say 包邮
    // Total 38600 plus delivery 0, with no coupon chosen yet: max_discount is what could be saved
    // and is not taken off.
    EXPECT_EQ(toFen(s.pay_amount), 38600);
    EXPECT_EQ(toFen(s.max_discount), 2000);
    EXPECT_EQ(toFen(preview.deliver_free_total_price), 0);

    // A faster delivery is paid whatever the total; coupons worth more than
    // the goods allow are cut to their maximum.
    Got<std::shared_ptr<ZTMakeOrderEntity>> repriced;
    // One goods of 3900 with delivery type 2 and two coupons. The two together take off 500 here,
    // although cp01 alone takes 1000 off the larger cart in the creation test.
    C::requestForCreateOrder(R"([{"good_id":"g1001","num":1,"style_index":0}])", "a302", "cp01,cp06", {}, 2, {},
                             repriced.onSuccess(), repriced.onFailure());
    wait(repriced);
    ASSERT_TRUE(repriced.value && repriced.value->order && repriced.value->order->settlement_detail);
    const auto& r = *repriced.value->order->settlement_detail;
    EXPECT_EQ(toFen(r.total_price), 3900);
    EXPECT_EQ(toFen(r.coupons_discount), 500);
    EXPECT_EQ(toFen(r.deliver_price), 2200);
    // 3900 + 2200 - 500 = 5600: the discount lowers the goods, and the delivery is paid in full.
    EXPECT_EQ(toFen(r.pay_amount), 3900 + 2200 - 500);
    // Sent as one text joined by a comma, the coupons come back as a list in the same order.
    EXPECT_EQ(r.coupon_ids.texts(), (std::vector<std::string>{"cp01", "cp06"}));
    ASSERT_TRUE(repriced.value->order->address);
    EXPECT_EQ(repriced.value->order->address->id, "a302");
}

TEST_F(OrderClientTest, PreviewTheServiceRefusesStillReachesSuccessWithItsCode)
{
    Got<std::shared_ptr<ZTMakeOrderEntity>> got;
    // A preview differs from the changes further down: a refusal by the service arrives through
    // success, with a code other than 0, the message and no order. Whoever uses a preview has to
    // look at the code before the order.
    C::requestForCreateOrder(R"([{"good_id":"g2007","num":1,"style_index":0}])", {}, {}, {}, 0, {}, got.onSuccess(),
                             got.onFailure());
    wait(got);
    EXPECT_EQ(got.successes, 1);
    ASSERT_TRUE(got.value);
    EXPECT_EQ(got.value->code, 13203);
    EXPECT_EQ(got.value->message, "「桂花糕 礼盒」库存不足");
    EXPECT_FALSE(got.value->order);
}

TEST_F(OrderClientTest, CreateMapsTheOrderMemberAndEditTheWholeReply)
{
    Got<std::shared_ptr<ZTInnerOrderEntity>> created;
    // Creation hands over just the order from inside the reply, while the edit below takes the
    // reply itself as the order. Both have to end as the same kind of record.
    C::requestForInnerOrderCreate(kCart, "cp01", 0, "a301", "请用礼盒包装", false, created.onSuccess(),
                                  created.onFailure());
    wait(created);
    ASSERT_TRUE(created.value);
    const auto order = created.value;
    EXPECT_EQ(order->status, 0);
    EXPECT_EQ(order->status_message, "待付款");
    EXPECT_EQ(order->platform, 2);
    ASSERT_TRUE(order->extern_order_id);
    // rfind with start 0 can match nowhere but at the very beginning, so a result of 0 means the
    // id starts with "ZT".
    EXPECT_EQ(order->extern_order_id->rfind("ZT", 0), 0u);
    EXPECT_EQ(order->details.size(), 2u);
    EXPECT_EQ(order->message, "请用礼盒包装");
    ASSERT_TRUE(order->settlement_detail);
    // 38600 - 1000 for cp01 = 37600, with free delivery.
    EXPECT_EQ(toFen(order->settlement_detail->pay_amount), 38600 - 1000);
    EXPECT_TRUE(order->expire_time);

    Got<std::shared_ptr<ZTInnerOrderEntity>> edited;
    // Coupons are absent here, not empty, and the order keeps the one it was created with: 38600 -
    // 1000 + 2200 = 39800 for the faster delivery.
    C::requestForEditOrderWithOrderID(order->id, order->extern_order_id, {}, 2, "a303", "改顺丰", edited.onSuccess(),
                                      edited.onFailure());
    wait(edited);
    ASSERT_TRUE(edited.value);
    EXPECT_EQ(edited.value->id, order->id);
    EXPECT_EQ(edited.value->deliver_type, 2);
    EXPECT_EQ(edited.value->message, "改顺丰");
    ASSERT_TRUE(edited.value->address);
    EXPECT_EQ(edited.value->address->id, "a303");
    ASSERT_TRUE(edited.value->settlement_detail);
    EXPECT_EQ(toFen(edited.value->settlement_detail->pay_amount), 38600 - 1000 + 2200);

    auto list = orders(0, 10);
    ASSERT_TRUE(list);
    // total counts the orders on all pages, not those in this reply: 13 in total come as 10 and
    // then 3. The edit above changed the new order and added none.
    EXPECT_EQ(list->total, 13);
    ASSERT_EQ(list->orders.size(), 10u);
    EXPECT_EQ(list->orders[0]->id, order->id); // newest first
    EXPECT_EQ(orders(10, 10)->orders.size(), 3u);
}

TEST_F(OrderClientTest, CreationReplyWithoutAnOrderGivesNoRecord)
{
    // A reply that reports success, code 0, but carries no order. Success still runs once, with a
    // null record, so its receiver has to check the pointer.
    answer(Service::Community, "POST", std::string(Path::kCreate),
           sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0)));
    Got<std::shared_ptr<ZTInnerOrderEntity>> got;
    C::requestForInnerOrderCreate(kCart, {}, 0, "a301", {}, false, got.onSuccess(), got.onFailure());
    wait(got);
    EXPECT_EQ(got.successes, 1);
    EXPECT_FALSE(got.value);
}

TEST_F(OrderClientTest, RefundEstimateIsTheReplysAmountOrZero)
{
    struct Row {
        const char* name;
        C::OptionalText id;
        // With no lines given, the whole order is estimated: 12900 + 2 * 3900 = 20700. Naming one
        // line gives that line's 12900.
        C::OptionalText lines;
        std::int64_t fen;
    } rows[] = {
        {"one line of two", "o7004", R"(["g1003,0"])", 12900},
        {"every line", "o7004", std::nullopt, 12900 + 2 * 3900},
        {"no such order: no amount in the reply", "o9999", std::nullopt, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Got<float> got;
        // Starts at a value no row expects, so the 0 of the unknown order must have come from the
        // callback and not from a default.
        got.value = -1;
        C::requestForEditRebackWithOrderID(row.id, row.lines, got.onSuccess(), got.onFailure());
        wait(got);
        EXPECT_EQ(got.successes, 1);
        EXPECT_EQ(toFen(got.value), row.fen);
    }
}

TEST_F(OrderClientTest, CloudBuyOrderIsMappedWithItsPurchase)
{
    Got<std::shared_ptr<ZTCreateRecordEntity>> got;
    // The number of shares goes in as text and comes back in the record as the integer 5.
    C::requestForCreateCloudBuyOrderWithGoodsID("cg01", "5", got.onSuccess(), got.onFailure());
    wait(got);
    ASSERT_TRUE(got.value && got.value->user_cloud);
    const auto& purchase = *got.value->user_cloud;
    EXPECT_EQ(purchase.good_id, "cg01");
    EXPECT_EQ(purchase.buy_copies, 5);
    EXPECT_EQ(purchase.cloud_num, 4); // the issue on sale
    ASSERT_TRUE(purchase.extern_order_id);
    // A purchase's number starts with "YG", where an own-store order's starts with "ZT".
    EXPECT_EQ(purchase.extern_order_id->rfind("YG", 0), 0u);
    EXPECT_EQ(purchase.codes.size(), 0u); // codes come with the payment
}

// ---- Changes ----

TEST_F(OrderClientTest, AcceptedChangesMoveOrdersThroughTheirStatuses)
{
    struct Row {
        const char* name;
        // The rows are generic lambdas; storing them in this type fixes their arguments to the
        // client's own callback types, so one loop can drive them all.
        std::function<void(C::Done, C::Failure)> send;
        const char* order;
        // -1 is no status of an order. It makes the loop look for the order's absence instead of
        // comparing a value.
        int status; // afterwards; -1: gone from the list
    } rows[] = {
        {"cancel an unpaid order", [](auto s, auto f) { C::requestForCancelOrder("o7012", {}, s, f); }, "o7012", 60},
        {"confirm receipt", [](auto s, auto f) { C::requestForSureReceiveWithID("o7005", {}, s, f); }, "o7005", 40},
        {"ask for a refund of a paid order",
         [](auto s, auto f) { C::requestForApplyForRefundWithOrderId("o7006", "ZT20261206000106", "不想要了", s, f); },
         "o7006", 20},
        {"ask to return received goods",
         [](auto s, auto f) {
             // The amount is 0 and the image ids are absent; the service accepts the return with a
             // reason and the goods line.
             C::requestForApplyForRebackWithOrderID("o7011", {}, "纸张受潮", {}, 0, R"(["g3006,0"])", s, f);
         },
         "o7011", 45},
        {"delete a lapsed order", [](auto s, auto f) { C::requestFOrDeleteOrderWithOrderId("o7002", {}, s, f); },
         "o7002", -1},
    };
    // The rows share one sandbox and their changes stay, so each row uses an order of its own and
    // none depends on another having run.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Got<int> got;
        row.send(got.onDone(), got.onFailure());
        wait(got);
        EXPECT_EQ(got.successes, 1);
        EXPECT_EQ(got.failures, 0);
        // Read anew from the service after each change, so the status is what a member would see
        // listed and not what the reply claimed.
        const auto now = statuses();
        if (row.status < 0)
            EXPECT_EQ(now.count(row.order), 0u);
        else
            EXPECT_EQ(now.at(row.order), row.status);
    }
}

TEST_F(OrderClientTest, RefusedChangesFailWithTheServicesMessageAndLeaveNoTrace)
{
    // Taken before the first row and compared after the last: a refused change that altered a
    // status, or a refused creation that left an order behind, would make the maps differ.
    const auto before = statuses();
    // Refusals come from two services, each with its own error domain. Of these rows only the
    // refund goes to the account service; the others expect the community domain.
    const std::string community(ZTCommunityReply::kRefusedDomain);
    const std::string account(C::kRefundRefusedDomain);
    struct Row {
        const char* name;
        std::function<void(C::Done, C::Failure)> send;
        std::string domain;
        long code;
        const char* message;
    } rows[] = {
        {"cancel a received order", [](auto s, auto f) { C::requestForCancelOrder("o7004", {}, s, f); }, community,
         4007, "该订单不能取消"},
        {"confirm receipt of an unshipped order",
         [](auto s, auto f) { C::requestForSureReceiveWithID("o7010", {}, s, f); }, community, 4008,
         "订单尚未发货，不能确认收货"},
        {"delete a live order", [](auto s, auto f) { C::requestFOrDeleteOrderWithOrderId("o7004", {}, s, f); },
         community, 4010, "该订单不能删除"},
        {"return goods not yet received",
         [](auto s, auto f) { C::requestForApplyForRebackWithOrderID("o7005", {}, "坏了", {}, 0, {}, s, f); },
         community, 4012, "该订单不能申请退货"},
        {"refund a received order",
         [](auto s, auto f) { C::requestForApplyForRefundWithOrderId("o7004", {}, "不想要了", s, f); }, account, 403,
         "该订单不能申请退款"},
        {"edit a paid order",
         [](auto s, auto f) {
             // Success would deliver a record here. The wrapper drops it so that the row fits the
             // common callback without arguments.
             C::requestForEditOrderWithOrderID("o7006", {}, {}, 2, {}, {}, [s](auto) { s(); }, f);
         },
         community, 4006, "只有待付款的订单可以修改"},
        {"create with an unknown address",
         [](auto s, auto f) { C::requestForInnerOrderCreate(kCart, {}, 0, "a999", {}, false, [s](auto) { s(); }, f); },
         community, 4104, "收货地址不存在"},
        {"cloud-buy over the member's limit",
         [](auto s, auto f) { C::requestForCreateCloudBuyOrderWithGoodsID("cg03", "21", [s](auto) { s(); }, f); },
         community, 4203, "超过每人限购份数"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Got<int> got;
        row.send(got.onDone(), got.onFailure());
        wait(got);
        // Gives a second callback the chance to arrive before the counts are checked; wait() alone
        // could end at the first one.
        pump();
        EXPECT_EQ(got.successes, 0);
        // Has to stop the test on failure, because the lines after it read got.error, which is set
        // by a failure.
        ASSERT_EQ(got.failures, 1);
        EXPECT_EQ(got.error->domain, row.domain);
        EXPECT_EQ(got.error->code, row.code);
        EXPECT_EQ(got.error->message, row.message);
    }
    EXPECT_EQ(statuses(), before);
}

TEST_F(OrderClientTest, TransportFailureReachesFailureUnchanged)
{
    // Here the HTTP status is 500 as well. In the refusals above the service answers with a
    // message of its own; this stands for a request that failed underneath.
    answer(Service::Community, "POST", std::string(Path::kCancel),
           sandbox::Reply::json(sandbox::communityEnvelope(500, "服务器内部错误", 0), 500));
    Got<int> got;
    C::requestForCancelOrder("o7012", {}, got.onDone(), got.onFailure());
    wait(got);
    EXPECT_EQ(got.successes, 0);
    ASSERT_EQ(got.failures, 1);
    // The domain is what lets a caller tell the two apart: a failed request must not look like a
    // refusal by the service.
    EXPECT_NE(got.error->domain, std::string(ZTCommunityReply::kRefusedDomain));
}

} // namespace

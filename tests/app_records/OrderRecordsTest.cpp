/*
 * Reads literal JSON replies for orders, order previews, addresses and coupons through
 * fromDictionary and checks the records that come out. Each test parses its own text and shares
 * nothing with the others, so they can run in any order. Sums and products of money go through
 * entity::toFen, which turns a decimal amount into whole fen, so they compare exactly. Code lists
 * are read either as texts or as the JSON that came in.
 */
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTAddressesEntity.h"
#include "app/service/entity/ZTCouponsEntity.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/service/entity/ZTOrderListEntity.h"

#include "platform/foundation/JsonFull.h"

#include <gtest/gtest.h>

using fnd::Json;

namespace {

TEST(OrderRecords, OrdersWithAndWithoutLines)
{
    // The first order fills its nested records and the second has nothing but an id, so one reply
    // covers both a complete and a bare order.
    auto list = ZTOrderListEntity::fromDictionary(Json::parse(R"({"total": 2, "orders": [
        {"id": "o1", "extern_order_id": "E1", "status": 20, "status_message": "待发货", "platform": 2,
         "deliver_type": 1, "is_deleted": 0, "deliver_id": "SF1", "message": "轻放",
         "details": [{"good_id": "g1", "price": 19.9, "num": 2, "style_index": 1, "good": {"name": "壶"}}],
         "address": {"consignee": "张三", "city_codes": ["110000", "110100", "110101"]},
         "settlement_detail": {"total_price": 39.8, "deliver_price": 10, "discount": 5.1, "pay_amount": 44.7,
                               "coupons_discount": 5, "coupon_ids": ["c1"]}},
        {"id": "o2"}]})"));
    // An ASSERT, because the indexing below would read past the end of a shorter list.
    ASSERT_EQ(list->orders.size(), 2u);
    const auto& order = list->orders[0];
    EXPECT_EQ(order->status, 20);
    EXPECT_EQ(order->message, "轻放");
    ASSERT_EQ(order->details.size(), 1u);
    EXPECT_EQ(order->details[0]->good->name, "壶");
    EXPECT_EQ(order->address->city_codes.texts(), (std::vector<std::string>{"110000", "110100", "110101"}));
    const auto& amounts = *order->settlement_detail;
    EXPECT_EQ(amounts.coupon_ids.texts(), std::vector<std::string>{"c1"});
    // Money is summed in fen: 39.8 + 10 - 5.1 is exactly 44.7.
    EXPECT_EQ(entity::toFen(amounts.total_price) + entity::toFen(amounts.deliver_price) - entity::toFen(amounts.discount),
              entity::toFen(amounts.pay_amount));
    // 19.9 becomes 1990 fen, and two of them make 3980, the fen of 39.8. Converting before
    // multiplying keeps the product in whole numbers.
    EXPECT_EQ(entity::toFen(order->details[0]->price) * order->details[0]->num, entity::toFen(amounts.total_price));
    // 4470 fen is written with both decimals, so the last zero stays.
    EXPECT_EQ(entity::fenText(entity::toFen(amounts.pay_amount)), "44.70");

    const auto& bare = list->orders[1];
    // What the reply leaves out reads as an empty list, a 0 or a null record, so settlement_detail
    // needs a null test before its amounts are read.
    EXPECT_TRUE(bare->details.empty());
    EXPECT_EQ(bare->status, 0);
    EXPECT_FALSE(bare->settlement_detail);
    // Screens change the status in place after a cancel or a receipt.
    bare->status = 60;
    // bare refers to the element inside list->orders, so the lookup through the list below sees
    // the new status.
    bare->status_message = "已取消";
    EXPECT_EQ(list->orders[1]->status, 60);
}

TEST(OrderRecords, PreviewWithAndWithoutOrder)
{
    auto preview = ZTMakeOrderEntity::fromDictionary(Json::parse(R"({"code": 0,
        "default_address": {"id": "a1", "is_default": true},
        "coupons": [{"id": "c1", "type": 1, "data": {"value": 5}}],
        "deliver_types": [{"type": 1, "name": "快递", "price": 10}, {"type": 2, "name": "自提", "price": 0}],
        "shoppingcart": [{"good_id": "g1", "num": 1, "style_index": 0}],
        "order": {"platform": 2, "settlement_detail": {"pay_amount": 10.5}},
        "deliver_free_total_price": 99})"));
    EXPECT_TRUE(preview->default_address->is_default);
    EXPECT_FLOAT_EQ(preview->coupons[0]->data->value, 5.0f);
    ASSERT_EQ(preview->deliver_types.size(), 2u);
    EXPECT_EQ(preview->deliver_types[1]->name, "自提");
    EXPECT_EQ(preview->shoppingcart[0]->good_id, "g1");
    EXPECT_EQ(entity::toFen(preview->order->settlement_detail->pay_amount), 1050);
    EXPECT_FLOAT_EQ(preview->deliver_free_total_price, 99.0f);

    // A refusal brings a code and a message but no order: the pointer stays null and the message
    // still arrives.
    auto empty = ZTMakeOrderEntity::fromDictionary(Json::parse(R"({"code": 7, "message": "库存不足"})"));
    EXPECT_FALSE(empty->order);
    EXPECT_EQ(empty->message, "库存不足");
}

TEST(OrderRecords, AddressesKeepTheirCodesAsReceived)
{
    auto list = ZTAddressesEntity::fromDictionary(Json::parse(R"({"addresses": [
        {"id": "a1", "city_codes": ["310000"]}, {"id": "a2", "city_codes": [310000, "310100"]}, {"id": "a3"}]})"));
    ASSERT_EQ(list->addresses.size(), 3u);
    EXPECT_EQ(list->addresses[0]->city_codes.value(), Json::parse(R"(["310000"])"));
    // The comparison is with JSON, not texts: the number 310000 must stay a number beside the text
    // "310100".
    EXPECT_EQ(list->addresses[1]->city_codes.value(), Json::parse(R"([310000, "310100"])"));
    EXPECT_FALSE(list->addresses[2]->city_codes.has());

    // A copy keeps its own codes.
    ZTAddressEntity copy = *list->addresses[0];
    copy.city_codes.set(Json::parse(R"(["1", "2", "3"])"));
    EXPECT_EQ(list->addresses[0]->city_codes.size(), 1u);
}

TEST(OrderRecords, CouponList)
{
    auto coupons = ZTCouponsEntity::fromDictionary(Json::parse(R"({"coupons": [
        {"id": "c1", "name": "满减", "valid_end_time": "2016-06-01", "data": {"value": "2.5"}}]})"));
    // The value comes as the text "2.5", is read as a number and makes 250 fen.
    EXPECT_EQ(entity::toFen(coupons->coupons[0]->data->value), 250);
}

} // namespace

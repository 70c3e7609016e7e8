#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// The settlement of an order, in yuan.
struct ZTAmountEntity : public ZTBaseEntity {
    PG_ENTITY(ZTAmountEntity)
    float total_price = 0;       // "总计"
    float discount = 0;          // "优惠"
    float deliver_price = 0;     // "运费"
    float pay_amount = 0;        // "应付"
    float max_discount = 0;      // the most coupons may take off
    float coupons_discount = 0;  // taken off by the chosen coupons
    entity::JsonList coupon_ids; // ids of the coupons applied
};

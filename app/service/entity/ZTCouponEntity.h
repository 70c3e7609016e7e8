/*
 * Declares a coupon whose value lives in a nested record.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTCouponDetailEntity.h"

// A coupon.
struct ZTCouponEntity : public ZTBaseEntity {
    PG_ENTITY(ZTCouponEntity)
    std::optional<std::string> id;               // sent in "coupon_ids"
    std::optional<std::string> user_id;
    std::optional<std::string> name;
    std::optional<std::string> valid_begin_time;
    // Kept as text, so it can't be compared with a clock without parsing.
    std::optional<std::string> valid_end_time;
    std::int32_t type = 0;
    // Null until set; check before reading the value.
    std::shared_ptr<ZTCouponDetailEntity> data;
};

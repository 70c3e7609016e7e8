#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A coupon's value.
struct ZTCouponDetailEntity : public ZTBaseEntity {
    PG_ENTITY(ZTCouponDetailEntity)
    float value = 0; // yuan
};

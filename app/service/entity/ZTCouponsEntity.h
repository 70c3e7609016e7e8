#pragma once

#include "app/service/entity/ZTCouponEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// The reply of the coupon list.
struct ZTCouponsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTCouponsEntity)
    std::vector<std::shared_ptr<ZTCouponEntity>> coupons;
};

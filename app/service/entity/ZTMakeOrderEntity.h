#pragma once

#include "app/service/entity/ZTAddressEntity.h"
#include "app/service/entity/ZTCouponEntity.h"
#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTDeliverEntity.h"
#include "app/service/entity/ZTGoodsBuyEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"

// The reply of the order price preview.
struct ZTMakeOrderEntity : public ZTDatasEntity {
    PG_ENTITY(ZTMakeOrderEntity)
    std::shared_ptr<ZTAddressEntity> default_address;
    std::vector<std::shared_ptr<ZTCouponEntity>> coupons;        // usable for the order
    std::vector<std::shared_ptr<ZTDeliverEntity>> deliver_types;
    std::vector<std::shared_ptr<ZTGoodsBuyEntity>> shoppingcart; // the lines as priced
    std::shared_ptr<ZTInnerOrderEntity> order;                   // the order as it would be made, with its settlement
    float deliver_free_total_price = 0;                          // the goods total from which delivery is free
};

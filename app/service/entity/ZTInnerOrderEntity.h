#pragma once

#include "app/service/entity/ZTAddressEntity.h"
#include "app/service/entity/ZTAmountEntity.h"
#include "app/service/entity/ZTOrderEntity.h"

// An own-store order.
struct ZTInnerOrderEntity : public ZTOrderEntity {
    PG_ENTITY(ZTInnerOrderEntity)
    std::int32_t deliver_type = 0;                     // a ZTDeliverEntity type
    std::shared_ptr<ZTAddressEntity> address;
    std::shared_ptr<ZTAmountEntity> settlement_detail;
    std::optional<std::string> expire_time;
    std::optional<std::string> message;                // the buyer's message to the seller
    bool is_deleted = false;
    std::optional<std::string> deliver_id;             // tracking id for the delivery page
};

/*
 * Pairs the recommendation base's fields with one cloud-buy record, held by shared pointer.
 */
#pragma once

#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTRecomBaseEntity.h"

// A recommended cloud-buy.
struct ZTCloudbuyContentEntity : public ZTRecomBaseEntity {
    PG_ENTITY(ZTCloudbuyContentEntity)
    std::shared_ptr<ZTCloudbuyEntity> object;
};

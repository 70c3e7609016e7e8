#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"

// One goods line of an order preview.
struct ZTGoodsBuyEntity : public ZTBaseEntity {
    PG_ENTITY(ZTGoodsBuyEntity)
    std::int32_t style_index = 0;
    std::int32_t num = 0;
    std::optional<std::string> good_id;
    std::shared_ptr<ZTInnerGoodsEntity> good;
};

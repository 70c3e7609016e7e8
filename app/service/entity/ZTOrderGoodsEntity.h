/*
 * Keeps a cart line's goods beside its style index and quantity; good starts null, so test it
 * first.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"

// One cart line.
struct ZTOrderGoodsEntity : public ZTBaseEntity {
    PG_ENTITY(ZTOrderGoodsEntity)
    std::shared_ptr<ZTInnerGoodsEntity> good;
    std::int32_t style_index = 0;
    std::int32_t num = 0;
    std::optional<std::string> good_id;
};

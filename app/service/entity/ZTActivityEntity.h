/*
 * Declares one activity as plain data, holding its banner and goods both as ids and as nested
 * records.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTLuckyUserEntity.h"

// One flash-sale activity.
struct ZTActivityEntity : public ZTBaseEntity {
    PG_ENTITY(ZTActivityEntity)
    std::optional<std::string> id;
    // A plain number has no empty state: an unset status reads as 0, unlike the optional texts.
    std::int32_t status = 0;
    std::optional<std::string> banner_id;
    // Null until set, even when banner_id has a value.
    std::shared_ptr<ZTImageEntity> banner;                             // shown by the store home's activity row
    entity::JsonList good_ids;
    std::vector<std::shared_ptr<ZTInnerGoodsEntity>> goods;
    std::optional<std::string> start_time;
    std::optional<std::string> end_time;
    std::optional<std::string> create_time;
    std::vector<std::shared_ptr<ZTLuckyUserEntity>> user_secbuy_infos; // the buyers who got goods
};

/*
 * Carries a favourite's ids and time together with the goods in full; good starts null and the
 * texts start unset.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"

// One favourite of the member.
struct ZTGoodsFavorEntity : public ZTBaseEntity {
    PG_ENTITY(ZTGoodsFavorEntity)
    std::shared_ptr<ZTInnerGoodsEntity> good;
    std::optional<std::string> create_time;
    std::optional<std::string> good_id;
    std::optional<std::string> id;
    std::optional<std::string> user_id;
};

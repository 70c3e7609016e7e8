#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"

// A store category (the store's "navigation").
struct ZTStoreCategoryEntity : public ZTBaseEntity {
    PG_ENTITY(ZTStoreCategoryEntity)
    std::int32_t postion = 0;                        // the key is spelled "postion"
    std::int32_t status = 0;
    std::optional<std::string> id;                   // sent as "navigation_id"
    std::optional<std::string> name;
    std::optional<std::string> create_time;
    std::optional<std::string> update_time;
    std::shared_ptr<ZTInnerGoodsEntity> banner_good;
};

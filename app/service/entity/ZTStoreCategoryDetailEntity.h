#pragma once

#include "app/service/entity/ZTAdEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTStoreCategoryEntity.h"

// One store category with its goods, a section of the store home.
struct ZTStoreCategoryDetailEntity : public ZTBaseEntity {
    PG_ENTITY(ZTStoreCategoryDetailEntity)
    std::int32_t total = 0;
    std::shared_ptr<ZTStoreCategoryEntity> navigation;
    std::vector<std::shared_ptr<ZTInnerGoodsEntity>> goods;
    std::optional<std::string> navigation_id;
    std::vector<std::shared_ptr<ZTAdEntity>> good_recommends;
};

/*
 * Bundles a list of goods with the store category and the sub-categories around it.
 */
#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTGoodsCategoryEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTStoreCategoryEntity.h"

// The reply of a category's goods list.
struct ZTGoodsMoreEntity : public ZTDatasEntity {
    PG_ENTITY(ZTGoodsMoreEntity)
    std::vector<std::shared_ptr<ZTInnerGoodsEntity>> goods;
    // Starts null, so check it before reading; the two lists start empty instead and can be looped
    // over at once.
    std::shared_ptr<ZTStoreCategoryEntity> navigation;
    std::vector<std::shared_ptr<ZTGoodsCategoryEntity>> categories;
    std::int32_t category_total = 0;
};

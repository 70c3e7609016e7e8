#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"

// The reply of the guess-you-like list.
struct ZTGoodsRecomEntity : public ZTDatasEntity {
    PG_ENTITY(ZTGoodsRecomEntity)
    std::vector<std::shared_ptr<ZTInnerGoodsEntity>> goods;
};

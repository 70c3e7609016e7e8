#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTGoodsFavorEntity.h"

// The reply of the member's favourite goods.
struct ZTCollectedGoodsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTCollectedGoodsEntity)
    std::vector<std::shared_ptr<ZTGoodsFavorEntity>> favors;
};

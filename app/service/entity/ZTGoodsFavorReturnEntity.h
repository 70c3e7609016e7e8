#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTGoodsFavorEntity.h"

// The reply of a favour or unfavour of goods.
struct ZTGoodsFavorReturnEntity : public ZTDatasEntity {
    PG_ENTITY(ZTGoodsFavorReturnEntity)
    std::shared_ptr<ZTGoodsFavorEntity> favor;
};

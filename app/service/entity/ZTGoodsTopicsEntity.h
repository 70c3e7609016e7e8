#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

// Topics about goods: experience reports or winners' show-order topics.
struct ZTGoodsTopicsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTGoodsTopicsEntity)
    std::vector<std::shared_ptr<ZTTopicEntity>> topics;
};

/*
 * Carries a list of topics on top of ZTDatasEntity; the list starts empty.
 */
#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

// A list of topics.
struct ZTTopicHotEntity : public ZTDatasEntity {
    PG_ENTITY(ZTTopicHotEntity)
    std::vector<std::shared_ptr<ZTTopicEntity>> topics;
};

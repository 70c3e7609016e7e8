#pragma once

#include "app/service/entity/ZTAdEntity.h"
#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

// The reply of the hot-topic feed.
struct ZTV2HomeEntity : public ZTDatasEntity {
    PG_ENTITY(ZTV2HomeEntity)
    std::vector<std::shared_ptr<ZTTopicEntity>> topics;
    std::vector<std::shared_ptr<ZTAdEntity>> banner_recommends; // the feed's carousel
};

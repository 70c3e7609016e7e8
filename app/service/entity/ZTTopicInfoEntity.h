#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

// The reply of a topic's page.
struct ZTTopicInfoEntity : public ZTDatasEntity {
    PG_ENTITY(ZTTopicInfoEntity)
    std::shared_ptr<ZTTopicEntity> topic;
};

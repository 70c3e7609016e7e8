#pragma once

#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// The reply of a group's page.
struct ZTGroupInfoEntity : public ZTDatasEntity {
    PG_ENTITY(ZTGroupInfoEntity)
    std::shared_ptr<ZTBaseGroupEntity> group;
};

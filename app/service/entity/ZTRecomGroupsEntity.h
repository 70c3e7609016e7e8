#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTRecomGroupEntity.h"

// The reply of the recommended groups.
struct ZTRecomGroupsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTRecomGroupsEntity)
    std::vector<std::shared_ptr<ZTRecomGroupEntity>> recommends;
};

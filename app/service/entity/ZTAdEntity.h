#pragma once

#include "app/service/entity/ZTAdContentEntity.h"
#include "app/service/entity/ZTRecomBaseEntity.h"

// A banner or recommended report.
struct ZTAdEntity : public ZTRecomBaseEntity {
    PG_ENTITY(ZTAdEntity)
    std::shared_ptr<ZTAdContentEntity> object;
};

/*
 * Joins the general recommendation data with the group it is about; the group pointer is null
 * until assigned.
 */
#pragma once

#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTRecomBaseEntity.h"

// A recommended community group.
struct ZTRecomGroupEntity : public ZTRecomBaseEntity {
    PG_ENTITY(ZTRecomGroupEntity)
    std::shared_ptr<ZTBaseGroupEntity> object;
};

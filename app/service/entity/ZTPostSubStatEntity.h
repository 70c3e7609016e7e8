/*
 * Holds the like count of a floor, zero until set.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A floor's counters.
struct ZTPostSubStatEntity : public ZTBaseEntity {
    PG_ENTITY(ZTPostSubStatEntity)
    std::int32_t like_count = 0;
};

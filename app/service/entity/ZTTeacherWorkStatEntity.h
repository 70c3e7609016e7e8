/*
 * Holds a work's score count and average, both as whole numbers starting at zero.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A work's score counters.
struct ZTTeacherWorkStatEntity : public ZTBaseEntity {
    PG_ENTITY(ZTTeacherWorkStatEntity)
    std::int32_t score_count = 0;
    std::int32_t avg_score = 0;
};

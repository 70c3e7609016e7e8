/*
 * Keeps two counts for a group, both zero until set.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A group's counters.
struct ZTStat : public ZTBaseEntity {
    PG_ENTITY(ZTStat)
    std::int32_t member_count = 0;
    std::int32_t topic_count = 0;
};

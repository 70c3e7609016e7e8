/*
 * Keeps a topic's counts, which start at zero, so zero can also mean that no value was set.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A topic's counters.
struct ZTTopicStatEntity : public ZTBaseEntity {
    PG_ENTITY(ZTTopicStatEntity)
    std::int32_t comment_count = 0;
    std::int32_t like_count = 0;
    std::int32_t post_count = 0;    // floors written
    std::int32_t view_count = 0;
};

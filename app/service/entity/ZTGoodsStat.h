#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// Counters of an item of goods.
struct ZTGoodsStat : public ZTBaseEntity {
    PG_ENTITY(ZTGoodsStat)
    std::int32_t favor_count = 0;
    std::int32_t comment_count = 0;
    std::int32_t topic_count = 0;   // experience reports
    float avg_score = 0;            // average star score
    std::int32_t score_count = 0;
};

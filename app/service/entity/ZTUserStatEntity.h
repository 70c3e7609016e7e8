/*
 * Keeps a member's activity counts as independent numbers that start at zero; nothing here derives
 * one from another or from a list.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// A member's counters.
struct ZTUserStatEntity : public ZTBaseEntity {
    PG_ENTITY(ZTUserStatEntity)
    std::int32_t joined_group_count = 0;
    std::int32_t created_topic_count = 0;
    std::int32_t wanted_work_count = 0;
    std::int32_t watched_work_count = 0;
    std::int32_t following_count = 0;
    std::int32_t follower_count = 0;
    std::int32_t favored_good_count = 0;
    std::int32_t user_post_count = 0;
};

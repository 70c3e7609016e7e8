/*
 * Carries a topic's floors in two separate lists, one of them for hot floors with a total beside
 * it.
 */
#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTPostEntity.h"

// The reply of a topic's floors.
struct ZTPostsDataEntity : public ZTDatasEntity {
    PG_ENTITY(ZTPostsDataEntity)
    std::vector<std::shared_ptr<ZTPostEntity>> posts;
    std::vector<std::shared_ptr<ZTPostEntity>> hot_posts;
    // A value of its own, not computed from hot_posts.size(); nothing here keeps the two in step.
    std::int32_t hot_posts_total = 0;
};

/*
 * Adds a title, a creator and a logo to ZTBaseTeacherContentEntity; logo starts null, whatever
 * logo_id holds.
 */
#pragma once

#include "app/service/entity/ZTBaseTeacherContentEntity.h"
#include "app/service/entity/ZTImageEntity.h"

// A star's group.
struct ZTGroup : public ZTBaseTeacherContentEntity {
    PG_ENTITY(ZTGroup)
    bool is_star_default = false;
    std::optional<std::string> title;
    std::optional<std::string> creator_id;
    std::optional<std::string> logo_id;
    std::shared_ptr<ZTImageEntity> logo;
};

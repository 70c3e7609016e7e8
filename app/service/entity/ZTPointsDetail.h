/*
 * Carries three optional texts about a member; one that was not set holds no value, which differs
 * from an empty text.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// The member record's "points_detail".
struct ZTPointsDetail : public ZTBaseEntity {
    PG_ENTITY(ZTPointsDetail)
    std::optional<std::string> avatar;
    std::optional<std::string> gender;
    std::optional<std::string> nick;
};

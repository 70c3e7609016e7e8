/*
 * Declares the identity, star, status and creation time that a star's content records have in
 * common.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// The base of a star's content.
struct ZTBaseTeacherContentEntity : public ZTBaseEntity {
    PG_ENTITY(ZTBaseTeacherContentEntity)
    std::optional<std::string> id;
    std::optional<std::string> star_id;
    std::int32_t status = 0;
    std::optional<std::string> create_time;
};

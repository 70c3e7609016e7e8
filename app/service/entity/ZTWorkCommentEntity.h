/*
 * A plain record whose text members are optional, so an absent value differs from an empty one,
 * while type starts at 0 and both linked records at null.
 */
#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTTeacherWorkEntity.h"

// A member's comment on a work.
struct ZTWorkCommentEntity : public ZTBaseEntity {
    PG_ENTITY(ZTWorkCommentEntity)
    std::shared_ptr<ZTTeacherWorkEntity> work;
    std::int32_t type = 0;
    std::shared_ptr<ZTAccountEntity> publisher;
    std::optional<std::string> create_time;
    std::optional<std::string> content;
    std::optional<std::string> id;
    std::optional<std::string> work_id;
    std::optional<std::string> publisher_id;
};

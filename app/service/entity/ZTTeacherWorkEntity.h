/*
 * Holds one work together with its stars, its cover and its watched and wanted flags.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTTeacherEntity.h"
#include "app/service/entity/ZTTeacherWorkStatEntity.h"

// A star's work.
struct ZTTeacherWorkEntity : public ZTBaseEntity {
    PG_ENTITY(ZTTeacherWorkEntity)
    std::optional<std::string> id;
    // Null until assigned; the score count and average sit behind it, so test it before reading
    // them.
    std::shared_ptr<ZTTeacherWorkStatEntity> stat;
    std::optional<std::string> cover_id;
    std::vector<std::shared_ptr<ZTTeacherEntity>> stars;
    std::optional<std::string> title;
    bool is_watched = false;
    std::int32_t status = 0;
    std::optional<std::string> create_time;
    bool is_wanted = false;
    std::optional<std::string> issue_no;
    // Kept separately from stars; neither list is derived from the other here, so their lengths
    // may differ.
    entity::JsonList star_ids;
    std::shared_ptr<ZTImageEntity> cover;
};

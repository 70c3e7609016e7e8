/*
 * Declares a group as plain data, with its counters, creator and logo as separately owned records.
 */
#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTStat.h"

// A group (a "column" on the community tab).
struct ZTBaseGroupEntity : public ZTBaseEntity {
    PG_ENTITY(ZTBaseGroupEntity)
    std::optional<std::string> title;
    // Unset reads as 0, the same as a group whose status really is 0.
    std::int32_t status = 0;
    std::optional<std::string> poster_id;
    bool is_official = false;
    std::optional<std::string> intro;
    std::optional<std::string> logo_id;
    std::optional<std::string> update_time;
    std::optional<std::string> create_time;
    std::optional<std::string> creator_id;
    std::shared_ptr<ZTStat> stat;
    std::optional<std::string> id;
    bool is_joined = false;
    // Null until set, whatever creator_id holds; check it before reading the member.
    std::shared_ptr<ZTAccountEntity> creator;
    std::shared_ptr<ZTImageEntity> logo;
};

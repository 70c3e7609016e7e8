#pragma once

#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseEntity.h"

// One member's tip to a floor.
struct ZTRewardEntity : public ZTBaseEntity {
    PG_ENTITY(ZTRewardEntity)
    std::int32_t total = 0;
    std::int32_t amount = 0;
    std::optional<std::string> user_id;     // the tipping member
    std::optional<std::string> create_time;
    std::shared_ptr<ZTAccountEntity> user;
};

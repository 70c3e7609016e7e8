#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTUserBuyIdEntity.h"

// The member's shares in one issue.
struct ZTUserCloudbuyRecordEntity : public ZTBaseEntity {
    PG_ENTITY(ZTUserCloudbuyRecordEntity)
    std::shared_ptr<ZTUserBuyIdEntity> id;   // an object, not a text
    std::optional<std::string> buy_time;
    std::shared_ptr<ZTCloudbuyEntity> cloud;
    std::int32_t cloud_num = 0;
    std::optional<std::string> good_id;
    std::int32_t total_copies = 0;
};

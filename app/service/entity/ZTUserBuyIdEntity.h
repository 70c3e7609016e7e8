#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// The key of one of the member's cloud-buys.
struct ZTUserBuyIdEntity : public ZTBaseEntity {
    PG_ENTITY(ZTUserBuyIdEntity)
    std::int32_t cloud_num = 0;
    std::optional<std::string> good_id;
};

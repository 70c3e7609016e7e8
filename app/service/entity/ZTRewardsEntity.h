#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTRewardEntity.h"

// The tips given to a floor.
struct ZTRewardsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTRewardsEntity)
    std::vector<std::shared_ptr<ZTRewardEntity>> rewards; // one per tipping member
    std::int32_t amount = 0;                              // acorns given to the floor in all
};

#pragma once

#include "app/service/entity/ZTDatasEntity.h"
#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"

// The reply of the member's cloud-buys.
struct ZTUserCloudbuyRecordsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTUserCloudbuyRecordsEntity)
    std::vector<std::shared_ptr<ZTUserCloudbuyRecordEntity>> user_clouds;
};

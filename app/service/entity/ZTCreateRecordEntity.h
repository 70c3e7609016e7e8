#pragma once

#include "app/service/entity/ZTCloudbuyRecordEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// The reply of a new cloud-buy purchase.
struct ZTCreateRecordEntity : public ZTDatasEntity {
    PG_ENTITY(ZTCreateRecordEntity)
    std::shared_ptr<ZTCloudbuyRecordEntity> user_cloud;
};

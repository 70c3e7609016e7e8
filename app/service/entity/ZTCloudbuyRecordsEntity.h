#pragma once

#include "app/service/entity/ZTCloudbuyRecordEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// A page of an issue's purchases, newest first ("total": all of them).
struct ZTCloudbuyRecordsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTCloudbuyRecordsEntity)
    std::vector<std::shared_ptr<ZTCloudbuyRecordEntity>> user_clouds;
};

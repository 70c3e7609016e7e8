#pragma once

#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// A page of cloud-buy issues: every issue, or the newly announced ones.
struct ZTCloudbuysEntity : public ZTDatasEntity {
    PG_ENTITY(ZTCloudbuysEntity)
    std::vector<std::shared_ptr<ZTCloudbuyEntity>> clouds;
};

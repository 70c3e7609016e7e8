#pragma once

#include "app/service/entity/ZTCloudStatusEntity.h"
#include "app/service/entity/ZTDatasEntity.h"

// The reply of the issue chooser.
struct ZTCloudsEntity : public ZTDatasEntity {
    PG_ENTITY(ZTCloudsEntity)
    std::vector<std::shared_ptr<ZTCloudStatusEntity>> clouds;
};

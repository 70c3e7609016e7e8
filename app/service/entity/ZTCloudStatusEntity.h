#pragma once

#include "app/service/entity/ZTBaseEntity.h"

// One issue in the issue chooser.
struct ZTCloudStatusEntity : public ZTBaseEntity {
    PG_ENTITY(ZTCloudStatusEntity)
    std::int32_t status = 0;       // ZTCloudbuyStatus
    std::optional<std::string> id; // the goods id
    std::int32_t cloud_num = 0;
};

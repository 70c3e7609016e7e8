#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"

// The reply of an issue's page; it declares its own code and message.
struct ZTCloudbuyDetailEntity : public ZTBaseEntity {
    PG_ENTITY(ZTCloudbuyDetailEntity)
    std::shared_ptr<ZTCloudbuyEntity> last_cloud; // the previous issue, with its winner
    std::shared_ptr<ZTCloudbuyEntity> cloud;
    std::int32_t cloud_topic_count = 0;
    std::int32_t code = 0;                        // 0 for success
    std::int32_t user_cloud_count = 0;
    std::optional<std::string> message;
};

#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTImageEntity.h"

// The reply of an image upload.
struct ZTUpLoadEntity : public ZTBaseEntity {
    PG_ENTITY(ZTUpLoadEntity)
    std::int32_t code = 0;                             // 0 = success
    std::optional<std::string> message;
    std::vector<std::shared_ptr<ZTImageEntity>> files; // one per uploaded image, in upload order
};

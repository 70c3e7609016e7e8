#pragma once

#include "app/service/entity/ZTBaseTeacherContentEntity.h"
#include "app/service/entity/ZTImageEntity.h"

// A star's photo.
struct ZTPhoto : public ZTBaseTeacherContentEntity {
    PG_ENTITY(ZTPhoto)
    std::int32_t position = 0;              // place among the star's photos
    std::optional<std::string> image_id;
    std::optional<std::string> update_time;
    std::shared_ptr<ZTImageEntity> image;
    std::uint64_t indexTag = 0;             // position given by the screens for the photo viewer
};

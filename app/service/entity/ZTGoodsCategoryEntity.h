/*
 * Holds a sub-category as plain data, where a missing text is an empty optional and the flag and
 * numbers start at false or 0.
 */
#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTImageEntity.h"

// A sub-category of a store category.
struct ZTGoodsCategoryEntity : public ZTBaseEntity {
    PG_ENTITY(ZTGoodsCategoryEntity)
    std::optional<std::string> id;            // sent as "category_id"
    std::optional<std::string> name;
    std::optional<std::string> navigation_id;
    std::optional<std::string> image_id;
    std::optional<std::string> poster_id;
    // Starts null whether or not image_id is set, so test it before use; the same holds for
    // poster.
    std::shared_ptr<ZTImageEntity> image;
    std::shared_ptr<ZTImageEntity> poster;
    bool is_recommend = false;
    std::int32_t position = 0;
    std::int32_t status = 0;
};

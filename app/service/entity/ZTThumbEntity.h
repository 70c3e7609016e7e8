#pragma once

#include "app/service/entity/ZTBaseEntity.h"

#include "platform/ui/Geometry.h"

// One scaled copy of an uploaded image.
struct ZTThumbEntity : public ZTBaseEntity {
    PG_ENTITY(ZTThumbEntity)
    std::optional<std::string> pixel_size; // width and height in pixels joined by "x"
    std::int32_t size = 0;
    std::optional<std::string> url;

    // The pixel size from "pixel_size"; the zero size unless it is exactly two parts.
    ui::Size getPixelSize() const;
};

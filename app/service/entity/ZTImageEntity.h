#pragma once

#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTThumbEntity.h"

#include "platform/ui/Geometry.h"

// An uploaded image with its scaled copies.
struct ZTImageEntity : public ZTBaseEntity {
    PG_ENTITY(ZTImageEntity)
    std::optional<std::string> id;                      // the value callers put into "image_ids"
    std::optional<std::string> mime;
    std::optional<std::string> create_time;
    std::optional<std::string> filename;
    std::optional<std::string> uploader_id;
    std::int32_t size = 0;
    std::int32_t status = 0;
    std::vector<std::shared_ptr<ZTThumbEntity>> thumbs;
    std::optional<std::string> url;                     // the full image
    std::optional<std::string> update_time;
    entity::JsonList pixel_size;                        // width, height of the full image in pixels
    std::uint64_t indexTag = 0;                         // position given by the topic screen for its photo viewer

    // Width and height from "pixel_size" (numbers or numeric texts); the zero
    // size unless its first two entries are both.
    ui::Size get_pixel_size() const;
    bool isGif() const;
    // The url of the first thumbnail of exactly this pixel size, else the image's url.
    std::optional<std::string> getImageUrlStringWithSize(ui::Size pixels) const;
    // A thumbnail's aspect, pixel width over pixel height.
    static float scaleForThumbSize(const ZTThumbEntity& thumb);
    // The url of the thumbnail that best fits a view of this size in points:
    // nearest in shape first, then nearest in pixel width at the screen's
    // scale (the main screen's unless given); the first listed wins ties. The
    // image's url without thumbnails.
    std::optional<std::string> getImageURLFitSize(ui::Size points) const;
    std::optional<std::string> getImageURLFitSize(ui::Size points, double screenScale) const;
};

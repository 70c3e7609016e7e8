#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

struct ZTImageEntity;

// The height of a floor's picture column before any picture loads: the first
// six pictures at the column's width, each followed by 2 points.
class ZTHomeDetailImageViewListSize {
public:
    static constexpr std::size_t kMaxImages = 6;
    static constexpr double kGap = 2;

    // Keeps the images; the width becomes W - 14.
    void setImages(std::vector<std::shared_ptr<ZTImageEntity>> images);
    void resetWidth(float width);
    double calcHeight() const;

    const std::vector<std::shared_ptr<ZTImageEntity>>& images() const { return images_; }
    float imageWidth() const { return imageWidth_; }
    ui::Size imageListSize() const { return imageListSize_; }

    // The size a picture is laid out by: 360 x 180 for a GIF, and for a
    // picture without a usable pixel size; its pixel size otherwise.
    static ui::Size sourceSize(const ZTImageEntity& image);
    // Its height at the width.
    static double heightAtWidth(const ZTImageEntity& image, float width);

private:
    std::vector<std::shared_ptr<ZTImageEntity>> images_;
    float imageWidth_ = 0;
    ui::Size imageListSize_;
};

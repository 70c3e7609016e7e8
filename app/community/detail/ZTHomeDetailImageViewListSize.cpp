/*
 * Works out how high a column of pictures will be from their stated sizes, so a row can be laid
 * out before loading. setImages and resetWidth both end by recalculating the stored size; a caller
 * wanting its own width calls resetWidth last. ZTHomeDetailImageViewList uses the same static
 * functions for its slots.
 */
#include "app/community/detail/ZTHomeDetailImageViewListSize.h"

#include "app/service/entity/ZTImageEntity.h"
#include "app/shell/categories/MathTool.h"

#include "platform/ui/Screen.h"

#include <algorithm>

namespace {
constexpr ui::Size kGifSize{360, 180};
} // namespace

ui::Size ZTHomeDetailImageViewListSize::sourceSize(const ZTImageEntity& image)
{
    if (image.isGif())
        return kGifSize;
    const ui::Size pixels = image.get_pixel_size();
    // Both sides must be positive, so the scaling gets no zero side to divide by.
    return pixels.width > 0 && pixels.height > 0 ? pixels : kGifSize;
}

double ZTHomeDetailImageViewListSize::heightAtWidth(const ZTImageEntity& image, float width)
{
    // The 0 leaves the height to be derived from the width: 360 x 180 at 296 gives 148.
    return MathTool::scaleWithSourceSize(sourceSize(image), width, 0);
}

void ZTHomeDetailImageViewListSize::setImages(std::vector<std::shared_ptr<ZTImageEntity>> images)
{
    images_ = std::move(images);
    resetWidth(static_cast<float>(ui::Screen::main().applicationFrame().width() - 14));
}

void ZTHomeDetailImageViewListSize::resetWidth(float width)
{
    imageWidth_ = width;
    imageListSize_ = {imageWidth_, calcHeight()};
}

double ZTHomeDetailImageViewListSize::calcHeight() const
{
    // Two GIFs at a width of 296 give 2 * (148 + 2) = 300, including the gap after the last one.
    double height = 0;
    const std::size_t count = std::min(images_.size(), kMaxImages);
    for (std::size_t i = 0; i < count; ++i)
        if (images_[i])
            height += heightAtWidth(*images_[i], imageWidth_) + kGap;
    return height;
}

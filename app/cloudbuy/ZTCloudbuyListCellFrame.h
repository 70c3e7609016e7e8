#pragma once

// The layout of a cloud-buy list row, from the screen's application frame
// against a 360 x 640 design: the square picture with the price badge over
// its top left, and the status part to its right. Values are worked out in
// single precision.

#include "platform/ui/Geometry.h"

#include <memory>
#include <string_view>

struct ZTCloudbuyEntity;

class ZTCloudbuyListCellFrame {
public:
    static constexpr double kPriceFontSize = 12;
    static constexpr std::string_view kPriceImage = "zt_cloudbuy_price_bg.png";

    // Owned here: the row's status part holds it weakly.
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity;
    ui::Rect iconFrame;
    ui::Rect priceBgFrame;
    // Inside the price badge.
    ui::Rect priceFrame;
    ui::Rect rightFrame;
    double cellHeight = 0;
    // The run loop's instant the issue was set (its page arrived): its draw
    // count-down counts from there.
    double fetchedAt = 0;

    // Keeps the issue and lays the row out; without one every frame is empty.
    void setCloudbuyEntity(std::shared_ptr<ZTCloudbuyEntity> cloudbuy);
};

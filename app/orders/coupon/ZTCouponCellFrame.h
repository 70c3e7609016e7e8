#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string_view>

struct ZTCouponEntity;

// The layout of one coupon row: a white band with the name and the period at
// the left and the coupon's sign image, holding the price, at the right end.
class ZTCouponCellFrame {
public:
    // Row kinds.
    static constexpr int kChoice = 0;  // choice mode, usable
    static constexpr int kNotUsed = 1; // browse mode, not yet used
    static constexpr int kUsed = 2;
    static constexpr int kExpired = 3;

    static constexpr std::string_view kAvailableImage = "zt_coupon_available";
    static constexpr std::string_view kUnavailableImage = "zt_coupon_unavailable";
    static constexpr std::string_view kSelectSignImage = "zt_coupon_select_sign";
    static constexpr std::string_view kUsedSignImage = "zt_coupon_used_sign";
    static constexpr double kMargin = 5;
    static constexpr double kNameFontSize = 16;
    static constexpr double kTimeLineFontSize = 14;

    const std::shared_ptr<ZTCouponEntity>& couponEntity() const { return couponEntity_; }
    // Keeps the coupon and lays the row out; the kind and the choice are set afterwards.
    void setCouponEntity(std::shared_ptr<ZTCouponEntity> coupon);

    int couponType = kNotUsed;
    bool isSelected = false;
    ui::Rect backViewFrame;
    ui::Rect nameLabelFrame;
    ui::Rect timeLimitLabelFrame;
    ui::Rect signViewFrame;
    ui::Rect priceLabelFrame;
    ui::Rect selectSignFrame;
    double cellHeight = 0;

private:
    std::shared_ptr<ZTCouponEntity> couponEntity_;
};

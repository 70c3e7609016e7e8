/*
 * Declares the table cell for one coupon, which owns its views and shares its layout object with
 * whoever set it.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCouponCellFrame;

// One coupon, placed and filled from its layout; the row kind chooses the
// sign image, the used and select marks and the period text.
class ZTCouponCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kNameColor = "333333";
    static constexpr std::string_view kTimeColor = "aaaaaa";
    static constexpr double kTimeFontSize = 12;
    static constexpr double kPriceFontSize = 26;
    static constexpr std::string_view kExpiredText = "已过期";

    ZTCouponCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTCouponCell"; }

    // Copies the layout into the views at the time of the call. Set the layout's kind and choice
    // first; a later change to them shows only after another call.
    void setCellFrame(std::shared_ptr<ZTCouponCellFrame> cellFrame);
    const std::shared_ptr<ZTCouponCellFrame>& cellFrame() const { return cellFrame_; }
    // "使用期限2026.12.01-2026.12.31" from the two server times.
    static std::string periodText(const std::optional<std::string>& begin, const std::optional<std::string>& end);

    // The views below are made in the constructor, so they can be read before a layout is set.
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLimitLabel() const { return timeLimitLabel_; }
    const std::shared_ptr<ui::ImageView>& signView() const { return signView_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::ImageView>& usedSignView() const { return usedSignView_; }
    const std::shared_ptr<ui::ImageView>& selectSign() const { return selectSign_; }

private:
    // Shared, not copied: the screen's row list holds the same object and changes isSelected in
    // it. Null until the first setCellFrame.
    std::shared_ptr<ZTCouponCellFrame> cellFrame_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLimitLabel_;
    std::shared_ptr<ui::ImageView> signView_;
    std::shared_ptr<ui::Label> priceLabel_;
    // Lies inside signView_ and has no frame in the layout; setCellFrame sizes it from its image.
    std::shared_ptr<ui::ImageView> usedSignView_;
    std::shared_ptr<ui::ImageView> selectSign_;
};

#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A row of the account centre: the title on the left, the value right of it
// and a disclosure arrow at the right end, over a 1-point line at the foot.
class ZTUserCenterCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "userCenterCell";
    static constexpr std::string_view kAccessoryImage = "common_icon_arrow";
    static constexpr double kHeight = 47;

    ZTUserCenterCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTUserCenterCell"; }

    const std::shared_ptr<ui::Label>& detaileLabel() const { return detaileLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    std::shared_ptr<ui::ImageView> cellAccessory() const { return cellAccessory_.lock(); }
    // The line's height (1 point once the cell is made).
    double lineHeightLayoutConstraint() const { return lineHeight_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> detaileLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::weak_ptr<ui::ImageView> cellAccessory_;
    double lineHeight_ = 1;
};

/*
 * Declares a row that pairs a replaceable layout with views that last as long as the cell. Its
 * font size and text are taken from the layout class, and only the text colour is defined here.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTNoAddressCellFrame;

// The prompt "请填写您的收货地址" as one row, placed from its layout; it
// handles no touches of its own.
class ZTNoAddressCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kTipColor = "333333";

    ZTNoAddressCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTNoAddressCell"; }

    void setCellFrame(std::shared_ptr<ZTNoAddressCellFrame> cellFrame);
    const std::shared_ptr<ZTNoAddressCellFrame>& cellFrame() const { return cellFrame_; }

    const std::shared_ptr<ui::ImageView>& signView() const { return signView_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }

private:
    // Shared with whoever made the layout; it is read when set, so later changes to its frames
    // need another setCellFrame call.
    std::shared_ptr<ZTNoAddressCellFrame> cellFrame_;
    std::shared_ptr<ui::ImageView> signView_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::ImageView> arrowView_;
};

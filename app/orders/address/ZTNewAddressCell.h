/*
 * Declares a table row that holds a shared layout object next to the views it creates for itself.
 * The layout is handed in through a setter, while the views are read-only pointers: a caller can
 * change a view but not replace it.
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

class ZTNewAddressCellFrame;

// The "新增地址" row, placed and filled from the shared layout.
class ZTNewAddressCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "newAddressCell";
    static constexpr std::string_view kTipColor = "333333";

    ZTNewAddressCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTNewAddressCell"; }

    void setCellFrame(std::shared_ptr<ZTNewAddressCellFrame> cellFrame);
    const std::shared_ptr<ZTNewAddressCellFrame>& cellFrame() const { return cellFrame_; }

    const std::shared_ptr<ui::ImageView>& signView() const { return signView_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }

private:
    // Null until setCellFrame receives a layout, whereas the views below exist from construction
    // on.
    std::shared_ptr<ZTNewAddressCellFrame> cellFrame_;
    std::shared_ptr<ui::ImageView> signView_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::ImageView> arrowView_;
};

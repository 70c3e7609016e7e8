#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTDeliverCellFrame;

// One delivery option, placed and filled from its layout: the name, the price
// (laid out, never shown), the tick of the chosen option and a bottom line.
class ZTDeliverCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "deliverCell";
    static constexpr std::string_view kNameColor = "333333";

    ZTDeliverCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTDeliverCell"; }

    void setCellFrame(std::shared_ptr<ZTDeliverCellFrame> cellFrame);
    const std::shared_ptr<ZTDeliverCellFrame>& cellFrame() const { return cellFrame_; }

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::ImageView>& selectView() const { return selectView_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

private:
    std::shared_ptr<ZTDeliverCellFrame> cellFrame_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::ImageView> selectView_;
    std::shared_ptr<ui::View> bottomLine_;
};

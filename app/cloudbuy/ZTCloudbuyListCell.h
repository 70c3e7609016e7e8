#pragma once

// A row of the cloud-buy list: the picture with its price badge
// (none once announced) and the status part beside it.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

class ZTCloudbuyListCellFrame;
class ZTCloudbuyListRightView;
namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCloudbuyListCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "Cell";
    static constexpr std::string_view kPlaceholderImage = "teacher_work_placeholder";

    explicit ZTCloudbuyListCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    static std::shared_ptr<ZTCloudbuyListCell> make(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTCloudbuyListCell"; }

    // Places and fills the row; the cell keeps the frame.
    void setCellFrame(std::shared_ptr<ZTCloudbuyListCellFrame> cellFrame);
    const std::shared_ptr<ZTCloudbuyListCellFrame>& cellFrame() const { return cellFrame_; }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::ImageView>& priceBgView() const { return priceBgView_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ZTCloudbuyListRightView>& rightView() const { return rightView_; }

private:
    std::shared_ptr<ZTCloudbuyListCellFrame> cellFrame_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::ImageView> priceBgView_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ZTCloudbuyListRightView> rightView_;
};

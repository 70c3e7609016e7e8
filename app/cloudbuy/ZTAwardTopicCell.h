#pragma once

// A winner's show-order topic as one row: its title and the first line of its
// text, up to three pictures, and the community dock (author, age of the
// latest reply, reply and like counts), placed by the row's layout.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Label;
}

class ZTAwardTopicCellFrame;
class ZTGoodsTopicImageList;
class ZTHomeDockView;

class ZTAwardTopicCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "awardCellIdentifier";
    static constexpr std::string_view kTitleColor = "333333";
    static constexpr std::string_view kDetailColor = "aaaaaa";

    explicit ZTAwardTopicCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTAwardTopicCell"; }

    void setCellFrame(std::shared_ptr<ZTAwardTopicCellFrame> cellFrame);
    const std::shared_ptr<ZTAwardTopicCellFrame>& cellFrame() const { return cellFrame_; }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ZTGoodsTopicImageList>& imageList() const { return imageList_; }
    const std::shared_ptr<ZTHomeDockView>& footerDockView() const { return footerDockView_; }

private:
    std::shared_ptr<ZTAwardTopicCellFrame> cellFrame_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ZTGoodsTopicImageList> imageList_;
    std::shared_ptr<ZTHomeDockView> footerDockView_;
};

#pragma once

// An experience report as a row of the goods pages: title, one line of its
// text, up to three pictures, then the author, the age of its last post and
// its counters, placed by the row's layout.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTGoodsTopicCellFrame;
class ZTGoodsTopicImageList;
class ZTV2TopicStatView;

class ZTGoodsTopicCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "goodsTopicCell";

    explicit ZTGoodsTopicCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTGoodsTopicCell"; }

    // Places and fills the views; the age is worked out now. The layout is
    // held weakly: the list owns it.
    void setCellFrame(const std::shared_ptr<ZTGoodsTopicCellFrame>& cellFrame);
    std::shared_ptr<ZTGoodsTopicCellFrame> cellFrame() const { return cellFrame_.lock(); }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ZTGoodsTopicImageList>& imageList() const { return imageList_; }
    const std::shared_ptr<ZTV2TopicStatView>& statView() const { return statView_; }
    // Given neither picture nor frame: it shows nothing.
    const std::shared_ptr<ui::ImageView>& lineView() const { return lineView_; }

private:
    std::weak_ptr<ZTGoodsTopicCellFrame> cellFrame_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ZTGoodsTopicImageList> imageList_;
    std::shared_ptr<ZTV2TopicStatView> statView_;
    std::shared_ptr<ui::ImageView> lineView_;
};

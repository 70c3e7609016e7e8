#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTV2TopicCellDock;
class ZTV2TopicCellFrame;
class ZTV2TopicImageList;

// The card of one topic in the hot-topic feed and the group page, placed and
// filled from its layout object; every view is set again on reuse.
class ZTV2TopicCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kCardImage = "zt_topic_cell_bg";
    static constexpr std::string_view kCardHighlightedImage = "zt_topic_cell_bg_s";
    static constexpr double kCardCaps = 10;
    static constexpr std::string_view kTitleColor = "#3c3c3c";
    static constexpr std::string_view kDetailColor = "#a0a0a0";

    ZTV2TopicCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTV2TopicCell"; }

    void setCellFrame(std::shared_ptr<ZTV2TopicCellFrame> cellFrame);
    const std::shared_ptr<ZTV2TopicCellFrame>& cellFrame() const { return cellFrame_; }
    void setHighlighted(bool highlighted, bool animated) override;
    // Hides or shows the footer line.
    void hiddenFooter(bool hidden);

    // The card; the other views are its subviews.
    const std::shared_ptr<ui::ImageView>& cardView() const { return cardView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<ZTV2TopicImageList>& imageList() const { return imageList_; }
    const std::shared_ptr<ZTV2TopicCellDock>& footerDockView() const { return footerDockView_; }

    // The card picture, pressed or not, with its caps.
    static ui::Image cardImage(bool highlighted);

private:
    std::shared_ptr<ui::ImageView> cardView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ZTV2TopicImageList> imageList_;
    std::shared_ptr<ZTV2TopicCellDock> footerDockView_;
    std::shared_ptr<ZTV2TopicCellFrame> cellFrame_;
};

/*
 * Ties a table row to a layout object that it observes but does not own. The constructor makes the
 * views without content, and setCellFrame is the one way to fill them, both the first time and on
 * reuse.
 */
#pragma once

// One goods comment as its layout places it; the list owns the layouts.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTGoodsCommentCellFrame;

class ZTGoodsCommentCell : public ui::TableViewCell {
public:
    // The default only: ZTGoodsCommentListVC passes its own identifier when it builds these cells.
    static constexpr std::string_view kReuseIdentifier = "goodsCommentCell";
    // Passed along with the avatar's address, also when there is none.
    static constexpr std::string_view kAvatarPlaceholder = "slider_userheader";

    explicit ZTGoodsCommentCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTGoodsCommentCell"; }

    // Places and fills the views; the age is worked out now.
    void setCellFrame(const std::shared_ptr<ZTGoodsCommentCellFrame>& cellFrame);
    // Null before a layout was given and once its owner has dropped it.
    std::shared_ptr<ZTGoodsCommentCellFrame> cellFrame() const { return cellFrame_.lock(); }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::ImageView>& scoreView() const { return scoreView_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }

private:
    // Weak, so a cell waiting for reuse does not keep an old layout and its comment alive.
    std::weak_ptr<ZTGoodsCommentCellFrame> cellFrame_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::ImageView> scoreView_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ui::Label> contentLabel_;
};

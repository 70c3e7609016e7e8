/*
 * Fills one table row with two goods tiles taken from a pair of item frames, the left at the row's
 * origin and the right from the middle of the screen. Both tiles are built once with the cell and
 * refilled by setCellFrame as the cell is reused. The pair and the parent screen are held weakly,
 * so a cell keeps neither alive.
 */
#include "app/store/lists/ZTGoodsCategoryCell.h"

#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/lists/ZTGoodsShowView.h"

#include "platform/ui/Screen.h"

ZTGoodsCategoryCell::ZTGoodsCategoryCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    leftItemView_ = ZTGoodsShowView::make();
    contentView()->addSubview(leftItemView_);
    rightItemView_ = ZTGoodsShowView::make();
    contentView()->addSubview(rightItemView_);
}

void ZTGoodsCategoryCell::setCellFrame(const std::shared_ptr<ZTGoodsCategoryCellFrame>& cellFrame)
{
    cellFrame_ = cellFrame;
    const auto parent = parentVC_.lock();
    const auto& left = cellFrame ? cellFrame->LeftItemFrame() : nullptr;
    if (left) {
        leftItemView_->setFrame({{0, 0}, left->itemSize});
        leftItemView_->setItemFrame(left);
    }
    leftItemView_->setParentVC(parent);

    const auto& right = cellFrame ? cellFrame->rightItemFrame() : nullptr;
    if (!right) {
        rightItemView_->setHidden(true);
        return;
    }
    const auto frame = ui::Screen::main().applicationFrame();
    rightItemView_->setFrame({{frame.width() / 2, 0}, right->itemSize});
    // Half the tiles' outer margin, so the two cards stand a full margin apart.
    right->backViewFrame.origin.x = static_cast<float>(6 * frame.height() / 640);
    rightItemView_->setItemFrame(right);
    rightItemView_->setParentVC(parent);
    // A reused cell may have hidden this tile for an odd last goods, so it has to be shown again.
    rightItemView_->setHidden(false);
}

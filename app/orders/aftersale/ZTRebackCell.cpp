/*
 * Shows one goods line with a select box, picture, name, style, number and price. The constructor
 * sets up fonts, colours and both box images; setCellFrame copies places and texts from the
 * layout, which has them ready. The selected state is separate and changes only through cellSelect
 * or the button itself.
 */
#include "app/orders/aftersale/ZTRebackCell.h"

#include "app/orders/aftersale/ZTRebackCellFrame.h"
#include "app/service/entity/ZTGoodsStyleEntity.h"
#include "app/service/entity/ZTOrderDetailEntity.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/ZTGoodsPicture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <initializer_list>

ZTRebackCell::ZTRebackCell() : ui::TableViewCell(std::string(kReuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    selectButton_ = ui::Button::make();
    // Both images are registered once, so switching the selected state is enough to change the
    // box's look.
    selectButton_->setImage(ZTCommonMethod::imageNamed(ZTRebackCellFrame::kChooseImage), ui::ControlState::Normal);
    selectButton_->setImage(ZTCommonMethod::imageNamed(ZTRebackCellFrame::kChosenImage), ui::ControlState::Selected);
    iconView_ = ui::ImageView::make();
    nameLabel_ = ZTAddition::labelWithFont(ZTRebackCellFrame::kNameFontSize, kTextColor);
    nameLabel_->setNumberOfLines(2);
    styleLabel_ = ZTAddition::labelWithFont(ZTRebackCellFrame::kStyleFontSize, kLightTextColor);
    numberLabel_ = ZTAddition::labelWithFont(ZTRebackCellFrame::kStyleFontSize, kLightTextColor);
    priceLabel_ = ZTAddition::labelWithFont(ZTRebackCellFrame::kNameFontSize, kTextColor);
    // The list converts the different view types to ui::View pointers so that one loop can add
    // them.
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             selectButton_, iconView_, nameLabel_, styleLabel_, numberLabel_, priceLabel_})
        contentView()->addSubview(v);
}

void ZTRebackCell::setCellFrame(std::shared_ptr<ZTRebackCellFrame> frame)
{
    cellFrame_ = std::move(frame);
    // A null layout leaves the previous line's content and button identifier in place.
    if (!cellFrame_)
        return;
    const auto& f = *cellFrame_;
    const auto& line = f.detailEntity();
    // The identifier tells the boxes of different lines apart: good_id "88" with style_index 2
    // gives "rebackSelect-88-2", and a layout without a line gives just "rebackSelect-".
    selectButton_->setIdentifier("rebackSelect-" + (line ? line->good_id.value_or("") + "-" +
                                                               std::to_string(line->style_index)
                                                         : std::string()));
    selectButton_->setFrame(f.selectFrame);
    iconView_->setFrame(f.iconFrame);
    nameLabel_->setFrame(f.nameFrame);
    styleLabel_->setFrame(f.styleFrame);
    numberLabel_->setFrame(f.numberFrame);
    priceLabel_->setFrame(f.priceFrame);

    const auto style = f.style();
    // A missing style or an empty image list passes null instead of calling front() on an empty
    // list.
    ZTGoodsPicture::show(*iconView_, style && !style->images.empty() ? style->images.front() : nullptr);
    nameLabel_->setText(f.nameText());
    styleLabel_->setText(f.styleText());
    numberLabel_->setText(f.numberText());
    priceLabel_->setText(f.priceText());
}

// setCellFrame does not reset this state, so the owner has to set it for each line shown in a
// reused cell.
void ZTRebackCell::cellSelect(bool selected) { selectButton_->setSelected(selected); }

/*
 * Builds the whole tile in the constructor and fills it later through setItemDic. Positions run
 * downwards: the icon's bottom edge places the caption, and the caption's bottom edge gives the
 * item size. That size depends on the font and the widths only, so it is right before any picture
 * or title is set.
 */
#include "app/shell/kit/ZTShareItem.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<ZTShareItem> ZTShareItem::initWithItemWidth(double itemWidth, double iconWidth)
{
    return std::make_shared<ZTShareItem>(itemWidth, iconWidth);
}

ZTShareItem::ZTShareItem(double itemWidth, double iconWidth) : itemWidth_(itemWidth), iconWidth_(iconWidth)
{
    // Half the spare width goes on each side: a 50 wide icon in a 60 wide tile starts at x = 5.
    iconView_ = ui::ImageView::make(ui::Rect{(itemWidth_ - iconWidth_) / 2, 0, iconWidth_, iconWidth_});
    addSubview(iconView_);

    const ui::Font font = ui::Font::systemFont(kFontSize);
    titleLabel_ = ui::Label::make({0, iconView_->frame().maxY() + kLabelGap, itemWidth_, font.lineHeight()});
    titleLabel_->setFont(font);
    titleLabel_->setTextColor(ZTCommonMethod::hexColor(kTitleColor, 1));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(titleLabel_);

    itemSize_ = {itemWidth_, titleLabel_->frame().maxY()};
}

// Leaves shareType_ alone even though the dictionary has a "sharetype" entry; the caller passes
// that on through setShareType.
void ZTShareItem::setItemDic(ItemDic itemDic)
{
    itemDic_ = std::move(itemDic);
    iconView_->setImage(ZTCommonMethod::imageNamed(itemDic_["image"]));
    titleLabel_->setText(itemDic_["name"]);
}

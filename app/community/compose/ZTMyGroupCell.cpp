/*
 * Builds a grid cell from an icon and a centred label. The constructor gives the views no frames;
 * layoutSubviews places them from the cell's current size.
 */
#include "app/community/compose/ZTMyGroupCell.h"

#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTMyGroupCell::ZTMyGroupCell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    iconView_ = ui::ImageView::make();
    addSubview(iconView_);
    textLabel_ = ui::Label::make();
    textLabel_->setFont(ui::Font::systemFont(kFontSize));
    textLabel_->setTextColor(RWColor::colorWithHex("333333", 1));
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    textLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(textLabel_);
}

void ZTMyGroupCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const ui::Size size = bounds().size;
    iconView_->setFrame({0, 0, size.width, size.width});
    const double lineHeight = textLabel_->font().lineHeight();
    textLabel_->setFrame({0, size.height - lineHeight, size.width, lineHeight});
}

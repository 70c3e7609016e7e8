/*
 * Draws one delivery option from a ZTDeliverCellFrame without measuring anything itself. The
 * layout object supplies the rectangles, the option and the selected flag, and setCellFrame copies
 * them into the subviews. Its setDeliverEntity must have run before that, and later changes to it
 * show only after another setCellFrame.
 */
#include "app/orders/confirm/ZTDeliverCell.h"

#include "app/orders/confirm/ZTDeliverCellFrame.h"
#include "app/service/entity/ZTDeliverEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

ZTDeliverCell::ZTDeliverCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::white());

    const ui::Font font = ui::Font::systemFont(ZTDeliverCellFrame::kFontSize);
    nameLabel_ = ui::Label::make();
    nameLabel_->setFont(font);
    nameLabel_->setTextColor(ZTCommonMethod::hexColor(kNameColor, 1));
    contentView()->addSubview(nameLabel_);

    priceLabel_ = ui::Label::make();
    priceLabel_->setFont(font);
    // setCellFrame fills and places this label but doesn't touch the flag, so reuse doesn't bring
    // the price into view.
    priceLabel_->setHidden(true);
    contentView()->addSubview(priceLabel_);

    selectView_ = ui::ImageView::make();
    selectView_->setImage(ZTCommonMethod::imageNamed(ZTDeliverCellFrame::kSelectedImage));
    contentView()->addSubview(selectView_);

    bottomLine_ = ui::View::make();
    bottomLine_->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    contentView()->addSubview(bottomLine_);
}

void ZTDeliverCell::setCellFrame(std::shared_ptr<ZTDeliverCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // A null layout is stored, but the subviews keep the content of the last one.
    if (!cellFrame_)
        return;
    const auto& f = *cellFrame_;
    const auto& deliver = f.deliverEntity();
    nameLabel_->setFrame(f.nameLabelFrame);
    nameLabel_->setText(deliver ? deliver->name.value_or("") : std::string());
    priceLabel_->setFrame(f.priceLabelFrame);
    // The layout measured this same text, including price 0 for a missing option, so text and
    // frame agree.
    priceLabel_->setText(ZTDeliverCellFrame::priceText(deliver ? deliver->price : 0));
    selectView_->setFrame(f.selectViewFrame);
    selectView_->setHidden(!f.isSelected);
    // Takes the row's last point: a height of 37 puts the line at 36.
    bottomLine_->setFrame({0, f.cellHeight - 1, ui::Screen::main().applicationFrame().width(), 1});
}

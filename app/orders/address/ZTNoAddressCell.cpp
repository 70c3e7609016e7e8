/*
 * Builds a prompt row of icon, text and arrow, and fills it from a layout object. The views are
 * created once in the constructor, and setCellFrame gives them their places, images and text. The
 * image names come from ZTAddressCellFrame, which the layout also measures by.
 */
#include "app/orders/address/ZTNoAddressCell.h"

#include "app/orders/address/ZTAddressCellFrame.h"
#include "app/orders/address/ZTNoAddressCellFrame.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTNoAddressCell::ZTNoAddressCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    signView_ = ui::ImageView::make();
    contentView()->addSubview(signView_);

    tipLabel_ = ui::Label::make();
    // The layout measures the tip in this same font size; a different one here would no longer
    // match the computed frame.
    tipLabel_->setFont(ui::Font::systemFont(ZTNoAddressCellFrame::kTipFontSize));
    tipLabel_->setTextColor(ZTCommonMethod::hexColor(kTipColor, 1));
    tipLabel_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(tipLabel_);

    arrowView_ = ui::ImageView::make();
    contentView()->addSubview(arrowView_);
}

void ZTNoAddressCell::setCellFrame(std::shared_ptr<ZTNoAddressCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // Without a layout the views are left exactly as the previous call set them.
    if (!cellFrame_)
        return;
    signView_->setFrame(cellFrame_->signViewFrame);
    signView_->setImage(ZTCommonMethod::imageNamed(ZTAddressCellFrame::kPositionImage));
    tipLabel_->setFrame(cellFrame_->tipLabelFrame);
    tipLabel_->setText(std::string(ZTNoAddressCellFrame::kTip));
    arrowView_->setFrame(cellFrame_->arrowViewFrame);
    arrowView_->setImage(ZTCommonMethod::imageNamed(ZTAddressCellFrame::kArrowImage));
}

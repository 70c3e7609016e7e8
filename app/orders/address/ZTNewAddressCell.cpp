/*
 * Builds a table row of icon, text and arrow whose geometry comes entirely from a layout object.
 * The constructor creates the views once, without frames, images or text. setCellFrame then places
 * and fills them, and can run again whenever the row gets a layout.
 */
#include "app/orders/address/ZTNewAddressCell.h"

#include "app/orders/address/ZTNewAddressCellFrame.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTNewAddressCell::ZTNewAddressCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    signView_ = ui::ImageView::make();
    contentView()->addSubview(signView_);
    tipLabel_ = ui::Label::make();
    tipLabel_->setFont(ui::Font::systemFont(ZTNewAddressCellFrame::kFontSize));
    tipLabel_->setTextColor(ZTCommonMethod::hexColor(kTipColor, 1));
    tipLabel_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(tipLabel_);
    arrowView_ = ui::ImageView::make();
    contentView()->addSubview(arrowView_);
}

void ZTNewAddressCell::setCellFrame(std::shared_ptr<ZTNewAddressCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // A null layout is stored too, but the views then keep the frames, images and text they had
    // before.
    if (!cellFrame_)
        return;
    signView_->setFrame(cellFrame_->signViewFrame);
    // The image name comes from the layout class because the frame was sized from that same image.
    signView_->setImage(ZTCommonMethod::imageNamed(ZTNewAddressCellFrame::kSignImage));
    tipLabel_->setFrame(cellFrame_->tipLabelFrame);
    tipLabel_->setText(std::string(ZTNewAddressCellFrame::kTipText));
    arrowView_->setFrame(cellFrame_->arrowViewFrame);
    arrowView_->setImage(ZTCommonMethod::imageNamed(ZTNewAddressCellFrame::kArrowImage));
}

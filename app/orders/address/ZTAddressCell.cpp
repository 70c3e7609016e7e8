/*
 * Shows an address in a table row whose positions come from a separate layout object. The
 * constructor makes the subviews once, with fonts and colours but no frames or content, and
 * setCellFrame then places and fills them, again for each new layout.
 */
#include "app/orders/address/ZTAddressCell.h"

#include "app/orders/address/ZTAddressCellFrame.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTAddressCell::ZTAddressCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    signView_ = ui::ImageView::make();
    contentView()->addSubview(signView_);

    nameLabel_ = ui::Label::make();
    nameLabel_->setFont(ui::Font::systemFont(ZTAddressCellFrame::kNameFontSize));
    nameLabel_->setTextColor(ZTCommonMethod::hexColor(kNameColor, 1));
    contentView()->addSubview(nameLabel_);

    phoneLabel_ = ui::Label::make();
    phoneLabel_->setFont(ui::Font::systemFont(ZTAddressCellFrame::kNameFontSize));
    phoneLabel_->setTextColor(ZTCommonMethod::hexColor(kNameColor, 1));
    contentView()->addSubview(phoneLabel_);

    addressLabel_ = ui::Label::make();
    addressLabel_->setFont(ui::Font::systemFont(ZTAddressCellFrame::kAddressFontSize));
    addressLabel_->setTextColor(ZTCommonMethod::hexColor(kAddressColor, 1));
    // Zero lifts the line limit, so a long address can wrap within the frame the layout gives it.
    addressLabel_->setNumberOfLines(0);
    contentView()->addSubview(addressLabel_);

    arrowView_ = ui::ImageView::make();
    contentView()->addSubview(arrowView_);
}

std::string ZTAddressCell::reSetProvinceText(const fnd::Json& codes) const
{
    return ZTAddressCellFrame::reSetProvinceText(codes);
}

void ZTAddressCell::setCellFrame(std::shared_ptr<ZTAddressCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // A null layout is stored but nothing is redrawn: the row keeps the frames and texts it had.
    // The test reads the member because the parameter has been moved from.
    if (!cellFrame_)
        return;
    const ZTAddressCellFrame& f = *cellFrame_;
    signView_->setFrame(f.signViewFrame);
    signView_->setImage(ZTCommonMethod::imageNamed(ZTAddressCellFrame::kPositionImage));
    nameLabel_->setFrame(f.nameLabelFrame);
    phoneLabel_->setFrame(f.phoneLabelFrame);
    addressLabel_->setFrame(f.addressLabelFrame);
    arrowView_->setFrame(f.arrowViewFrame);
    arrowView_->setImage(ZTCommonMethod::imageNamed(ZTAddressCellFrame::kArrowImage));

    static const ZTAddressEntity none;
    const ZTAddressEntity& address = f.addressEntity() ? *f.addressEntity() : none;
    // A missing name or phone sets an empty text, which also clears what a reused row showed
    // before.
    nameLabel_->setText(address.consignee.value_or(""));
    phoneLabel_->setText(address.mobile.value_or(""));
    addressLabel_->setText(reSetProvinceText(address.city_codes.value()) + address.detailed_address.value_or(""));
}

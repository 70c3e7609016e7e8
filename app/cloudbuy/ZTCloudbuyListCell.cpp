/*
 * Shows one list row from a layout measured beforehand. The constructor builds the view tree once;
 * setCellFrame then moves and refills the same views each time the cell is reused. The cell
 * measures nothing itself, so the frame object must have been given its record first.
 */
#include "app/cloudbuy/ZTCloudbuyListCell.h"

#include "app/cloudbuy/ZTCloudbuyListCellFrame.h"
#include "app/cloudbuy/ZTCloudbuyListRightView.h"
#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTCloudbuyListCell::ZTCloudbuyListCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      iconView_(ui::ImageView::make()),
      priceBgView_(ui::ImageView::make()),
      priceLabel_(ZTCloudbuyTexts::label(ZTCloudbuyListCellFrame::kPriceFontSize, "ffffff",
                                         ui::TextAlignment::Natural)),
      rightView_(ZTCloudbuyListRightView::make())
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(iconView_);
    contentView()->addSubview(priceBgView_);
    // The label lies inside the badge, so priceFrame counts from the badge's corner, not the
    // row's.
    priceBgView_->addSubview(priceLabel_);
    contentView()->addSubview(rightView_);
}

std::shared_ptr<ZTCloudbuyListCell> ZTCloudbuyListCell::make(std::string reuseIdentifier)
{
    return std::make_shared<ZTCloudbuyListCell>(std::move(reuseIdentifier));
}

void ZTCloudbuyListCell::setCellFrame(std::shared_ptr<ZTCloudbuyListCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    const auto& cloud = cellFrame_ ? cellFrame_->cloudbuyEntity : nullptr;
    // Without a frame or a record the views keep their earlier places and contents.
    if (!cloud)
        return;
    iconView_->setFrame(cellFrame_->iconFrame);
    priceBgView_->setFrame(cellFrame_->priceBgFrame);
    priceLabel_->setFrame(cellFrame_->priceFrame);
    rightView_->setFrame(cellFrame_->rightFrame);

    const bool announced = cloud->status == 3;
    // Set on every fill, in both directions: a cell reused from an announced row would otherwise
    // keep its badge hidden.
    priceBgView_->setHidden(announced);
    priceLabel_->setHidden(announced);

    // Has to follow the setFrame calls, because the picture's address is chosen by the view's
    // size. A record without an image passes no address, only the placeholder.
    UIImageViewQen::setImageWithURL(
        *iconView_, cloud->image ? cloud->image->getImageURLFitSize(iconView_->frame().size) : std::nullopt,
        kPlaceholderImage);
    priceLabel_->setText(ZTCloudbuyTexts::shareMoney(cloud->max_copies));
    priceBgView_->setImage(ZTCommonMethod::imageNamed(ZTCloudbuyListCellFrame::kPriceImage).stretchable(2, 2));
    // The time belongs to the frame, so refilling the row after scrolling does not restart it.
    rightView_->setCloudbuyEntity(cloud, cellFrame_->fetchedAt);
}

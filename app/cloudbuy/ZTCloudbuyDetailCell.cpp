#include "app/cloudbuy/ZTCloudbuyDetailCell.h"

#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/store/ZTGoodsPicture.h"

#include "platform/ui/ImageView.h"

ZTCloudbuyDetailCell::ZTCloudbuyDetailCell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    imageView_ = ui::ImageView::make();
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(imageView_);
}

void ZTCloudbuyDetailCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    imageView_->setFrame(bounds());
}

void ZTCloudbuyDetailCell::setCloudbuyEntity(std::shared_ptr<ZTCloudbuyEntity> cloudbuy)
{
    cloudbuy_ = std::move(cloudbuy);
    imageView_->setFrame(bounds());
    ZTGoodsPicture::show(*imageView_, cloudbuy_ ? cloudbuy_->image : nullptr);
}

#include "app/cloudbuy/ZTCloudbuyDetailCell.h"

#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"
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
    std::optional<std::string> url;
    if (cloudbuy_ && cloudbuy_->image)
        url = cloudbuy_->image->getImageURLFitSize(bounds().size);
    UIImageViewQen::setImageWithURL(*imageView_, url, ZTGoodsPicture::kPlaceholder);
}

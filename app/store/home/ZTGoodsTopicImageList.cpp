/*
 * Rebuilds the picture row from scratch whenever a topic or a list is set; both setters end in the
 * same routine. Only a given list is stored in images_, so setting a topic changes the views but
 * leaves that list as it was.
 */
#include "app/store/home/ZTGoodsTopicImageList.h"

#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <algorithm>

std::shared_ptr<ZTGoodsTopicImageList> ZTGoodsTopicImageList::make(const ui::Rect& frame)
{
    return std::make_shared<ZTGoodsTopicImageList>(frame);
}

void ZTGoodsTopicImageList::setTopicEntity(const std::shared_ptr<ZTTopicEntity>& topic)
{
    topicEntity_ = topic;
    // A null topic passes an empty list, which clears the row.
    createImages(topic ? topic->images : std::vector<std::shared_ptr<ZTImageEntity>>{});
}

void ZTGoodsTopicImageList::setImages(std::vector<std::shared_ptr<ZTImageEntity>> images)
{
    images_ = std::move(images);
    createImages(images_);
}

void ZTGoodsTopicImageList::createImages(const std::vector<std::shared_ptr<ZTImageEntity>>& pictures)
{
    // Only the row's own views go; a load still under way for them is dropped.
    for (const auto& view : imageViews_) {
        kit::cancelCurrentImageLoad(*view);
        view->removeFromSuperview();
    }
    imageViews_.clear();

    // At H = 640 the squares are 60 wide with gaps of 6, so they start at 0, 66 and 132.
    // ZTGoodsTopicCellFrame reserves the same H * 60 / 640 for the row's height; change both
    // together.
    const double H = ui::Screen::main().applicationFrame().height();
    const double D = H * 60 / 640;
    const double N = H * 6 / 640;
    const std::size_t n = std::min(pictures.size(), kMaxPictures);
    for (std::size_t i = 0; i < n; ++i) {
        auto view = ui::ImageView::make(ui::Rect{(N + D) * static_cast<double>(i), 0, D, D});
        view->layer().cornerRadius = kCornerRadius;
        view->setClipsToBounds(true);
        // A null entry still takes its place in the row, with the placeholder and no URL.
        const auto& picture = pictures[i];
        UIImageViewQen::setImageWithURL(*view, picture ? picture->getImageURLFitSize({D, D}) : std::nullopt,
                                        kPlaceholder);
        addSubview(view);
        imageViews_.push_back(std::move(view));
    }
}

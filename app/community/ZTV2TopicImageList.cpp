/*
 * Three image views are built once in the constructor, and setListFrame re-places and refills them
 * for each new layout, so a reused strip carries nothing over from the topic before. Picture i
 * takes view i and rectangle i, and a null layout empties the strip.
 */
#include "app/community/ZTV2TopicImageList.h"

#include "app/community/ZTV2TopicImageListFrame.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/ImageView.h"

ZTV2TopicImageList::ZTV2TopicImageList() : ZTV2TopicImageList(ui::Rect{}) {}

ZTV2TopicImageList::ZTV2TopicImageList(const ui::Rect& frame) : ui::View(frame)
{
    for (auto& view : views_) {
        view = ui::ImageView::make();
        view->layer().cornerRadius = kCornerRadius;
        view->setClipsToBounds(true);
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        addSubview(view);
    }
}

std::shared_ptr<ZTV2TopicImageList> ZTV2TopicImageList::make(const ui::Rect& frame)
{
    return std::make_shared<ZTV2TopicImageList>(frame);
}

void ZTV2TopicImageList::setListFrame(std::shared_ptr<ZTV2TopicImageListFrame> listFrame)
{
    listFrame_ = std::move(listFrame);
    const auto images = listFrame_ ? listFrame_->showImages() : std::vector<std::shared_ptr<ZTImageEntity>>{};
    const std::array<ui::Rect, 3> frames =
        listFrame_ ? std::array<ui::Rect, 3>{listFrame_->firstItemFrame, listFrame_->secondItemFrame,
                                             listFrame_->thirdItemFrame}
                   : std::array<ui::Rect, 3>{};
    for (std::size_t i = 0; i < views_.size(); ++i) {
        auto& view = *views_[i];
        // The loop is bounded by the views, so images past the third are ignored. A null image is
        // treated like a missing one.
        if (i < images.size() && images[i]) {
            // The frame goes first because the picture's URL is requested for the view's size.
            view.setFrame(frames[i]);
            UIImageViewQen::setImageWithURL(view, images[i]->getImageURLFitSize(view.frame().size), kPlaceholder);
        } else {
            view.setFrame({});
            // Without the cancel, a late answer could put an earlier topic's picture into the
            // emptied view.
            kit::cancelCurrentImageLoad(view);
            view.setImage({});
        }
    }
}

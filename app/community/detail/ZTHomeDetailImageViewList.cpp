/*
 * Shows a floor's pictures as a column of reusable image views. setImages fills the slots in order
 * and takes its heights from ZTHomeDetailImageViewListSize, so the column fits the space reserved
 * for it when both use the same width. That width has to be set through resetWidthForList before
 * setImages, which does the layout. A tap on a slot goes through clickImage to the delegate.
 */
#include "app/community/detail/ZTHomeDetailImageViewList.h"

#include "app/community/detail/ZTHomeDetailImageViewListSize.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

ZTHomeDetailImageViewList::ZTHomeDetailImageViewList(const ui::Rect& frame)
    : ui::View(frame), imageWidth_(static_cast<float>(ui::Screen::main().applicationFrame().width() - 14))
{
    for (auto& slot : slots_) {
        slot = ui::ImageView::make();
        slot->setContentMode(ui::ContentMode::ScaleAspectFit);
        slot->setUserInteractionEnabled(true);
        // This subview becomes the GIF sign. gifSign takes the slot's first subview, so nothing
        // may be inserted ahead of it.
        slot->addSubview(ui::ImageView::make());
        // The recognizer belongs to the slot, which belongs to this list.
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addAction([this](ui::GestureRecognizer& recognizer) { clickImage(recognizer); });
        slot->addGestureRecognizer(tap);
        addSubview(slot);
    }
}

std::shared_ptr<ZTHomeDetailImageViewList> ZTHomeDetailImageViewList::make(const ui::Rect& frame)
{
    return std::make_shared<ZTHomeDetailImageViewList>(frame);
}

std::shared_ptr<ui::ImageView> ZTHomeDetailImageViewList::gifSign(std::size_t slot) const
{
    // An index past the last slot makes at() throw std::out_of_range.
    return std::dynamic_pointer_cast<ui::ImageView>(slots_.at(slot)->subviews().front());
}

void ZTHomeDetailImageViewList::setImages(std::vector<std::shared_ptr<ZTImageEntity>> images)
{
    images_ = std::move(images);
    const ui::Image sign = ZTCommonMethod::imageNamed(kGifSignImage);
    double y = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        auto& slot = *slots_[i];
        // A null entry hides its slot without moving y, so it leaves no hole, just as calcHeight
        // adds nothing for it.
        if (i >= images_.size() || !images_[i]) {
            slot.setHidden(true);
            // Stops a load begun for the slot's earlier picture from finishing in a slot that is
            // no longer in use.
            kit::cancelCurrentImageLoad(slot);
            continue;
        }
        const ZTImageEntity& image = *images_[i];
        slot.setTag(static_cast<int>(image.indexTag));
        // For automation: "floorImage0" is the first picture of the screen.
        slot.setIdentifier("floorImage" + std::to_string(image.indexTag));
        const ui::Size source = ZTHomeDetailImageViewListSize::sourceSize(image);
        const double h = ZTHomeDetailImageViewListSize::heightAtWidth(image, imageWidth_);
        slot.setHidden(false);
        // At a width of 296 a GIF is 148 high, so the next picture starts at y = 148 + 2 = 150.
        slot.setFrame({slot.frame().minX(), y, imageWidth_, h});
        const ui::Size s = sign.size();
        // These coordinates are relative to the slot, and put the sign at its bottom right corner.
        for (const auto& sub : slot.subviews())
            sub->setFrame({imageWidth_ - s.width, h - s.height, s.width, s.height});
        auto signView = gifSign(i);
        signView->setImage(sign);
        signView->setHidden(!image.isGif());
        UIImageViewQen::setImageWithURL(slot, image.getImageUrlStringWithSize(source), kPlaceholderImage);
        y += h + ZTHomeDetailImageViewListSize::kGap;
    }
}

void ZTHomeDetailImageViewList::clickImage(ui::GestureRecognizer& recognizer)
{
    auto delegate = delegate_.lock();
    auto view = std::dynamic_pointer_cast<ui::ImageView>(recognizer.view());
    // A delegate that has been destroyed locks to null, and the tap is ignored.
    if (delegate && view)
        delegate->imageViewClick(*view);
}

/*
 * Creates three image views up front and reuses them for each list, so setImages only reassigns
 * frames and addresses. The number of pictures, capped at three, picks the layout; views beyond it
 * are hidden and emptied. The whole list is kept, so images() also returns the ones not shown.
 */
#include "app/community/classic/ZTImageViewList.h"

#include "app/community/classic/ZTBaseCellFrame.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

ZTImageViewList::ZTImageViewList(const ui::Rect& frame)
    : ui::View({frame.origin.x + 0.5, frame.origin.y, ui::Screen::main().applicationFrame().width() - 15,
                ZTBaseCellFrame::pictureHeight()})
{
    for (auto& view : views_) {
        view = ui::ImageView::make();
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        view->setClipsToBounds(true);
        addSubview(view);
    }
}

std::shared_ptr<ZTImageViewList> ZTImageViewList::make(const ui::Rect& frame)
{
    return std::make_shared<ZTImageViewList>(frame);
}

void ZTImageViewList::setImagewithURLString(ui::ImageView& view, const std::optional<std::string>& url)
{
    UIImageViewQen::setImageWithURL(view, url, kPlaceholder);
}

void ZTImageViewList::setImages(std::vector<std::shared_ptr<ZTImageEntity>> images)
{
    images_ = std::move(images);
    const std::size_t n = std::min(images_.size(), views_.size());
    const double a = bounds().width();
    const double b = bounds().height();
    const double p = ZTBaseCellFrame::pictureHeight();

    std::array<ui::Rect, 3> frames{};
    // The size handed to getImageURLFitSize: halves ask for their own size, the other layouts for
    // the whole area.
    ui::Size fit{a, b};
    if (n == 1) {
        frames[0] = {0, 0, a, b};
    } else if (n == 2) {
        // An area 305 wide gives halves of 151.5, the second starting at 153.5.
        const double half = (a - kGap) / 2;
        frames[0] = {0, 0, half, p};
        frames[1] = {half + kGap, 0, half, p};
        fit = {half, p};
    } else if (n == 3) {
        // With a = 305 and p = 102.4, large is 202 and small 50.2; the right column starts at 204
        // and is 101 wide, its lower picture starting at 52.2.
        const double large = (a - kGap) / 3 * 2;
        const double small = (p - kGap) / 2;
        frames[0] = {0, 0, large, p};
        frames[1] = {large + kGap, 0, a - large - kGap, small};
        frames[2] = {large + kGap, small + kGap, a - large - kGap, small};
    }

    for (std::size_t i = 0; i < views_.size(); ++i) {
        auto& view = *views_[i];
        if (i < n) {
            view.setHidden(false);
            view.setFrame(frames[i]);
            // A null entry is loaded with no address instead of being skipped, so its view stays
            // in the layout.
            setImagewithURLString(view, images_[i] ? images_[i]->getImageURLFitSize(fit) : std::nullopt);
        } else {
            view.setHidden(true);
            kit::cancelCurrentImageLoad(view);
            view.setImage({});
        }
    }
}

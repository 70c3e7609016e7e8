/*
 * Stores the images until setProgress, which makes them stretchable, sizes both bars and hands the
 * images to the views.
 */
#include "app/shell/views/ZTProgressView.h"

#include "platform/ui/ImageView.h"

ZTProgressView::ZTProgressView() : ZTProgressView(ui::Rect{}) {}

ZTProgressView::ZTProgressView(const ui::Rect& frame) : ui::View(frame)
{
    bgView_ = ui::ImageView::make();
    addSubview(bgView_);
    fillView_ = ui::ImageView::make();
    addSubview(fillView_);
}

void ZTProgressView::setProgress(float progress)
{
    // Taken as given, without clamping: 0.5 on a width of 200 fills 100, and a value above 1
    // reaches past the bounds.
    progress_ = progress;
    if (bgImage_)
        bgImage_ = bgImage_.stretchable(2, 2);
    if (selectedImage_)
        selectedImage_ = selectedImage_.stretchable(2, 2);
    const double width = bounds().width();
    // Without a fill image both bars get height 0, so the background doesn't show either.
    const double height = selectedImage_ ? selectedImage_.size().height : 0;
    bgView_->setFrame({0, 0, width, height});
    bgView_->setImage(bgImage_);
    fillView_->setFrame({0, 0, width * progress_, height});
    fillView_->setImage(selectedImage_);
}

/*
 * Shows a picked photo as a square with a clear button and a mosaic button. setImage keeps the
 * full picture in image_ and hands only the cropped square to the image view, so the editor gets
 * the full one. An edited picture comes back through setImage before the delegate hears of it.
 * Both delegate calls identify the photo by the view's tag.
 */
#include "app/shell/views/PhotoView.h"

#include "app/shell/categories/UIImage+Resize.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/kit/ZTPhotoMangerVC.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

PhotoView::PhotoView(const ui::Rect& frame) : ui::View(frame) { build(); }

std::shared_ptr<PhotoView> PhotoView::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<PhotoView>(frame);
}

void PhotoView::build()
{
    imageView_ = ui::ImageView::make(bounds());
    imageView_->layer().cornerRadius = 4;
    // Rounds the picture's corners. Clipping is set on the image view and not on the whole view,
    // since the clear button reaches outside the bounds.
    imageView_->setClipsToBounds(true);
    addSubview(imageView_);

    const auto clear = ui::Image::named(kClearImage);
    clearButton_ = ui::Button::make(ui::ButtonType::Custom);
    clearButton_->setImage(clear, ui::ControlState::Normal);
    clearButton_->setBounds({0, 0, clear.size().width, clear.size().height});
    clearButton_->setIdentifier("photoClear");
    clearButton_->addTarget(this, &PhotoView::clearClick, ui::ControlEvent::TouchUpInside);
    addSubview(clearButton_);

    captchaButton_ = ui::Button::make({0, 0, 40, 20});
    captchaButton_->setTitle(std::string(kCaptchaTitle), ui::ControlState::Normal);
    captchaButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    captchaButton_->setBackgroundColor(ZTCommonMethod::hexColor("b4b4b4", 0.6f));
    captchaButton_->layer().cornerRadius = 8;
    captchaButton_->addTarget(this, &PhotoView::captchaMethod, ui::ControlEvent::TouchUpInside);
    addSubview(captchaButton_);
    // The buttons have only sizes so far; this call gives them their places.
    layoutSubviews();
}

void PhotoView::layoutSubviews()
{
    ui::View::layoutSubviews();
    const auto b = bounds();
    imageView_->setFrame(b);
    // Centred on the corner, a 20 x 20 button would cover -10 to 10 on both axes, three quarters
    // of it outside the view.
    clearButton_->setCenter({b.x(), b.y()});
    captchaButton_->setCenter({b.midX(), b.midY()});
}

ui::Image PhotoView::centredSquare(const ui::Image& picture)
{
    if (!picture)
        return {};
    // The side is measured in points. A 400 x 300 pixel picture at scale 2 is 200 x 150 points,
    // which gives a side of 150 and an origin of (50, 0).
    const ui::Size points = picture.size();
    const ui::Size pixels = picture.pixelSize();
    const double side = std::min(points.width, points.height);
    // The origin is in pixels: the square stays centred at any scale.
    const ui::Point origin = pixels.width > pixels.height ? ui::Point{(pixels.width - pixels.height) / 2, 0}
                                                          : ui::Point{0, (pixels.height - pixels.width) / 2};
    return UIImageResize::captureImageWithPoint(picture, origin, {side, side});
}

void PhotoView::setImage(ui::Image image)
{
    image_ = std::move(image);
    // Cuts from image_, because the parameter has been moved from.
    imageView_->setImage(centredSquare(image_));
}

void PhotoView::clearClick()
{
    // The superview may hold the last reference, so this one keeps the view alive until the
    // delegate has been told. By then the view is already out of its superview.
    auto keep = sharedAs<PhotoView>();
    removeFromSuperview();
    if (auto d = delegate())
        d->clearWithIndex(tag());
}

void PhotoView::captchaMethod()
{
    auto parent = parentVC();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav)
        return;
    auto editor = std::make_shared<ZTPhotoMangerVC>();
    editor->setOperaImage(image_);
    // The editor holds this callback, so a strong pointer would keep the view alive with it. If
    // the view has gone by the time editing ends, the result is dropped.
    std::weak_ptr<PhotoView> weak = sharedAs<PhotoView>();
    editor->setCompleteManager([weak](const ui::Image& edited) {
        auto self = weak.lock();
        if (!self)
            return;
        self->setImage(edited);
        // The tag is read when editing ends, so a position changed while the editor was open is
        // reported correctly.
        if (auto d = self->delegate())
            d->captchaImageSuccess(edited, self->tag());
    });
    nav->pushViewController(editor, true);
}

/*
 * Shows one picture with a remove button and reports a tap on that button to its delegate by
 * index. The tile never removes itself: the delegate decides what happens.
 */
#include "app/shell/views/ZTPhotoItem.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTPhotoItem::ZTPhotoItem() : ui::View(ui::Rect{0, 0, kWidth, kHeight})
{
    imageView_ = ui::ImageView::make({0, 15, 64, 64});
    // A photo of any shape fills the square tile without being distorted.
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    // Aspect fill lets a picture that isn't square reach past the frame; clipping cuts that part
    // off.
    imageView_->setClipsToBounds(true);
    imageView_->setUserInteractionEnabled(true);
    addSubview(imageView_);

    removeButton_ = ui::Button::make({25, 0, 40, 20});
    removeButton_->setTitle("取消", ui::ControlState::Normal);
    removeButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    removeButton_->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    removeButton_->setBackgroundColor(ui::Color::gray());
    removeButton_->addTarget(this, &ZTPhotoItem::removeAction, ui::ControlEvent::TouchUpInside);
    removeButton_->setHidden(true);
    addSubview(removeButton_);
}

void ZTPhotoItem::setShowImage(ui::Image image)
{
    showImage_ = std::move(image);
    imageView_->setImage(showImage_);
    removeButton_->setHidden(!showImage_);
}

void ZTPhotoItem::removeAction()
{
    // The delegate may take this tile out of its parent during the call, as ZTPhotoView does, so
    // this reference keeps it alive until the action returns.
    auto keep = sharedAs<ZTPhotoItem>();
    if (auto d = delegate_.lock())
        d->deleteAction(index_);
}
